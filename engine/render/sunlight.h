#pragma once
// The sun and the sky: one directional light shining along its object's +z,
// with a shadow map over the area in front of the camera, a two-colour
// ambient term (sky above, ground below) and fog toward the horizon.
#include "engine/core/color.h"
#include "engine/core/live_list.h"
#include "engine/core/object.h"

namespace engine {

class Sunlight final : public Component {
    ENGINE_REFLECTED(Sunlight)
public:
    Color color{1.f, 0.96f, 0.88f, 1.f};
    float intensity = 0.8f;
    Color skyAmbient{0.48f, 0.52f, 0.62f, 1.f};
    Color groundAmbient{0.30f, 0.28f, 0.25f, 1.f};
    float shadowStrength = 0.6f;  // 0: no shadows, 1: black shadows
    float shadowDistance = 40.f;  // side of the square the shadow map covers
    Color fogColor{0.62f, 0.80f, 0.95f, 1.f};
    float fogStart = 40.f;  // distance from the camera
    float fogEnd = 120.f;

    static void describe(Fields<Sunlight>& f);
    ~Sunlight() override;

    // An enabled sun of the loaded scenes (the one enabled first while it
    // stays so), or null.
    static Sunlight* find();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class detail::LiveList<Sunlight>;
    std::size_t liveSlot_ = detail::LiveList<Sunlight>::kNone;
};

}  // namespace engine
