#pragma once
// The level's camera rig: stands at its start during the board phase, its
// camera moved (never turned) so the board fills the part of the screen the
// interface leaves; frames the field ahead when the battle starts, follows the army's depth during the
// battle (never behind its start), shakes on request, and hands over to an
// authored animation towards the boss. The camera is a child of the rig: the
// rig travels, the camera tilts, lifts and turns in a rotation shake.
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/curve.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/camera/board_framing.h"

namespace engine {
class Animator;
class Camera;
}  // namespace engine

namespace game {

class CameraMovement : public engine::Component {
    ENGINE_REFLECTED(CameraMovement)
public:
    static void describe(engine::Fields<CameraMovement>& f);

    engine::Camera* Camera() const;

    // Records the rig's position as the start and the camera's authored
    // pose; once per level, first.
    void Init();
    // Board phase: moves the camera along its own axes, keeping its turn and
    // lens, so the authored board area fills as much of `viewport` as it can,
    // centred in it. Does nothing once the battle framing has begun.
    void FrameBoard(const ScreenShare& viewport);
    // Tilts the camera up and lifts it by its own up direction over 0.75 s.
    void SetAtBattleState();
    // One follow step towards depth `zPoint`.
    void Move(float zPoint);
    void ShakeCamera(float intensity, float duration);
    void MoveToBoss();
    void PlayConfettiParticle();

private:
    engine::Routine CameraShake(float intensity, float duration);

    engine::Handle<engine::Camera> _camera;
    float _lerpSpeed = 5.f;
    float _deathZone = 0.001f;
    float _additionalAngleForBattling = 10.f;
    std::vector<engine::AnimationCurve> _shakeCurves;
    engine::AnimationCurve _shakeIntensityCurve;
    bool _isShakeCamera = true;
    bool _isPositionShake = false;
    engine::Handle<engine::Object> _endgameParticle;
    engine::Handle<engine::Animator> _animator;
    glm::vec3 _boardAreaCenter{0.f};
    glm::vec3 _boardAreaSize{0.f};
    glm::vec3 _startPosition{0.f};
    glm::vec3 _authoredCameraPosition{0.f};
    glm::quat _authoredCameraRotation{1.f, 0.f, 0.f, 0.f};
    bool _isBattleFraming = false;
    bool _isCutscenePlaying = false;
};

}  // namespace game
