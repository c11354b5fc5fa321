/*
 * Turns the JSON of one content file into objects, components and records, reporting problems by
 * JSON pointer and reading on. readObject recurses through children, while field codecs get the
 * loader as their ReadContext and ask it for records, templates and objects. Object references are
 * queued in pending_ while reading, because their targets may not exist yet. resolveReferences
 * assigns them once the tree stands, and checkComponentRules then works through ruledComponents_.
 * The nesting count belongs to the library, so loaders that work inside one another share it.
 */
#include "engine/assets/file_loader.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/content_library.h"
#include "engine/core/reflect_codecs.h"

namespace engine {

namespace {

using detail::joinPointer;

// Keys of a component or record entry that are not authored fields.
bool isEntryKey(const Reflected& target, const std::string& key) {
    // On a record "enabled" is not special, so there it is looked up as a field like other keys.
    return key == "type" || (key == "enabled" && dynamic_cast<const Component*>(&target));
}

std::string typeNameOf(const Json& j) {
    switch (j.type()) {
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::string: return "a string";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::null: return "null";
        default: return "a number";
    }
}

// Levels of objects under and including `root`, counted without recursion.
int treeHeight(const Object& root) {
    int height = 0;
    // Each entry pairs an object with its level. The root is level 1, so a lone object has height
    // 1 and one with a grandchild has height 3.
    std::vector<std::pair<const Object*, int>> open{{&root, 1}};
    while (!open.empty()) {
        const auto [object, level] = open.back();
        open.pop_back();
        height = std::max(height, level);
        for (const auto& child : object->children()) open.emplace_back(child.get(), level + 1);
    }
    return height;
}

// The part before the first slash picks the root and the rest goes to findChild: "Level/Door/Knob"
// finds the root "Level" and asks it for "Door/Knob". The first root of that name decides, so a
// later one with the same name is not tried even if the path fails in the first.
Object* findInRoots(const std::vector<Object*>& roots, const std::string& ref) {
    const std::size_t slash = ref.find('/');
    const std::string first = ref.substr(0, slash);
    for (Object* root : roots)
        if (root->name() == first) return slash == std::string::npos ? root : root->findChild(ref.substr(slash + 1));
    return nullptr;
}

}  // namespace

FileLoader::FileLoader(ContentLibrary& library, std::string file, bool objectsAllowed)
    : library_(library), file_(std::move(file)), objectsAllowed_(objectsAllowed) {}

// nesting_ refers to the library's own counter, so the step taken here also counts for the inner
// loaders that readInlineRecord makes. A level that is too deep is counted as well; the destructor
// takes it back, so callers can return early without upsetting the balance.
FileLoader::NestingLevel::NestingLevel(FileLoader& loader, const std::string& pointer)
    : nesting_(++loader.library_.nesting_) {
    if (tooDeep())
        loader.fail(pointer, "objects and records nest deeper than " + std::to_string(ContentLibrary::kMaxNesting) +
                                 " levels (children, templates and records counted together); this one and what it "
                                 "holds are left out");
}

FileLoader::NestingLevel::~NestingLevel() { --nesting_; }

// A depth equal to the limit is still allowed.
bool FileLoader::NestingLevel::tooDeep() const { return nesting_ > ContentLibrary::kMaxNesting; }

void FileLoader::fail(const std::string& pointer, const std::string& message) {
    library_.report({file_, pointer, message});
}

// Reads a value whose C++ type is known here, where readFields has to go through a field's codec.
// The error is reported at the pointer it carries, which may lie deeper than `pointer`. Callers
// that test the result leave the property as it was on false.
template <class V>
bool FileLoader::readValue(const Json& j, V& out, const std::string& pointer) {
    try {
        codecFor<V>().read(j, &out, *this, pointer);
        return true;
    } catch (const ContentError& e) {
        fail(e.pointer, e.what());
        return false;
    }
}

std::unique_ptr<Object> FileLoader::readObject(const Json& j, const std::string& pointer) {
    if (!j.is_object()) {
        fail(pointer, "expected an object entry, got " + typeNameOf(j));
        return nullptr;
    }
    // Held until the function returns, so the template, children and records read below count as
    // deeper levels.
    const NestingLevel level(*this, pointer);
    if (level.tooDeep()) return nullptr;
    std::unique_ptr<Object> object;
    // The template is read first, wherever it stands in the entry, because the other keys are
    // applied on top of its copy.
    if (auto it = j.find("template"); it != j.end()) {
        const std::string at = joinPointer(pointer, "template");
        std::shared_ptr<const Prefab> prefab;
        readValue(*it, prefab, at);
        // A template read before, elsewhere, may be too tall to stand this deep.
        if (prefab && level.depth() + treeHeight(prefab->root()) - 1 > ContentLibrary::kMaxNesting) {
            // The copy's root takes this entry's own level, hence the minus one: at depth 5, a
            // template 3 levels tall reaches level 5 + 3 - 1 = 7, and that is compared with the
            // limit.
            fail(at, "template \"" + prefab->path() + "\" would nest objects deeper than " +
                         std::to_string(ContentLibrary::kMaxNesting) + " levels here; it is left out");
            // From here on it is treated like a missing template: the object is made from the stem
            // of the path, "crate" for "props/crate.json".
            prefab = nullptr;
        }
        // A missing template leaves an empty object, so what is written here still loads.
        if (prefab) object = copyTree(prefab->root());
        else if (it->is_string())
            object = std::make_unique<Object>(std::filesystem::path(it->get<std::string>()).stem());
    }
    // Reached without a "template" key, or when its value is no string and gave no prefab.
    if (!object) object = std::make_unique<Object>();

    for (const auto& [key, value] : j.items()) {
        const std::string at = joinPointer(pointer, key);
        if (key == "template" || key == "overrides" || applyProperty(*object, key, value, at)) continue;
        if (key == "components") {
            if (!value.is_array()) fail(at, "expected an array of components, got " + typeNameOf(value));
            else
                for (std::size_t i = 0; i < value.size(); ++i) readComponent(*object, value[i], joinPointer(at, i));
        } else if (key == "children") {
            // Children are added to those the template's copy already has. A null child has been
            // reported by readObject and is just skipped.
            if (!value.is_array()) fail(at, "expected an array of objects, got " + typeNameOf(value));
            else
                for (std::size_t i = 0; i < value.size(); ++i)
                    if (auto child = readObject(value[i], joinPointer(at, i))) object->addChild(std::move(child));
        } else {
            fail(at, "unknown key \"" + key +
                         "\" of an object (known: name, tag, layer, active, position, rotation, scale, components, "
                         "children, template, overrides)");
        }
    }
    // Last, so overrides may reach children added above as well as the template's.
    if (auto it = j.find("overrides"); it != j.end()) applyOverrides(*object, *it, joinPointer(pointer, "overrides"));
    return object;
}

// Tests and applies in one go: the result tells whether the key is an object property, not whether
// its value was good. A bad value thus gives one report and is not reported again as an unknown
// key, or as an unknown component by applyOverrides.
bool FileLoader::applyProperty(Object& object, const std::string& key, const Json& value, const std::string& at) {
    if (key == "name" || key == "tag") {
        std::string text;
        if (readValue(value, text, at)) key == "name" ? object.setName(text) : object.setTag(text);
    } else if (key == "active") {
        bool active = true;
        if (readValue(value, active, at)) object.setActive(active);
    } else if (key == "layer") {
        if (value.is_number_integer()) {
            // The range is checked on the wide type before narrowing to int; 4294967296 could
            // otherwise become layer 0 and pass.
            const auto layer = value.get<long long>();
            if (layer < 0 || layer >= LayerTable::kLayerCount) fail(at, "layer " + value.dump() + " is not in 0..31");
            else object.setLayer(static_cast<int>(layer));
        } else if (value.is_string()) {
            if (auto layer = library_.layers().find(value.get<std::string>())) object.setLayer(*layer);
            else
                fail(at, "unknown layer \"" + value.get<std::string>() + "\" (layers.json names " +
                             library_.layers().names() + ")");
        } else {
            fail(at, "expected a layer number 0..31 or a layer name, got " + typeNameOf(value));
        }
    } else if (key == "position" || key == "scale") {
        glm::vec3 v{0.f};
        if (readValue(value, v, at))
            key == "position" ? object.transform().setLocalPosition(v) : object.transform().setLocalScale(v);
    } else if (key == "rotation") {
        glm::quat q{1.f, 0.f, 0.f, 0.f};
        if (readValue(value, q, at)) object.transform().setLocalRotation(q);
    } else {
        return false;
    }
    return true;
}

// The component is attached as the last step, so an early return leaves the object unchanged. A
// bad field is no reason to return: the component is still attached with its other fields read.
void FileLoader::readComponent(Object& object, const Json& j, const std::string& pointer) {
    if (!j.is_object()) {
        fail(pointer, "expected a component entry {\"type\": \"Name\", ...}, got " + typeNameOf(j));
        return;
    }
    auto typeIt = j.find("type");
    if (typeIt == j.end() || !typeIt->is_string()) {
        fail(joinPointer(pointer, "type"), "a component entry needs \"type\": the name of its class");
        return;
    }
    const std::string name = typeIt->get<std::string>();
    const TypeInfo* type = TypeRegistry::instance().find(name);
    if (!type || type->kind != TypeKind::Component) {
        fail(joinPointer(pointer, "type"),
             type ? "\"" + name + "\" is a record class, not a component" : "unknown component \"" + name + "\"");
        return;
    }
    if (!type->create) {
        fail(joinPointer(pointer, "type"), "component \"" + name + "\" is abstract");
        return;
    }
    // create() gives a Reflected; the downcast is valid because the kind was checked to be
    // Component above.
    std::unique_ptr<Component> component(static_cast<Component*>(type->create().release()));
    if (auto it = j.find("enabled"); it != j.end()) {
        bool enabled = true;
        if (readValue(*it, enabled, joinPointer(pointer, "enabled"))) component->setEnabled(enabled);
    }
    readFields(*component, j, pointer);
    // Rules wait until object references are resolved. The list holds bare pointers, which stay
    // good when ownership moves in the next line, but the components must still be alive when
    // checkComponentRules runs.
    if (type->checkRules) ruledComponents_.emplace_back(component.get(), pointer);
    object.attachComponent(std::move(component));
}

// Walks the keys of the entry, not the fields of the class, so a field that is not mentioned keeps
// its value: the default in a new instance, or the existing one under an override. Codecs write
// straight into the target through the field's address.
void FileLoader::readFields(Reflected& target, const Json& j, const std::string& pointer) {
    const TypeInfo& type = target.typeInfo();
    for (const auto& [key, value] : j.items()) {
        if (isEntryKey(target, key)) continue;
        const std::string at = joinPointer(pointer, key);
        const FieldEntry<Reflected>* field = type.field(key);
        if (!field) {
            fail(at, "unknown field \"" + key + "\" of " + type.name);
            continue;
        }
        // The try covers a single field, so one bad value does not stop the keys after it.
        try {
            field->codec->read(value, field->address(&target), *this, at);
        } catch (const ContentError& e) {
            fail(e.pointer, e.what());
        }
    }
}

// Keys are paths from `object`, with "" or "." meaning the object itself. Below a path, a key is
// tried as an object property first and as a component class second, so {"Arm": {"layer": 3,
// "Light": {...}}} changes the layer of the child Arm and the fields of its Light component.
void FileLoader::applyOverrides(Object& object, const Json& j, const std::string& pointer) {
    if (!j.is_object()) {
        fail(pointer, "expected {\"Child/Path\": {\"Component\": {fields}}}, got " + typeNameOf(j));
        return;
    }
    for (const auto& [path, changes] : j.items()) {
        const std::string at = joinPointer(pointer, path);
        Object* target = (path.empty() || path == ".") ? &object : object.findChild(path);
        if (!target) {
            fail(at, "no object \"" + path + "\" under \"" + object.name() + "\" to override");
            continue;
        }
        if (!changes.is_object()) {
            fail(at, "expected {\"Component\": {fields}} or object properties, got " + typeNameOf(changes));
            continue;
        }
        for (const auto& [key, value] : changes.items()) {
            const std::string keyAt = joinPointer(at, key);
            if (applyProperty(*target, key, value, keyAt)) continue;
            const TypeInfo* type = TypeRegistry::instance().find(key);
            if (!type || type->kind != TypeKind::Component) {
                fail(keyAt, "unknown component \"" + key + "\"");
                continue;
            }
            // Matching by isInstance lets a key that names a base class reach a component of a
            // derived one. Just the first match is changed, even if the object has several.
            Component* component =
                detail::firstComponentOf(target, [type](const Component* c) { return type->isInstance(c); });
            if (!component) {
                fail(keyAt, "object \"" + path + "\" has no " + key + " component");
                continue;
            }
            if (!value.is_object()) {
                fail(keyAt, "expected {\"field\": value, ...}, got " + typeNameOf(value));
                continue;
            }
            // This is reported without stopping: readFields skips "type", and the other fields
            // still apply.
            if (value.contains("type"))
                fail(joinPointer(keyAt, "type"), "an override cannot change a component's class");
            if (auto it = value.find("enabled"); it != value.end()) {
                bool enabled = true;
                if (readValue(*it, enabled, joinPointer(keyAt, "enabled"))) component->setEnabled(enabled);
            }
            readFields(*component, value, keyAt);
            // Components copied from a template enter the list here, as readComponent did not see
            // them in this file. One that was read above in a child and is overridden here is
            // listed twice, and its rules run once for each pointer.
            if (type->checkRules) ruledComponents_.emplace_back(component, keyAt);
        }
    }
}

// A "type" key takes precedence over `expected`, which is both the fallback class and the check on
// what was made. If `expected` is an abstract Shape, {"type": "Circle"} works when Circle derives
// from it, while an entry without "type" is reported as abstract.
std::shared_ptr<Reflected> FileLoader::readRecord(const Json& j, const TypeInfo* expected, const std::string& pointer) {
    if (!j.is_object()) {
        fail(pointer, "expected a record {\"type\": \"Name\", ...}, got " + typeNameOf(j));
        return nullptr;
    }
    const NestingLevel level(*this, pointer);
    if (level.tooDeep()) return nullptr;
    const TypeInfo* type = expected;
    if (auto it = j.find("type"); it != j.end()) {
        if (!it->is_string()) {
            fail(joinPointer(pointer, "type"), "expected the name of a record class, got " + typeNameOf(*it));
            return nullptr;
        }
        type = TypeRegistry::instance().find(it->get<std::string>());
        if (!type || type->kind != TypeKind::Record) {
            fail(joinPointer(pointer, "type"), (type ? "\"" + type->name + "\" is a component, not a record class"
                                                     : "unknown record class \"" + it->get<std::string>() + "\""));
            return nullptr;
        }
    } else if (!type) {
        fail(pointer, "a record needs \"type\": the name of its class");
        return nullptr;
    }
    if (!type->create) {
        fail(joinPointer(pointer, "type"), "record class \"" + type->name + "\" is abstract; name a concrete one");
        return nullptr;
    }
    std::shared_ptr<Reflected> record(type->create().release());
    // isInstance needs an object, so the class is checked after creation; a record of the wrong
    // class is dropped before its fields are read.
    if (expected && !expected->isInstance(record.get())) {
        fail(joinPointer(pointer, "type"), "a " + type->name + " record where a " + expected->name + " is expected");
        return nullptr;
    }
    readFields(*record, j, pointer);
    // Records hold no object references, so their rules can run at once instead of waiting like
    // those of components.
    checkRules(*record, pointer);
    // The watcher gets the record after its fields are read and its rules have run, even if those
    // reported problems.
    if (library_.recordWatcher_) library_.recordWatcher_(record, file_, pointer);
    return record;
}

// Report turns what the class's rules find into issues of this file, with the field's name
// appended to the entry's pointer. It keeps references to the loader and to `pointer`, so it must
// not outlive this call.
void FileLoader::checkRules(const Reflected& target, const std::string& pointer) {
    const TypeInfo& type = target.typeInfo();
    if (!type.checkRules) return;
    struct Report final : RuleReport {
        FileLoader& loader;
        const std::string& at;
        Report(FileLoader& loader, const std::string& at) : loader(loader), at(at) {}
        // "_cells/3" below the entry, each name escaped.
        std::string place(const std::string& field) const {
            std::string out = at;
            // With `at` "/components/0" and field "_cells/3", the first pass takes "_cells" and
            // sets begin to 7, the second takes "3" and sets it to 9, past the size of 8, giving
            // "/components/0/_cells/3". An empty field leaves the entry's own pointer.
            for (std::size_t begin = 0; !field.empty() && begin <= field.size();) {
                const std::size_t end = std::min(field.find('/', begin), field.size());
                out = joinPointer(out, field.substr(begin, end - begin));
                begin = end + 1;
            }
            return out;
        }
        void fail(const std::string& field, const std::string& message) override { loader.fail(place(field), message); }
        void warn(const std::string& field, const std::string& message) override {
            loader.library_.report({loader.file_, place(field), message, IssueSeverity::Warning});
        }
    } report(*this, pointer);
    type.checkRules(target, report);
}

void FileLoader::checkComponentRules() {
    // The exchange empties the member before the rules run, so a second call does not repeat them.
    for (const auto& [component, pointer] : std::exchange(ruledComponents_, {})) checkRules(*component, pointer);
}

// The caller passes a callback instead of getting the object back, because the target may stand
// later in the file. When objects are not allowed, the exception ends up in readFields or
// readValue, which report it.
void FileLoader::requestObject(const std::string& ref, const std::string& pointer,
                               std::function<void(Object*)> assign) {
    if (!objectsAllowed_) throw ContentError(pointer, "a record cannot refer to objects (\"" + ref + "\")");
    pending_.push_back({ref, pointer, std::move(assign)});
}

// With a template root, paths start below that root and "." is the root itself. Without one, the
// first part of a path names a scene root, and "." counts as dangling.
void FileLoader::resolveReferences(const std::vector<Object*>& roots, Object* templateRoot) {
    for (auto& request : std::exchange(pending_, {})) {
        Object* target = nullptr;
        if (templateRoot) target = request.ref == "." ? templateRoot : templateRoot->findChild(request.ref);
        else if (request.ref != ".") target = findInRoots(roots, request.ref);
        if (!target) {
            fail(request.pointer, "dangling reference \"" + request.ref + "\": no object at that path in this file");
            continue;
        }
        try {
            // The callback may refuse the object by throwing; that is reported and the remaining
            // requests still run.
            request.assign(target);
        } catch (const ContentError& e) {
            fail(e.pointer, e.what());
        }
    }
}

// The library does the loading; file_ and `pointer` tell it which place asked.
std::shared_ptr<Reflected> FileLoader::loadRecord(const std::string& path, const TypeInfo& expected,
                                                  const std::string& pointer) {
    return library_.loadRecord(path, &expected, file_, pointer);
}

std::shared_ptr<const Prefab> FileLoader::loadTemplate(const std::string& path, const std::string& pointer) {
    return library_.loadTemplate(path, file_, pointer);
}

std::shared_ptr<Reflected> FileLoader::readInlineRecord(const Json& j, const TypeInfo& expected,
                                                        const std::string& pointer) {
    // Inline records share the file's rules but, like record files, hold no object references.
    FileLoader inner(library_, file_, false);
    // Nothing is lost when the inner loader goes away: object requests throw instead of queuing,
    // and readRecord runs a record's rules itself. Its levels still add to the outer ones through
    // the library's counter.
    return inner.readRecord(j, &expected, pointer);
}

}  // namespace engine
