/*
 * Drives the rig and its child camera through the phases of a level. Init stores the start pose
 * that FrameBoard and Move both work from, so it must run before them. SetAtBattleState raises a
 * flag that ends board framing and MoveToBoss one that ends following; neither is lowered again
 * here. A shake runs as a routine beside these calls, writing either the rig's position or the
 * camera's rotation each frame.
 */
#include "game/camera/camera_movement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/component_wise.hpp>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/tween.h"
#include "engine/render/camera.h"

namespace game {
namespace {
constexpr float BATTLE_FRAMING_DURATION = 0.75f;
constexpr float SHAKE_ROTATION_GAIN = 2.f;
constexpr auto MOVE_TO_BOSS = engine::Animator::paramId("MoveToBoss");
}  // namespace

void CameraMovement::describe(engine::Fields<CameraMovement>& f) {
    f.add("Camera", &CameraMovement::_camera, "the game camera, a child of the rig")
        .add("_lerpSpeed", &CameraMovement::_lerpSpeed, "share of the remaining depth covered per second")
        .add("_deathZone", &CameraMovement::_deathZone, "the rig stays while closer than this to the target depth")
        .add("_additionalAngleForBattling", &CameraMovement::_additionalAngleForBattling,
             "degrees the camera tilts up when the battle starts")
        .add("_shakeCurves", &CameraMovement::_shakeCurves, "pool of curves a shake draws its two axes from")
        .add("_shakeIntensityCurve", &CameraMovement::_shakeIntensityCurve, "envelope of every shake over 0..1")
        .add("_isShakeCamera", &CameraMovement::_isShakeCamera, "false: shakes do nothing")
        .add("_isPositionShake", &CameraMovement::_isPositionShake,
             "true: shake the rig's position, else the camera's rotation")
        .add("_endgameParticle", &CameraMovement::_endgameParticle, "victory confetti, inactive until the win")
        .add("_animator", &CameraMovement::_animator, "the rig's animator with the trigger MoveToBoss")
        .add("_boardAreaCenter", &CameraMovement::_boardAreaCenter,
             "centre of the world box the board-phase camera keeps whole in view")
        .add("_boardAreaSize", &CameraMovement::_boardAreaSize,
             "size of that box; zero leaves the camera where it was authored");
}

engine::Camera* CameraMovement::Camera() const { return _camera.get(); }

void CameraMovement::Init() {
    _startPosition = transform().position();
    if (const engine::Camera* camera = _camera.get()) {
        _authoredCameraPosition = camera->transform().localPosition();
        _authoredCameraRotation = camera->transform().localRotation();
    }
}

void CameraMovement::FrameBoard(const ScreenShare& viewport) {
    engine::Camera* camera = _camera.get();
    // The smallest side is tested, so a box flat on even one axis leaves the camera alone.
    if (!camera || _isBattleFraming || !(glm::compMin(_boardAreaSize) > 0.f)) return;
    // Worked out from the rig's start and the camera's authored pose, so a
    // shake of either never feeds back into the framing.
    const glm::quat rigRotation = transform().rotation();
    const FramingLens lens{rigRotation * _authoredCameraRotation, camera->fieldOfView, camera->aspect(),
                           camera->nearClip};
    const glm::vec3 half = _boardAreaSize * 0.5f;
    // Where the camera stands in the world with the rig at its start. The rig's scale takes no
    // part here or in the inverse below, so both hold for a rig at scale 1.
    const glm::vec3 reference = _startPosition + rigRotation * _authoredCameraPosition;
    const glm::vec3 framed =
        FramingPosition(lens, _boardAreaCenter - half, _boardAreaCenter + half, viewport, reference);
    // Back from world space to the rig's. It subtracts the start, not the current position, so a
    // rig displaced by a shake does not alter the stored local position.
    camera->transform().setLocalPosition(glm::inverse(rigRotation) * (framed - _startPosition));
}

void CameraMovement::SetAtBattleState() {
    engine::Camera* camera = _camera.get();
    if (!camera) {
        std::fprintf(stderr, "warning: %s: CameraMovement has no Camera; the battle is not framed\n",
                     object().path().c_str());
        return;
    }
    _isBattleFraming = true;
    engine::Transform& t = camera->transform();
    // For a camera looking along +z a negative turn about x raises the view, hence the sign: a
    // field of 10 becomes -10 degrees.
    engine::tween::localRotate(t, glm::vec3(-_additionalAngleForBattling, 0.f, 0.f), BATTLE_FRAMING_DURATION)
        .relative();
    // The up direction is sampled once, at this call, so the lift keeps a straight line while the
    // tilt turns the camera.
    engine::tween::localMove(t, t.up(), BATTLE_FRAMING_DURATION).relative();
}

void CameraMovement::Move(float zPoint) {
    if (_isCutscenePlaying) return;
    // A target behind the start is ignored, not clamped: the rig stays where it is instead of
    // returning to the start.
    if (zPoint < _startPosition.z) return;
    const glm::vec3 current = transform().position();
    if (std::abs(zPoint - current.z) < _deathZone) return;
    // The share of the gap closed this frame: a speed of 5 and a 0.02 s frame give 0.1, so a gap
    // of 10 shrinks by 1. The clamp keeps a long frame from overshooting, as 0.5 s would give 2.5.
    const float k = std::clamp(_lerpSpeed * engine::engineTime().deltaTime(), 0.f, 1.f);
    // Only the depth comes from the caller; x and y are the start's, so a step also draws any
    // sideways or vertical offset back in.
    const glm::vec3 target(_startPosition.x, _startPosition.y, zPoint);
    transform().setPosition(current + (target - current) * k);
}

void CameraMovement::ShakeCamera(float intensity, float duration) {
    if (!_isShakeCamera) return;
    if (_shakeCurves.empty()) {
        std::fprintf(stderr, "warning: %s: CameraMovement shakes with no _shakeCurves; the shake is skipped\n",
                     object().path().c_str());
        return;
    }
    startRoutine(CameraShake(intensity, duration));
}

engine::Routine CameraMovement::CameraShake(float intensity, float duration) {
    engine::Random& random = engine::Engine::current().random();
    const int count = static_cast<int>(_shakeCurves.size());
    // Copied, so the routine holds no reference into the vector while it is suspended. The two
    // draws are independent, and both axes can get the same curve.
    const engine::AnimationCurve xCurve = _shakeCurves[static_cast<std::size_t>(random.range(0, count))];
    const engine::AnimationCurve yCurve = _shakeCurves[static_cast<std::size_t>(random.range(0, count))];
    // The shake centres on where the rig stands when it starts: its start on
    // the board, wherever the battle has taken it after that (a shake on the
    // fortress's fall must not cut back to the board).
    const glm::vec3 centre = transform().position();
    engine::Camera* camera = _camera.get();
    const glm::quat startRotation = camera ? camera->transform().rotation() : glm::quat(1.f, 0.f, 0.f, 0.f);
    float t = 0.f;
    // Here t is the shake's progress, and the loop ends only once it has passed 1, so the last
    // pass evaluates the curves beyond 1: 0.4 s at 0.1 s a frame gives 0.25, 0.5, 0.75, 1 and
    // 1.25.
    do {
        // A zero duration ends the shake after its first frame.
        t += duration > 0.f ? engine::engineTime().deltaTime() / duration : 2.f;
        const float k = intensity * _shakeIntensityCurve.evaluate(t);
        if (_isPositionShake) {
            // Measured from the fixed centre, so the offsets of successive frames do not add up.
            transform().setPosition(centre + glm::vec3(k * xCurve.evaluate(t), k * yCurve.evaluate(t), 0.f));
        } else if ((camera = _camera.get())) {
            // An intensity of 1.5 with the envelope and the axis curve both at 1 gives 2 * 1.5 = 3
            // degrees on that axis.
            const glm::vec3 degrees(SHAKE_ROTATION_GAIN * k * xCurve.evaluate(t),
                                    SHAKE_ROTATION_GAIN * k * yCurve.evaluate(t), 0.f);
            // The offset multiplies on the right, which turns the camera about its own axes, and
            // starts from startRotation each frame so that nothing accumulates.
            camera->transform().setRotation(startRotation * glm::quat(glm::radians(degrees)));
        }
        // The camera may be gone when the routine resumes, so its handle is resolved again after
        // this point instead of trusting the old pointer.
        co_await engine::wait::nextFrame();
    } while (t <= 1.f);
    if (_isPositionShake) {
        transform().setPosition(centre);
    } else {
        // Comes before the camera is put back: the camera is the rig's child, so turning the rig
        // afterwards would carry it off the world rotation just restored.
        transform().setRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        // The envelope need not end at zero: put the camera back where it was.
        if ((camera = _camera.get())) camera->transform().setRotation(startRotation);
    }
}

void CameraMovement::MoveToBoss() {
    // Set whether or not an animator is found; from here on Move returns at once and does not
    // compete with the animation for the rig's position.
    _isCutscenePlaying = true;
    if (engine::Animator* animator = _animator.get()) animator->setTrigger(MOVE_TO_BOSS);
}

void CameraMovement::PlayConfettiParticle() {
    if (engine::Object* confetti = _endgameParticle.get()) confetti->setActive(true);
}

ENGINE_REGISTER(CameraMovement)

}  // namespace game
