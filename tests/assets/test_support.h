#pragma once
// Test-only component and record classes, and a throw-away content folder.
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/assets.h"

namespace engine::test {

enum class Mood { Calm, Angry };
constexpr auto enumNames(Mood) { return std::array{std::pair{Mood::Calm, "Calm"}, std::pair{Mood::Angry, "Angry"}}; }

struct Range {
    float low = 0, high = 1;
    static void describe(StructFields<Range>& f) { f.add("low", &Range::low).add("high", &Range::high); }
};

class TestConfig : public Record {
    ENGINE_REFLECTED(TestConfig)
public:
    int count = 3;
    std::string label;
    std::shared_ptr<const Prefab> spawn;
    static void describe(Fields<TestConfig>& f) {
        f.add("count", &TestConfig::count, "how many")
            .add("label", &TestConfig::label)
            .add("spawn", &TestConfig::spawn);
    }
};

class OtherConfig : public Record {
    ENGINE_REFLECTED(OtherConfig)
public:
    static void describe(Fields<OtherConfig>&) {}
};

// One field of every value type the format offers.
class AllTypes : public Component {
    ENGINE_REFLECTED(AllTypes)
public:
    int i = 1;
    float f = 0.5f;
    bool b = false;
    std::string s = "x";
    Mood mood = Mood::Calm;
    glm::vec2 v2{0.f};
    glm::vec3 v3{0.f};
    glm::quat q{1.f, 0.f, 0.f, 0.f};
    Color color;
    AnimationCurve curve;
    std::vector<int> list;
    std::vector<Range> ranges;
    Range range;
    Handle<Object> target;
    Handle<AllTypes> peer;
    std::shared_ptr<TestConfig> config;
    std::shared_ptr<TestConfig> config2;
    std::shared_ptr<const Prefab> prefab;
    int awakeCount = 0;

    static void describe(Fields<AllTypes>& f);

protected:
    void awake() override { ++awakeCount; }
};

// A component without AllTypes, for references of the wrong class.
class Marker : public Component {
    ENGINE_REFLECTED(Marker)
public:
    static void describe(Fields<Marker>&) {}
};

// A content folder under the temp directory, removed afterwards.
class ContentFolder {
public:
    ContentFolder();
    ~ContentFolder();
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    void write(const std::string& path, const std::string& text) const;
    // A library on this folder that collects its issues.
    ContentLibrary& library();
    std::vector<std::string> issueTexts() const;
    std::vector<std::unique_ptr<Object>> buildScene(const std::string& file);

private:
    std::filesystem::path root_;
    std::unique_ptr<ContentLibrary> library_;
    std::vector<ContentIssue> issues_;
};

}  // namespace engine::test
