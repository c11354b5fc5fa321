/*
 * Puts a one-file JSON cache in front of the content check. The folder is reduced to a
 * fingerprint, and a stored verdict is returned when its format version, checker and fingerprint
 * all match. Otherwise the stored file is dropped, the check runs and its result is written. A
 * folder that yields no fingerprint goes straight to the check, and the cache is neither read nor
 * written.
 */
#include "engine/assets/content_check_cache.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/assets/content_check.h"
#include "engine/core/cache_file.h"
#include "engine/core/reflect.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Raise this when the layout of the stored JSON or the meaning of its fields changes, so that
// older files are discarded and not misread.
constexpr int kFileVersion = 1;

// Every .json file's path and bytes, in path order; a path is ended by a
// zero byte and a file by its length, so no two folders run together alike.
// Nullopt when the folder cannot be walked or a file read: then the check
// itself says what is wrong.
std::optional<std::string> fingerprint(const fs::path& root) {
    std::error_code error;
    std::vector<fs::path> files;
    // The increment that takes an error code does not throw; a failed step ends the loop and the
    // test after it gives up.
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && it->path().extension() == ".json") files.push_back(it->path());
    if (error) return std::nullopt;
    // Directory order is unspecified; without sorting, the same content could hash differently
    // from run to run.
    std::sort(files.begin(), files.end());
    std::uint64_t hash = kFnv1aStart;
    for (const fs::path& file : files) {
        const std::optional<std::string> bytes = readCacheFile(file);
        if (!bytes) return std::nullopt;
        const std::string name = fs::relative(file, root).generic_string();
        // The extra byte is the terminating zero that c_str() guarantees: "a.json" feeds 7 bytes.
        hash = fnv1a(std::string_view(name.c_str(), name.size() + 1), hash);
        hash = fnv1a(*bytes, hash);
        hash = fnv1a(std::to_string(bytes->size()), hash);
    }
    // 16 hex digits and the terminator take 17 of the 24 bytes.
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    // Three files give 16 hex digits followed by "/3".
    return std::string(text) + "/" + std::to_string(files.size());
}

// load() reads these same four keys back, so the two must change together. Severity is kept as a
// bool, which has room for two values only.
Json toJson(const ContentIssue& issue) {
    return {{"file", issue.file},
            {"pointer", issue.pointer},
            {"message", issue.message},
            {"warning", issue.severity == IssueSeverity::Warning}};
}

// The stored verdict; nullopt, after saying why, when there is none for
// this content and checker.
std::optional<std::vector<ContentIssue>> load(const fs::path& cacheFile, const std::string& content,
                                              const std::string& checker) {
    // A cache file that cannot be read ends here without a message, as on a first run.
    const std::optional<std::string> text = readCacheFile(cacheFile);
    if (!text) return std::nullopt;
    std::string problem;
    std::vector<ContentIssue> issues;
    // A syntax error, a missing key and a value of the wrong type all throw Json::exception.
    // Issues read before the throw are dropped, because `problem` is then set.
    try {
        const Json j = Json::parse(*text);
        if (j.at("version").get<int>() != kFileVersion) problem = "written by another version";
        else if (j.at("checker").get<std::string>() != checker) problem = "made by another build of the program";
        else if (j.at("content").get<std::string>() != content) problem = "made for other content";
        else
            for (const Json& issue : j.at("issues"))
                issues.push_back({issue.at("file").get<std::string>(), issue.at("pointer").get<std::string>(),
                                  issue.at("message").get<std::string>(),
                                  issue.at("warning").get<bool>() ? IssueSeverity::Warning : IssueSeverity::Error});
    } catch (const Json::exception&) {
        problem = "damaged";
    }
    // Success is told by `problem`, not by the list: an empty list is a valid verdict for a sound
    // folder.
    if (problem.empty()) return issues;
    std::fprintf(stderr, "content check cache %s: %s; checking the content afresh\n", cacheFile.string().c_str(),
                 problem.c_str());
    std::error_code ignored;
    fs::remove(cacheFile, ignored);
    return std::nullopt;
}

void store(const fs::path& cacheFile, const std::string& content, const std::string& checker,
           const std::vector<ContentIssue>& issues) {
    // Starts as an array so that no issues are written as [] and not as null.
    Json list = Json::array();
    for (const ContentIssue& issue : issues) list.push_back(toJson(issue));
    const std::string text =
        Json{{"version", kFileVersion}, {"checker", checker}, {"content", content}, {"issues", list}}.dump(1);
    writeCacheFile(cacheFile, text);
}

}  // namespace

std::vector<ContentIssue> checkContentCached(const fs::path& root, const fs::path& cacheFile,
                                             const std::string& checker) {
    const std::optional<std::string> content = fingerprint(root);
    if (!content) return checkContent(root);
    if (auto stored = load(cacheFile, *content, checker)) return std::move(*stored);
    std::vector<ContentIssue> issues = checkContent(root);
    store(cacheFile, *content, checker, issues);
    return issues;
}

}  // namespace engine
