#pragma once
// An object template: a detached prototype tree, created once from its file
// and copied by Engine::instantiate.
#include <memory>
#include <string>

#include "engine/core/object.h"

namespace engine {

class Prefab {
public:
    Prefab(std::string path, std::unique_ptr<Object> root) : path_(std::move(path)), root_(std::move(root)) {}
    const std::string& path() const { return path_; }
    const Object& root() const { return *root_; }

private:
    std::string path_;
    std::unique_ptr<Object> root_;
};

// A detached copy of a tree with its authored fields, references inside the
// tree redirected into the copy. Needs no Engine: loaders build templates
// that nest other templates with it. Engine::instantiate places such a copy.
std::unique_ptr<Object> copyTree(const Object& source);

}  // namespace engine
