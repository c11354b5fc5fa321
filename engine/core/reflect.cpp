/*
 * Moves authored field values between objects, copies and JSON by walking the field tables of
 * registered classes. Each entry turns an object into the address of one member and passes it as
 * an untyped pointer to the codec chosen for that member's type, so address and codec must stay
 * paired. Readers report bad content by throwing ContentError with a JSON pointer, which grows as
 * they descend into nested values. The registry only holds pointers to type descriptions that live
 * as statics beside their classes.
 */
#include "engine/core/reflect.h"

#include <cassert>
#include <cstdio>

#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/core/reflect_codecs.h"

namespace engine {

const FieldEntry<Reflected>* TypeInfo::field(const std::string& fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

void RuleReport::requirePositive(const std::string& field, float value, const std::string& consequence) {
    // Written as a test for success so that NaN, which compares false, is reported too.
    if (value > 0.f) return;
    char shown[32];
    std::snprintf(shown, sizeof shown, "%g", static_cast<double>(value));
    fail(field, field + " is " + shown + ", must be more than 0: " + consequence);
}

TypeRegistry& TypeRegistry::instance() {
    // Registrars in other source files run before main in no fixed order; a local static is built
    // on first use, so whichever comes first finds it ready.
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::add(TypeInfo* info) {
    // The insertion stays outside the assert so that it still happens when asserts are compiled
    // out. On a duplicate name, emplace keeps the first entry.
    [[maybe_unused]] const bool inserted = types_.emplace(info->name, info).second;
    assert(inserted && "two reflected classes share one name");
}

const TypeInfo* TypeRegistry::find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

// The map is ordered by key, so the list comes out sorted by class name whatever the registration
// order.
std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : types_) out.push_back(info);
    return out;
}

// Both sides must be of the same class, as the source's field table is applied to the target as
// well. The context lets codecs redirect references into a copied tree.
void copyFields(const Reflected& source, Reflected& target, const CloneContext& ctx) {
    const TypeInfo& type = source.typeInfo();
    assert(&type == &target.typeInfo() && "copyFields between different classes");
    // Field addresses are only offered for mutable owners; the codec receives this one as const
    // and only reads it.
    auto* from = const_cast<Reflected*>(&source);
    for (const auto& f : type.fields) f.codec->copy(f.address(from), f.address(&target), ctx);
}

Json writeFields(const Reflected& value, const WriteContext& ctx) {
    // Json objects sort their keys, so fields appear by name and not in order of declaration.
    Json out = Json::object();
    auto* owner = const_cast<Reflected*>(&value);
    for (const auto& f : value.typeInfo().fields) out[f.name] = f.codec->write(f.address(owner), ctx);
    return out;
}

// ---- codecs ----

namespace detail {

std::string describeJson(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array of " + std::to_string(j.size());
        case Json::value_t::object: return "an object";
        case Json::value_t::number_float: return "a number";
        default: return "an integer";
    }
}

// Always throws, and callers rely on that: they go on to use the value without another check. The
// dump is cut to 37 characters plus "...", so at most 40 are shown.
void wrongType(const std::string& pointer, const std::string& expected, const Json& got) {
    std::string shown = got.dump();
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    throw ContentError(pointer, "expected " + expected + ", got " + describeJson(got) + " (" + shown + ")");
}

void outOfRange(const std::string& pointer, const std::string& typeName, const Json& got, const std::string& range) {
    throw ContentError(pointer, got.dump() + " is out of range of " + typeName + " (" + range + ")");
}

// Escapes the key as JSON Pointer requires, in one pass so that the "~" of a fresh "~1" is not
// escaped again. Pointer "/x" with key "a/b~c" gives "/x/a~1b~0c".
std::string joinPointer(const std::string& pointer, const std::string& key) {
    std::string escaped;
    for (char c : key) {
        if (c == '~') escaped += "~0";
        else if (c == '/') escaped += "~1";
        else escaped += c;
    }
    return pointer + "/" + escaped;
}

std::string joinPointer(const std::string& pointer, std::size_t index) { return pointer + "/" + std::to_string(index); }

void readObjectRef(const Json& j, ReadContext& ctx, const std::string& p, const std::string& typeName,
                   std::function<void(Object*)> assign) {
    // Null returns without calling assign, so the field keeps the value it had.
    if (j.is_null()) return;
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string() || j.size() != 1)
        wrongType(p, "{\"ref\": \"path\"} to a " + typeName, j);
    // The target may not be built yet, so assignment is left to the context, which resolves the
    // path once the whole file is built.
    ctx.requestObject(j["ref"].get<std::string>(), p, std::move(assign));
}

Component* firstComponentOf(Object* object, const std::function<bool(const Component*)>& matches) {
    for (const auto& c : object->components())
        if (matches(c.get())) return c.get();
    return nullptr;
}

}  // namespace detail

