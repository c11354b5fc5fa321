#pragma once
// The tutorials' pointing finger, drawn over the interface: a finger that
// drags from one world point to another and back again, a finger that rests
// pulsing on one world point, and two fixed fingers pointing at the battle
// button and the unit button. World points are turned into screen points
// through the camera rig's camera every frame of the drag, so the gesture
// follows the squads and the camera. The merge panel sets it up; it lives
// with the interface root, outside every panel, so it shows while every
// panel is hidden.
#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/curve.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"
#include "engine/ui/rect_transform.h"

namespace game {

class CameraMovement;

class TutorialFingerMovementPanel : public engine::Component {
    ENGINE_REFLECTED(TutorialFingerMovementPanel)
public:
    static constexpr float GESTURE_PAUSE_SECONDS = 1.f;
    static constexpr float POP_IN_SECONDS = 0.3f;
    static constexpr float PULSE_SECONDS = 0.4f;
    static constexpr float PULSE_SCALE = 0.8f;

    static void describe(engine::Fields<TutorialFingerMovementPanel>& f);

    // Once per level: the rig whose camera places the finger; remembers the
    // finger's authored scale.
    void Init(engine::Handle<CameraMovement> cameraMovement);

    // The finger resting on one point; with the animation it pops in and
    // then pulses, on real time, so it plays while game time is stopped.
    void StartShow(engine::Handle<engine::Object> worldPoint, bool isShowAnimation);
    // The drag gesture from one point to the other, repeated until Stop or
    // the next StartShow; a new one starts again from its first pause.
    void StartShow(engine::Handle<engine::Object> worldPoint1, engine::Handle<engine::Object> worldPoint2);
    // Points are taken by handle: two raw pointers would otherwise reach the
    // resting finger, the second one read as its bool.
    void StartShow(engine::Object* worldPoint1, engine::Object* worldPoint2) = delete;
    void Stop();

    void SetActiveAttackFinger(bool value);
    void SetActiveBuyFinger(bool value);

    bool IsFingerShown() const;
    bool IsGestureRunning() const { return _fingerMovementRoutine.isRunning(); }
    // Where on the screen the finger points while it is shown.
    std::optional<glm::vec2> ShownScreenPoint() const;

protected:
    void onDisable() override;

private:
    engine::Routine FingerMovement(engine::Handle<engine::Object> worldPoint1,
                                   engine::Handle<engine::Object> worldPoint2);
    // False when there is no camera or the point is gone.
    bool ScreenPointOf(const engine::Handle<engine::Object>& worldPoint, glm::vec2& screenPoint) const;
    void PlaceFinger(glm::vec2 screenPoint);
    void SetFingerScale(glm::vec2 scale);
    void SetFingerShown(bool value);
    void KillPulse();

    engine::Handle<engine::RectTransform> _finger;
    engine::Handle<engine::Object> _attackButtonFinger;
    engine::Handle<engine::Object> _buyNewUnitFinger;
    engine::AnimationCurve _movementScaleCurve = engine::AnimationCurve::constant(1.f);
    engine::AnimationCurve _movementVelocityCurve = engine::AnimationCurve::linear(0.f, 0.f, 1.f, 1.f);

    engine::Handle<CameraMovement> _cameraMovement;
    engine::RoutineHandle _fingerMovementRoutine;
    glm::vec2 _defaultFingerScale{1.f};
    glm::vec2 _placedAt{0.f};
    engine::TweenHandle _popInTween;
    engine::TweenHandle _pulseTween;
};

}  // namespace game
