/*
 * Keeps a scene object's local pose and derives the world matrix from it on demand. The setters
 * store local values and mark the cached matrix stale, along with the descendants that may hold a
 * clean one. Reading localToWorld() rebuilds it from the parents down and tells the parent which
 * child became clean, so the next move visits few children. World-space setters convert into the
 * parent's space and end in the local ones. Version counters let other modules notice the changes.
 */
#include "engine/core/transform.h"

#include <cassert>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/object.h"

namespace engine {

namespace {
// Shared by all transforms and not atomic, so poses must be changed from one thread only.
std::uint64_t g_poseEpoch = 0;
}

std::uint64_t Transform::poseEpoch() { return g_poseEpoch; }

// Relies on the rule that a dirty transform has only dirty descendants, which lets the walk stop
// at the first dirty one.
void Transform::markDirty() {
    // A dirty transform was not read since its last bump, so nobody can have
    // missed a change by the early return.
    if (worldDirty_) return;  // descendants are dirty already
    worldDirty_ = true;
    ++poseVersion_;
    ++g_poseEpoch;
    // A dirty child returns at once, so visiting only those that may be
    // clean changes nothing but the memory read.
    if (cleanChild_ == kAnyChildClean) {
        for (const auto& child : owner_.children()) child->transform().markDirty();
    } else if (cleanChild_ != kNoChildClean) {
        assert(cleanChild_ < owner_.childCount() && "a change to the children list resets cleanChild_");
        owner_.children()[cleanChild_]->transform().markDirty();
    }
    // The visited children are dirty now, so none needs a visit until one is read again.
    cleanChild_ = kNoChildClean;
}

// Narrows the next markDirty() walk. If child 3 is read first, cleanChild_ becomes 3; reading
// child 3 again keeps it, and reading child 5 widens it to any. An index too large for the field
// also stays at any.
void Transform::noteCleanChild(const Object& child) const {
    if (cleanChild_ == kAnyChildClean) return;
    const auto& children = owner_.children();
    if (cleanChild_ != kNoChildClean) {
        if (children[cleanChild_].get() != &child) cleanChild_ = kAnyChildClean;
        return;
    }
    // The first child read since the last move: find its index, once.
    cleanChild_ = kAnyChildClean;
    for (std::size_t i = 0; i < children.size() && i < kAnyChildClean; ++i) {
        if (children[i].get() == &child) {
            cleanChild_ = static_cast<std::uint16_t>(i);
            return;
        }
    }
}

void Transform::moved() {
    if (!worldDirty_) return markDirty();
    // Dirty already, and its descendants with it: only its own pose moved.
    ++poseVersion_;
    ++g_poseEpoch;
}

void Transform::prefetchForMove() const {
    __builtin_prefetch(&poseVersion_, 1);
    __builtin_prefetch(&localScale_, 1);
    __builtin_prefetch(&owner_.parent_);
    __builtin_prefetch(&owner_.children_);
}

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    moved();
}
void Transform::setLocalRotation(const glm::quat& r) {
    // A quaternion off unit length would bring scaling or distortion into the matrix built from
    // it.
    localRotation_ = glm::normalize(r);
    moved();
}
void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    moved();
}
void Transform::setLocalPose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    localPosition_ = position;
    localRotation_ = rotation;
    localScale_ = scale;
    moved();
}
glm::vec3 Transform::localEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation_)); }
void Transform::setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(glm::quat(glm::radians(degrees))); }

const glm::mat4& Transform::localToWorld() const {
    if (worldDirty_) {
        glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) * glm::toMat4(localRotation_) *
                          glm::scale(glm::mat4(1.f), localScale_);
        if (Object* parent = owner_.parent()) {
            // The recursion cleans the ancestors first, so a clean transform never sits under a
            // dirty one.
            world_ = parent->transform().localToWorld() * local;
            // Without this note the parent's next move could skip this object and leave its cached
            // matrix stale.
            parent->transform().noteCleanChild(owner_);
        } else {
            world_ = local;
        }
        worldDirty_ = false;
    }
    return world_;
}
glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }
// Multiplies local rotations up the parent chain instead of taking them out of the matrix, where
// scale is mixed in.
glm::quat Transform::rotation() const {
    return owner_.parent() ? owner_.parent()->transform().rotation() * localRotation_ : localRotation_;
}
// Measures the matrix's axis columns, so signs are lost: a scale of (-1, 1, 1) reads back as (1,
// 1, 1).
glm::vec3 Transform::lossyScale() const {
    const glm::mat4& m = localToWorld();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}
void Transform::setPosition(const glm::vec3& p) {
    // With an unrotated, unscaled parent at (10, 0, 0), a world x of 12 is stored as local x 2.
    setLocalPosition(owner_.parent() ? glm::vec3(owner_.parent()->transform().worldToLocal() * glm::vec4(p, 1.f)) : p);
}
void Transform::setRotation(const glm::quat& r) {
    setLocalRotation(owner_.parent() ? glm::inverse(owner_.parent()->transform().rotation()) * r : r);
}
glm::vec3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }
void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(glm::quat(glm::radians(degrees))); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }

void Transform::setForward(const glm::vec3& direction) {
    if (glm::length(direction) < 1e-6f) return;
    const glm::vec3 f = glm::normalize(direction);
    // A direction within about 2.5 degrees of vertical is nearly parallel to +y, which would leave
    // the roll undefined, so +z serves as up there.
    const glm::vec3 up = std::abs(f.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    setRotation(glm::quatLookAtLH(f, up));
}
void Transform::lookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    const glm::vec3 dir = worldPoint - position();
    if (glm::length(dir) < 1e-6f) return;
    // worldUp is used as given, so it must not be parallel to the direction.
    setRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.f));
}
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.f));
}
// Rotation only: the vector keeps its length, whatever the scale and position.
glm::vec3 Transform::transformDirection(const glm::vec3& local) const { return rotation() * local; }

}  // namespace engine
