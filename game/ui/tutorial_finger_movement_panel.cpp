/*
 * Drives one finger picture in two ways: a coroutine that drags it between two world points, and a
 * pair of tweens that pop it in and pulse it on one point. Both write the same scale, so each
 * StartShow and Stop first ends the routine and both tweens. Positions go from world to screen
 * through the rig's camera, then into the parent's rect. Init must run before either, since
 * without a rig no point can be projected.
 */
#include "game/ui/tutorial_finger_movement_panel.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "game/camera/camera_movement.h"
#include "game/ui/anchored_position.h"
#include "game/ui/rect_tweens.h"

namespace game {

ENGINE_REGISTER(TutorialFingerMovementPanel)

void TutorialFingerMovementPanel::describe(engine::Fields<TutorialFingerMovementPanel>& f) {
    f.add("_finger", &TutorialFingerMovementPanel::_finger,
          "the moving finger picture; anchored at its parent's lower-left corner, its pivot on the fingertip");
    f.add("_attackButtonFinger", &TutorialFingerMovementPanel::_attackButtonFinger,
          "the finger pointing at the battle button, shown and hidden as a whole");
    f.add("_buyNewUnitFinger", &TutorialFingerMovementPanel::_buyNewUnitFinger,
          "the finger pointing at the unit button, shown and hidden as a whole");
    f.add("_movementScaleCurve", &TutorialFingerMovementPanel::_movementScaleCurve,
          "the finger's scale factor over the drag's first second");
    f.add("_movementVelocityCurve", &TutorialFingerMovementPanel::_movementVelocityCurve,
          "the progress from the first point to the second over the drag's first second, clamped to 0..1");
}

void TutorialFingerMovementPanel::Init(engine::Handle<CameraMovement> cameraMovement) {
    _cameraMovement = cameraMovement;
    // Must read the scale before a drag has touched it: a drag leaves the scale at zero between
    // passes, and that would become the size every later show returns to.
    if (engine::RectTransform* finger = _finger.get()) _defaultFingerScale = finger->scale;
}

void TutorialFingerMovementPanel::StartShow(engine::Handle<engine::Object> worldPoint, bool isShowAnimation) {
    stopRoutine(_fingerMovementRoutine);
    KillPulse();
    SetFingerShown(true);
    // When the point can't be projected the finger stays where it last was, and the scale work
    // below still runs.
    if (glm::vec2 screenPoint; ScreenPointOf(worldPoint, screenPoint)) PlaceFinger(screenPoint);
    engine::RectTransform* finger = _finger.get();
    if (!finger) return;
    if (!isShowAnimation) {
        SetFingerScale(_defaultFingerScale);
        return;
    }
    // The pulse takes over once the pop-in has settled: two scale tweens at
    // once would fight over the same scale every frame.
    engine::Handle<TutorialFingerMovementPanel> self(this);
    // Starts from whatever scale the finger has now, for instance zero if a drag was cut off in
    // its pause, and BackOut overshoots the target before settling. The callback holds a handle
    // rather than this, so it does nothing if the panel or the finger is gone by then. With a
    // default scale of 1 the endless pulse then swings between 1 and 0.8, taking 0.4 seconds each
    // way.
    _popInTween = TweenRectScale(*finger, finger->scale, _defaultFingerScale, POP_IN_SECONDS)
                      .ease(engine::Ease::BackOut)
                      .realTime()
                      .onComplete([self] {
                          TutorialFingerMovementPanel* panel = self.get();
                          engine::RectTransform* rect = panel ? panel->_finger.get() : nullptr;
                          if (!rect) return;
                          panel->_pulseTween = TweenRectScale(*rect, panel->_defaultFingerScale,
                                                              panel->_defaultFingerScale * PULSE_SCALE, PULSE_SECONDS)
                                                   .loops(-1, engine::LoopType::Yoyo)
                                                   .realTime();
                      });
}

void TutorialFingerMovementPanel::StartShow(engine::Handle<engine::Object> worldPoint1,
                                            engine::Handle<engine::Object> worldPoint2) {
    stopRoutine(_fingerMovementRoutine);
    KillPulse();
    // The finger is not shown or moved here; the routine does that after its first pause.
    _fingerMovementRoutine = startRoutine(FingerMovement(worldPoint1, worldPoint2));
}

void TutorialFingerMovementPanel::Stop() {
    stopRoutine(_fingerMovementRoutine);
    KillPulse();
    SetFingerShown(false);
}

void TutorialFingerMovementPanel::SetActiveAttackFinger(bool value) {
    if (engine::Object* finger = _attackButtonFinger.get()) finger->setActive(value);
}

void TutorialFingerMovementPanel::SetActiveBuyFinger(bool value) {
    if (engine::Object* finger = _buyNewUnitFinger.get()) finger->setActive(value);
}

bool TutorialFingerMovementPanel::IsFingerShown() const {
    const engine::RectTransform* finger = _finger.get();
    // Reads the finger's own active flag, so a hidden ancestor does not make this false, nor does
    // the zero scale between two drags.
    return finger && finger->object().activeSelf();
}

std::optional<glm::vec2> TutorialFingerMovementPanel::ShownScreenPoint() const {
    if (!IsFingerShown()) return std::nullopt;
    // This is the point last passed to PlaceFinger, in screen coordinates, not the position
    // written to the rect.
    return _placedAt;
}

void TutorialFingerMovementPanel::onDisable() {
    // The pulse loops without end, so it has to be stopped here; clearing the finger's active flag
    // also makes ShownScreenPoint return nothing.
    KillPulse();
    SetFingerShown(false);
}

engine::Routine TutorialFingerMovementPanel::FingerMovement(engine::Handle<engine::Object> worldPoint1,
                                                            engine::Handle<engine::Object> worldPoint2) {
    co_await engine::wait::seconds(GESTURE_PAUSE_SECONDS);
    SetFingerShown(true);
    for (;;) {
        float t = 0.f;
        do {
            // Time is added before the curves are read, so a pass starts one frame in and its last
            // frame lies just past 1. With frames of 0.25 seconds t takes the values 0.25, 0.5,
            // 0.75, 1 and 1.25.
            t += engine::engineTime().deltaTime();
            glm::vec2 from, to;
            // A squad gone (sold, merged away) ends the gesture it was part of.
            if (!ScreenPointOf(worldPoint1, from) || !ScreenPointOf(worldPoint2, to)) {
                SetFingerShown(false);
                co_return;
            }
            // Both ends are projected anew each frame, so the path bends with the camera and the
            // squads. With ends at x 100 and 300 and a curve value of 0.5 the finger stands at x
            // 200; the clamp keeps a curve that overshoots from carrying it past either end.
            PlaceFinger(from + (to - from) * std::clamp(_movementVelocityCurve.evaluate(t), 0.f, 1.f));
            SetFingerScale(_defaultFingerScale * _movementScaleCurve.evaluate(t));
            co_await engine::wait::nextFrame();
        } while (t <= 1.f);
        // Zero scale hides the finger for the pause while its object stays active; the next pass
        // sets the scale again on its first frame.
        SetFingerScale(glm::vec2(0.f));
        co_await engine::wait::seconds(GESTURE_PAUSE_SECONDS);
    }
}

bool TutorialFingerMovementPanel::ScreenPointOf(const engine::Handle<engine::Object>& worldPoint,
                                                glm::vec2& screenPoint) const {
    const engine::Object* point = worldPoint.get();
    const CameraMovement* rig = _cameraMovement.get();
    const engine::Camera* camera = rig ? rig->Camera() : nullptr;
    // On false the output is left unwritten, so callers must test the result before using the
    // point.
    if (!point || !camera) return false;
    screenPoint = glm::vec2(camera->worldToScreenPoint(point->transform().position()));
    return true;
}

void TutorialFingerMovementPanel::PlaceFinger(glm::vec2 screenPoint) {
    // Recorded before the lookups, so the point is kept even when there is no finger or no parent
    // rect to place it in.
    _placedAt = screenPoint;
    engine::RectTransform* finger = _finger.get();
    engine::Object* parent = finger ? finger->object().parent() : nullptr;
    const engine::RectTransform* parentRect = parent ? parent->getComponent<engine::RectTransform>() : nullptr;
    if (parentRect) finger->position = AnchoredPositionFor(*parentRect, screenPoint);
}

void TutorialFingerMovementPanel::SetFingerScale(glm::vec2 scale) {
    if (engine::RectTransform* finger = _finger.get()) finger->scale = scale;
}

void TutorialFingerMovementPanel::SetFingerShown(bool value) {
    if (engine::RectTransform* finger = _finger.get()) finger->object().setActive(value);
}

void TutorialFingerMovementPanel::KillPulse() {
    // The pop-in has to go too: its completion starts the pulse, which would otherwise appear
    // after a stop.
    _popInTween.kill();
    _pulseTween.kill();
}

}  // namespace game
