// The program binary cache: a second link loads what the first stored, and a
// cache file that is damaged or made by another driver is discarded with a
// message naming it, the program compiled afresh and the file replaced.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/platform/window/gl_program.h"
#include "engine/platform/window/window.h"
#include "tests/window/window_fixture.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// Judges the program cache from outside, by what it prints to stderr and by the bytes of the file
// it leaves. The fixture points the cache at an empty folder of this process, and link() builds
// the same two sources every time, so the first link there stores a file and later ones can load
// it. The second test spoils that file between two links and compares the replacement with the
// original bytes.
const char* const kVertex =
    "#version 330 core\nlayout(location = 0) in vec2 a;\nvoid main() { gl_Position = vec4(a, 0.0, 1.0); }\n";
const char* const kFragment = "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0, 0.5, 0.25, 1.0); }\n";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// The temporary stream is closed at the end of the statement, so the spoilt bytes are on disk
// before the next link reads them.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class ShaderCacheTest : public test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A failed ASSERT in the base set-up returns only from that function; without this check
        // the GL calls below would run with no context.
        if (HasFatalFailure()) return;
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        if (formats <= 0) GTEST_SKIP() << "this driver hands out no program binaries";
        // The process id keeps test processes running side by side out of each other's folder.
        dir_ = fs::temp_directory_path() / ("shader_cache_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        setShaderCacheDir(dir_);
    }
    void TearDown() override {
        setShaderCacheDir({});
        fs::remove_all(dir_);
    }
    // Links the test program, expecting it usable; returns what it printed.
    std::string link() {
        ::testing::internal::CaptureStderr();
        const GLuint program = linkShaderProgram(kVertex, kFragment, "test");
        const std::string printed = ::testing::internal::GetCapturedStderr();
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        EXPECT_TRUE(ok) << printed;
        glDeleteProgram(program);
        return printed;
    }
    fs::path cacheFile() const {
        if (!fs::exists(dir_)) return {};
        // Any entry will do: the tests link one program into an emptied folder, so the unspecified
        // listing order does not matter.
        for (const auto& entry : fs::directory_iterator(dir_)) return entry.path();
        return {};
    }

    fs::path dir_;
};

TEST_F(ShaderCacheTest, StoresTheBinaryOnceAndLoadsItAfterwards) {
    EXPECT_EQ(link(), "");
    const fs::path file = cacheFile();
    ASSERT_FALSE(file.empty()) << "no cache file written";
    const std::string stored = readFile(file);
    EXPECT_EQ(link(), "");
    EXPECT_EQ(readFile(file), stored) << "a loaded program must not be stored again";
}

TEST_F(ShaderCacheTest, ABadCacheFileIsDiscardedAndReplaced) {
    struct Case {
        const char* name;
        std::string (*spoil)(std::string);
        const char* message;
    };
    const Case cases[] =
        {
            {"cut short", [](std::string s) { return s.substr(0, 10); }, "not a program cache file"},
            {"another driver",
             [](std::string s) {
        // The file must contain the renderer's name, or there is no valid index to change.
        // Flipping one bit keeps the length, so only the name differs.
        const std::size_t at = s.find(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        s[at] ^= 0x20;
        return s;
             },
             "made by another driver"},
            {"binary damaged",
             [](std::string s) {
        // A non-zero mask is sure to change the byte, while the size stays right.
        s[s.size() - 1] ^= 0x5a;
        return s;
             },
             "damaged"},
               {"binary missing its end", [](std::string s) { return s.substr(0, s.size() - 3); }, "damaged"},
               };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so the link that follows writes a good file to
        // spoil.
        fs::remove_all(dir_);
        link();
        const fs::path file = cacheFile();
        ASSERT_FALSE(file.empty());
        const std::string good = readFile(file);
        writeFile(file, c.spoil(good));
        const std::string printed = link();
        EXPECT_NE(printed.find(file.string()), std::string::npos) << printed;
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
        EXPECT_EQ(readFile(file), good) << "the program is stored afresh";
        EXPECT_EQ(link(), "");
    }
}

}  // namespace
