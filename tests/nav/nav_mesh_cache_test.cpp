// Kept navigation meshes: a second build of the same ground loads the kept
// mesh, which answers like the built one; other ground gets its own file; a
// damaged file or one made by another build is discarded with a warning
// naming it, and the mesh built afresh and kept again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/nav/nav.h"
#include "engine/nav/nav_mesh_cache.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class NavMeshCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(dir_);
        setNavMeshCache(dir_, "build 1");
    }
    void TearDown() override {
        setNavMeshCache({}, "");
        fs::remove_all(dir_);
    }

    // Builds a 20 x 40 field with a wall of `wallWidth` in a fresh engine,
    // checks the mesh keeps to the open ground, and returns what was printed.
    std::string build(float wallWidth = 12.f) {
        Engine engine;
        auto* nav = engine.addModule(std::make_unique<Navigation>());
        Object* ground = engine.scenes().activeScene().createObject("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<NavSurface>()->size = {20, 1, 40};
        Object* wall = engine.scenes().activeScene().createObject("Wall");
        wall->transform().setPosition({0, 1, 0});
        wall->addComponent<NavObstacle>()->size = {wallWidth, 2, 2};
        ::testing::internal::CaptureStderr();
        const NavBuildResult result = nav->buildNavMesh();
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(result.built);
        EXPECT_GT(result.polygons, 0);
        const auto open = nav->nearestPoint({3, 0, 10});
        EXPECT_TRUE(open && std::abs(open->x - 3.f) < 0.1f);
        EXPECT_FALSE(nav->nearestPoint({0, 0, 0}, 1.f)) << "inside the wall";
        return printed;
    }
    std::vector<fs::path> files() const {
        std::vector<fs::path> out;
        if (fs::exists(dir_))
            for (const auto& entry : fs::directory_iterator(dir_)) out.push_back(entry.path());
        return out;
    }

    fs::path dir_ = fs::temp_directory_path() / ("nav_mesh_cache_test_" + std::to_string(::getpid()));
};

TEST_F(NavMeshCacheTest, TheSameGroundLoadsTheKeptMeshAndOtherGroundHasItsOwn) {
    EXPECT_EQ(build(), "");
    ASSERT_EQ(files().size(), 1u);
    const std::string kept = readFile(files()[0]);
    EXPECT_EQ(build(), "");
    EXPECT_EQ(readFile(files()[0]), kept) << "a loaded mesh is not stored again";
    EXPECT_EQ(build(8.f), "");
    EXPECT_EQ(files().size(), 2u);
}

TEST_F(NavMeshCacheTest, ABadFileIsDiscardedAndTheMeshBuiltAfresh) {
    const struct {
        const char* name;
        std::function<std::string(std::string)> spoil;
        const char* build;
        const char* message;
    } cases[] =
        {
            {"cut short", [](std::string s) { return s.substr(0, 6); }, "build 1", "not a navigation mesh cache file"},
            {"another build", [](std::string s) { return s; }, "build 2", "made by another build of the program"},
            {"data damaged",
             [](std::string s) {
        s[s.size() - 7] ^= 0x41;
        return s;
             },
             "build 1", "damaged"},
            {"data missing its end", [](std::string s) { return s.substr(0, s.size() - 5); }, "build 1", "damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        setNavMeshCache(dir_, "build 1");
        build();
        ASSERT_EQ(files().size(), 1u);
        const fs::path file = files()[0];
        const std::string spoilt = c.spoil(readFile(file));
        std::ofstream(file, std::ios::binary | std::ios::trunc) << spoilt;
        setNavMeshCache(dir_, c.build);
        const std::string printed = build();
        EXPECT_NE(printed.find(file.string() + ": " + c.message), std::string::npos) << printed;
        EXPECT_EQ(build(), "") << "the afresh built mesh is kept";
    }
}

}  // namespace
}  // namespace engine
