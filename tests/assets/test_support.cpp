/*
 * Describes the test classes' fields to the engine and gives each test a directory of JSON content
 * to load from. Files go in through write; buildScene then parses one and passes it to a library
 * created on first use. Problems the library reports gather in issues_ until issueTexts turns them
 * into text. The library and the issues last as long as the folder, so both carry over from one
 * buildScene to the next.
 */
#include "tests/assets/test_support.h"

#include <atomic>
#include <fstream>

#include <unistd.h>

namespace engine::test {

// awakeCount is left out on purpose of the described fields, so content cannot set it.
void AllTypes::describe(Fields<AllTypes>& f) {
    f.add("i", &AllTypes::i, "an int")
        .add("f", &AllTypes::f)
        .add("b", &AllTypes::b)
        .add("s", &AllTypes::s)
        .add("mood", &AllTypes::mood)
        .add("v2", &AllTypes::v2)
        .add("v3", &AllTypes::v3)
        .add("q", &AllTypes::q)
        .add("color", &AllTypes::color)
        .add("curve", &AllTypes::curve)
        .add("list", &AllTypes::list)
        .add("ranges", &AllTypes::ranges)
        .add("range", &AllTypes::range)
        .add("target", &AllTypes::target)
        .add("peer", &AllTypes::peer)
        .add("config", &AllTypes::config)
        .add("config2", &AllTypes::config2)
        .add("prefab", &AllTypes::prefab);
}

ENGINE_REGISTER(TestConfig)
ENGINE_REGISTER(OtherConfig)
ENGINE_REGISTER(AllTypes)
ENGINE_REGISTER(Marker)

ContentFolder::ContentFolder() {
    // The process id separates test processes running at once, and the counter separates folders
    // within one process.
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("ironmarch-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
}

ContentFolder::~ContentFolder() {
    // The library goes first, while issues_, which its handler writes to, still exists.
    library_.reset();
    // The overload taking an error code reports failure without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void ContentFolder::write(const std::string& path, const std::string& text) const {
    // An existing file is replaced, and the temporary stream closes it before write returns.
    std::filesystem::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
}

ContentLibrary& ContentFolder::library() {
    if (!library_) {
        library_ = std::make_unique<ContentLibrary>(root_);
        library_->setIssueHandler([this](const ContentIssue& issue) { issues_.push_back(issue); });
    }
    return *library_;
}

std::vector<std::string> ContentFolder::issueTexts() const {
    std::vector<std::string> out;
    for (const auto& issue : issues_) out.push_back(issue.text());
    return out;
}

std::vector<std::unique_ptr<Object>> ContentFolder::buildScene(const std::string& file) {
    auto parsed = readJsonFile(root_, file);
    // A file that cannot be read gives an empty list and adds nothing to issues_ here.
    if (!parsed) return {};
    return library().buildObjects(*parsed);
}

}  // namespace engine::test
