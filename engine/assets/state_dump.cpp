/*
 * Builds a JSON tree by walking from the loaded scenes to their root objects and then recursively
 * down through the children. Each call fills its own arrays and moves them into the value it
 * returns, so calls share no state. Component fields and the local pose go through the reflection
 * codecs with a writer that turns an object reference into that object's path.
 */
#include "engine/assets/state_dump.h"

#include "engine/core/engine.h"

namespace engine {

namespace {

class PathWriter final : public WriteContext {
public:
    Json objectRef(const Object* target) const override { return Json{{"ref", target->path()}}; }
};

}  // namespace

Json dumpObject(const Object& object) {
    const PathWriter writer;
    const Transform& t = object.transform();
    const glm::vec3 position = t.localPosition(), scale = t.localScale();
    // The codecs read through a pointer, so the pose needs named locals that live until the return
    // statement.
    const glm::quat rotation = t.localRotation();
    Json components = Json::array();
    for (const auto& c : object.components()) {
        Json entry = {{"type", c->typeInfo().name}, {"enabled", c->enabled()}};
        // The fields join the same JSON object as type and enabled, so a field with either name
        // would replace the value set above.
        entry.update(writeFields(*c, writer));
        components.push_back(std::move(entry));
    }
    Json children = Json::array();
    for (const auto& child : object.children()) children.push_back(dumpObject(*child));
    return Json{{"name", object.name()},
                {"tag", object.tag()},
                {"layer", object.layer()},
                {"active", object.activeSelf()},
                {"position", codecFor<glm::vec3>().write(&position, writer)},
                {"rotation", codecFor<glm::quat>().write(&rotation, writer)},
                {"scale", codecFor<glm::vec3>().write(&scale, writer)},
                {"components", std::move(components)},
                {"children", std::move(children)}};
}

Json dumpScene(const Scene& scene) {
    Json objects = Json::array();
    for (const auto& root : scene.roots()) objects.push_back(dumpObject(*root));
    return Json{{"name", scene.name()}, {"buildIndex", scene.buildIndex()}, {"objects", std::move(objects)}};
}

Json dumpLoadedScenes() {
    Json scenes = Json::array();
    for (const Scene* scene : Engine::current().scenes().loadedScenes()) scenes.push_back(dumpScene(*scene));
    return Json{{"scenes", std::move(scenes)}};
}

}  // namespace engine