// Files hold Euler angles in degrees, while glm's quaternion constructor expects radians.
void Codec<glm::quat>::read(const Json& j, void* v, ReadContext& ctx, const std::string& p) const {
    glm::vec3 degrees;
    codecFor<glm::vec3>().read(j, &degrees, ctx, p);
    *static_cast<glm::quat*>(v) = glm::quat(glm::radians(degrees));
}

Json Codec<glm::quat>::write(const void* v, const WriteContext& ctx) const {
    // One rotation has several Euler forms, so the angles written may differ from those authored
    // and still mean the same rotation.
    glm::vec3 degrees = glm::degrees(glm::eulerAngles(*static_cast<const glm::quat*>(v)));
    return codecFor<glm::vec3>().write(&degrees, ctx);
}

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

void Codec<Color>::read(const Json& j, void* v, ReadContext&, const std::string& p) const {
    // Filled completely before being stored, so a throw leaves the target field untouched.
    Color out;
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') detail::wrongType(p, typeName(), j);
        float channels[4] = {1, 1, 1, 1};
        // Each pass reads the two digits after position i. In "#ff8000", i = 2 reads "80", which
        // is 128 and gives 128 / 255, about 0.502, for channel 1. With seven characters the loop
        // ends after three passes and alpha stays 1.
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
            const int hi = hexDigit(s[i + 1]), lo = i + 2 < s.size() ? hexDigit(s[i + 2]) : -1;
            if (hi < 0 || lo < 0) detail::wrongType(p, typeName(), j);
            channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
    } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float channels[4] = {1, 1, 1, 1};
        // Array channels are already fractions and are not divided by 255; a missing fourth one
        // leaves alpha at 1.
        for (std::size_t i = 0; i < j.size(); ++i) channels[i] = detail::floatOf(j[i], detail::joinPointer(p, i));
        out = {channels[0], channels[1], channels[2], channels[3]};
    } else {
        detail::wrongType(p, typeName(), j);
    }
    *static_cast<Color*>(v) = out;
}

// Writes the array form, since two hex digits per channel would round the floats.
Json Codec<Color>::write(const void* v, const WriteContext&) const {
    const Color& c = *static_cast<const Color*>(v);
    return Json::array({c.r, c.g, c.b, c.a});
}

// A key has two or four numbers: [0.5, 2] means time 0.5 and value 2, with both tangents 0. The
// curve is replaced only after all keys have been read.
void Codec<AnimationCurve>::read(const Json& j, void* v, ReadContext&, const std::string& p) const {
    if (!j.is_object() || !j.contains("keys") || !j["keys"].is_array()) detail::wrongType(p, typeName(), j);
    std::vector<Keyframe> keys;
    const std::string keysPointer = detail::joinPointer(p, "keys");
    for (std::size_t i = 0; i < j["keys"].size(); ++i) {
        const Json& k = j["keys"][i];
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            detail::wrongType(detail::joinPointer(keysPointer, i), "[time, value(, inTangent, outTangent)]", k);
        // Checked for the whole key before any conversion, so the message shows the full key and
        // points at it, not at one number.
        for (const Json& n : k)
            if (!n.is_number()) detail::wrongType(detail::joinPointer(keysPointer, i), "numbers", k);
        const auto number = [&](std::size_t at) {
            return detail::floatOf(k[at], detail::joinPointer(detail::joinPointer(keysPointer, i), at));
        };
        Keyframe key{number(0), number(1), 0, 0};
        if (k.size() == 4) {
            key.inTangent = number(2);
            key.outTangent = number(3);
        }
        keys.push_back(key);
    }
    *static_cast<AnimationCurve*>(v) = AnimationCurve(std::move(keys));
}

Json Codec<AnimationCurve>::write(const void* v, const WriteContext&) const {
    Json keys = Json::array();
    for (const Keyframe& k : static_cast<const AnimationCurve*>(v)->keys())
        keys.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
    return Json{{"keys", keys}};
}

// Null clears the field here, unlike in readObjectRef(), which leaves it alone.
void Codec<std::shared_ptr<const Prefab>>::read(const Json& j, void* v, ReadContext& ctx, const std::string& p) const {
    auto& out = *static_cast<std::shared_ptr<const Prefab>*>(v);
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) detail::wrongType(p, typeName(), j);
    out = ctx.loadTemplate(j.get<std::string>(), p);
}

// Writes the template's path and not its tree, the same form that read() accepts.
Json Codec<std::shared_ptr<const Prefab>>::write(const void* v, const WriteContext&) const {
    const auto& prefab = *static_cast<const std::shared_ptr<const Prefab>*>(v);
    return prefab ? Json(prefab->path()) : Json(nullptr);
}

}  // namespace engine
