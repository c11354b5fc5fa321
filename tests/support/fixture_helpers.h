#pragma once
// Helpers every fixture needs: authored fields written and read by their
// reflected names, and the shipped content folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/core/reflect.h"

namespace testsupport {

template <class V>
void SetField(engine::Reflected& target, const std::string& name, V value) {
    const auto* field = target.typeInfo().field(name);
    ASSERT_NE(field, nullptr) << name;
    *static_cast<V*>(field->address(&target)) = std::move(value);
}

template <class V>
V GetField(const engine::Reflected& target, const std::string& name) {
    const auto* field = target.typeInfo().field(name);
    EXPECT_NE(field, nullptr) << name;
    return field ? *static_cast<const V*>(field->address(const_cast<engine::Reflected*>(&target))) : V{};
}

// The content folder of the source tree (test_main sets the variable).
inline std::filesystem::path ContentRoot() {
    const char* source = std::getenv("IRONMARCH_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content";
}

}  // namespace testsupport
