#pragma once
// A textured quad in the world: cell tiles, target markers, health bars,
// star rows. Either turned to face the camera, or lying in its object's
// local x-y plane (rotate the object to lay it on the ground).
#include <array>
#include <string>
#include <utility>

#include <glm/vec2.hpp>

#include "engine/core/color.h"
#include "engine/core/live_list.h"
#include "engine/core/object.h"

namespace engine {

enum class PictureFacing { Camera, Object };

constexpr auto enumNames(PictureFacing) {
    return std::array<std::pair<PictureFacing, const char*>, 2>{
        {{PictureFacing::Camera, "Camera"}, {PictureFacing::Object, "Object"}}};
}

class PictureRenderer final : public Component {
    ENGINE_REFLECTED(PictureRenderer)
public:
    std::string picture = "white";  // a name in the TextureRegistry
    Color tint{1.f, 1.f, 1.f, 1.f};
    glm::vec2 size{1.f, 1.f};  // world units, before the object's scale
    PictureFacing facing = PictureFacing::Camera;
    // Share of the width shown, from the left (a health bar's fill).
    float fill = 1.f;
    bool additive = false;  // glows add light instead of covering
    int sortOrder = 0;      // higher draws later among pictures

    static void describe(Fields<PictureRenderer>& f);
    ~PictureRenderer() override;
    // Every enabled, active one, in no particular order.
    static const std::vector<PictureRenderer*>& all() { return detail::LiveList<PictureRenderer>::items(); }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class detail::LiveList<PictureRenderer>;
    std::size_t liveSlot_ = detail::LiveList<PictureRenderer>::kNone;
};

}  // namespace engine
