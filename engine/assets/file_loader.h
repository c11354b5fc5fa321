#pragma once
// Internal: reads the objects, components and records of one content file.
// Problems go to the library's issue handler under this file's name; each
// bad field, component or object is left out and the rest is read.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {

class ContentLibrary;

class FileLoader final : public ReadContext {
public:
    // `objectsAllowed`: false for record files, whose values are shared
    // between scenes and so cannot point at objects of one of them.
    FileLoader(ContentLibrary& library, std::string file, bool objectsAllowed);

    // An object entry with its components and children; null when `j` is no object.
    std::unique_ptr<Object> readObject(const Json& j, const std::string& pointer);
    // A record `{"type": "Name", fields...}`; the type may be left out when `expected` names a concrete class.
    std::shared_ptr<Reflected> readRecord(const Json& j, const TypeInfo* expected, const std::string& pointer);
    // Resolves the object references met so far: paths from the scene roots
    // (`roots`) or from a template's root (`templateRoot`, "." being the root).
    void resolveReferences(const std::vector<Object*>& roots, Object* templateRoot);
    // Runs the content rules of the components read or overridden so far;
    // after resolveReferences, since rules may look at what fields refer to.
    void checkComponentRules();

    void fail(const std::string& pointer, const std::string& message);

    void requestObject(const std::string& ref, const std::string& pointer,
                       std::function<void(Object*)> assign) override;
    std::shared_ptr<Reflected> loadRecord(const std::string& path, const TypeInfo& expected,
                                          const std::string& pointer) override;
    std::shared_ptr<const Prefab> loadTemplate(const std::string& path, const std::string& pointer) override;
    std::shared_ptr<Reflected> readInlineRecord(const Json& j, const TypeInfo& expected,
                                                const std::string& pointer) override;

private:
    // One more level of objects or records while it lives; reports when
    // that is past the library's limit.
    class NestingLevel {
    public:
        NestingLevel(FileLoader& loader, const std::string& pointer);
        ~NestingLevel();
        NestingLevel(const NestingLevel&) = delete;
        NestingLevel& operator=(const NestingLevel&) = delete;
        int depth() const { return nesting_; }
        bool tooDeep() const;

    private:
        int& nesting_;
    };

    struct PendingRef {
        std::string ref;
        std::string pointer;
        std::function<void(Object*)> assign;
    };

    template <class V>
    bool readValue(const Json& j, V& out, const std::string& pointer);
    // name, tag, layer, active, position, rotation, scale; false for other keys.
    bool applyProperty(Object& object, const std::string& key, const Json& value, const std::string& pointer);
    void readComponent(Object& object, const Json& j, const std::string& pointer);
    void readFields(Reflected& target, const Json& j, const std::string& pointer);
    void applyOverrides(Object& object, const Json& j, const std::string& pointer);
    // Reports what the rules of `target`'s class find, under `pointer`.
    void checkRules(const Reflected& target, const std::string& pointer);

    ContentLibrary& library_;
    std::string file_;
    bool objectsAllowed_;
    std::vector<PendingRef> pending_;
    // Components whose class has rules, with where they were written.
    std::vector<std::pair<const Component*, std::string>> ruledComponents_;
};

}  // namespace engine
