#pragma once
// The pose of a scene object: local position, rotation and scale relative to
// its parent, with the world pose computed on demand and cached until the
// object or one of its ancestors moves.
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

    Object& object() const { return owner_; }

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& r);
    void setLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;  // degrees
    void setLocalEulerAngles(const glm::vec3& degrees);
    // All three at once, announcing the move once: `rotation` is taken as it
    // is, so it must be of unit length (a localRotation() read back, or one
    // normalised by the caller).
    void setLocalPose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& r);
    glm::vec3 eulerAngles() const;  // degrees
    void setEulerAngles(const glm::vec3& degrees);

    // +z is forward, +y up, +x right.
    glm::vec3 forward() const;
    glm::vec3 up() const;
    glm::vec3 right() const;
    void setForward(const glm::vec3& direction);
    void lookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0, 1, 0});
    void translate(const glm::vec3& worldOffset) { setPosition(position() + worldOffset); }

    const glm::mat4& localToWorld() const;
    glm::mat4 worldToLocal() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const;

    // Change counters for modules that mirror poses (physics, navigation):
    // poseVersion() moves whenever this world pose may have changed, and
    // poseEpoch() whenever any pose anywhere may have, so a mirror can skip
    // its whole scan when nothing moved and every unmoved object otherwise.
    std::uint32_t poseVersion() const { return poseVersion_; }
    static std::uint64_t poseEpoch();

    // For walks over many objects' transforms: ask for the memory the walk
    // is about to read while it works on the ones before. The first reads
    // the pose version; the second all that setPosition and setRotation
    // read and write of this transform and its object.
    void prefetchPoseVersion() const { __builtin_prefetch(&poseVersion_); }
    void prefetchForMove() const;

private:
    friend class Object;
    // This and noteCleanChild are out of line: they are the rare paths of
    // the setters and of localToWorld, whose every call their walks over
    // the children would make dearer if inlined.
    [[gnu::noinline]] void markDirty();
    // After a local setter: the pose moved even when it was dirty already.
    void moved();
    // `child` computed its world pose from this one.
    [[gnu::noinline]] void noteCleanChild(const Object& child) const;
    // The children list changed: any child may be clean.
    void childrenChanged() { cleanChild_ = kAnyChildClean; }

    // Which children may have a clean world pose, for a move to visit: none,
    // only the one at this index (a unit's root has many children, of which
    // typically one, the point others aim at, is read between its moves),
    // or any of them.
    static constexpr std::uint16_t kNoChildClean = 0xffff;
    static constexpr std::uint16_t kAnyChildClean = 0xfffe;

    // The fields every move or poll touches come first, next to the owner
    // and apart from the world matrix: the pose mirrors read poseVersion_
    // every frame, and a move of a parent checks the children it may reach.
    Object& owner_;
    std::uint32_t poseVersion_ = 0;
    mutable bool worldDirty_ = true;
    mutable std::uint16_t cleanChild_ = kAnyChildClean;
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    mutable glm::mat4 world_{1.f};
};

}  // namespace engine
