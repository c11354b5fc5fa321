/*
 * Each Codec specialisation turns one kind of value between JSON and memory: read() checks the
 * JSON and fills the value behind an untyped pointer, write() produces JSON from it, and copy()
 * carries it into a clone. The list and struct codecs hold no format of their own for their parts;
 * they pass each one on to its own codec and extend the pointer string, so a refusal deep inside a
 * nested value still tells where it is. Refusals leave by exception. Values without references
 * copy by assignment, handles go through CloneContext::remap, and templates and records are shared
 * between original and clone.
 */
#pragma once
// Field codecs for every value type a reflected class may author.
//
// JSON forms: numbers, booleans and strings as themselves (a number outside
// its field's type, such as 2^33 for an int or 1e39 for a float, is refused
// rather than wrapped or made infinite); enumerations by
// name; vectors as [x, y(, z(, w))]; rotations as Euler angles in degrees
// [x, y, z]; colours as "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1;
// curves as {"keys": [[time, value, inTangent, outTangent], ...]};
// lists as arrays; object references as {"ref": "path/of/object"} (a path of
// names from the file's root, "." for the root itself) and component
// references the same, the component being the first of its class on that
// object; templates by file path ("templates/x.json"); records by file path
// or inline as an object.
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/core/curve.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {

// Declarations are enough here, since the code that needs the full classes sits in templates and
// is compiled only where they are used.
class Object;
class Component;

namespace detail {
// Being [[noreturn]], it lets a read() go straight on after its check as if the type were right.
[[noreturn]] void wrongType(const std::string& pointer, const std::string& expected, const Json& got);
[[noreturn]] void outOfRange(const std::string& pointer, const std::string& typeName, const Json& got,
                             const std::string& range);
std::string joinPointer(const std::string& pointer, const std::string& key);
std::string joinPointer(const std::string& pointer, std::size_t index);

// `j`, an integer, as N; refused when N cannot hold it.
template <class N>
N integerAs(const Json& j, const std::string& pointer, const std::string& typeName) {
    using Limits = std::numeric_limits<N>;
    // JSON keeps unsigned and signed integers apart, so each is compared in its own 64-bit type.
    // Reading 2^63 as signed would make it negative and let it pass the upper bound. A negative
    // number takes the second branch: -1 for an unsigned N fails against the minimum 0.
    const bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max())
                                             : j.get<std::int64_t>() >= static_cast<std::int64_t>(Limits::min()) &&
                                                   (!std::is_signed_v<N> ||
                                                    j.get<std::int64_t>() <= static_cast<std::int64_t>(Limits::max()));
    // The text gives the real bounds of N, for example "-128..127" for an 8-bit signed type,
    // although typeName() says just "int" for every width.
    if (!fits) outOfRange(pointer, typeName, j, std::to_string(+Limits::min()) + ".." + std::to_string(+Limits::max()));
    return j.get<N>();
}

// `j`, a number, as N; refused when it is not finite or beyond N's range.
template <class N>
N floatAs(const Json& j, const std::string& pointer, const std::string& typeName) {
    // Integers pass this check too, so 3 is as good as 3.0 for a float field.
    if (!j.is_number()) wrongType(pointer, typeName, j);
    const double value = j.get<double>();
    // The comparison is made in double, before narrowing. 1e39 is finite as a double but above the
    // float maximum of about 3.4e38, so it is caught here; after the cast it would be too late to
    // tell.
    if (!std::isfinite(value) || std::abs(value) > static_cast<double>(std::numeric_limits<N>::max())) {
        // The longest text, for a double, is "-1.79769e+308..1.79769e+308" with 27 characters, so
        // 48 leaves room.
        char range[48];
        const double max = static_cast<double>(std::numeric_limits<N>::max());
        std::snprintf(range, sizeof range, "%g..%g", -max, max);
        outOfRange(pointer, typeName, j, range);
    }
    // Digits beyond N's precision are rounded off silently; only the range is enforced.
    return static_cast<N>(value);
}
inline float floatOf(const Json& j, const std::string& pointer) { return floatAs<float>(j, pointer, "float"); }
}  // namespace detail

// Base for values that mean the same in the clone as in the original: copy() assigns and ignores
// the CloneContext. A type that can hold a Handle, directly or inside, must not use it, because
// the clone would go on pointing at the original's objects.
template <class V>
class BasicCodec : public ValueCodec {
public:
    void copy(const void* source, void* target, const CloneContext&) const override {
        *static_cast<V*>(target) = *static_cast<const V*>(source);
    }
};

template <>
class Codec<bool> : public BasicCodec<bool> {
public:
    std::string typeName() const override { return "bool"; }
    void read(const Json& j, void* v, ReadContext&, const std::string& p) const override {
        // No conversion from numbers: 0 and 1 are refused for a bool.
        if (!j.is_boolean()) detail::wrongType(p, typeName(), j);
        *static_cast<bool*>(v) = j.get<bool>();
    }
    Json write(const void* v, const WriteContext&) const override { return *static_cast<const bool*>(v); }
};

// bool counts as arithmetic in C++, so it is excluded here and left to its own specialisation.
template <class N>
class Codec<N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>>> : public BasicCodec<N> {
public:
    std::string typeName() const override { return std::is_integral_v<N> ? "int" : "float"; }
    void read(const Json& j, void* v, ReadContext&, const std::string& p) const override {
        if constexpr (std::is_integral_v<N>) {
            // A number written with a fraction is refused even when it is whole: 3 is accepted,
            // 3.0 is not.
            if (!j.is_number_integer()) detail::wrongType(p, typeName(), j);
            *static_cast<N*>(v) = detail::integerAs<N>(j, p, typeName());
        } else {
            *static_cast<N*>(v) = detail::floatAs<N>(j, p, typeName());
        }
    }
    Json write(const void* v, const WriteContext&) const override { return *static_cast<const N*>(v); }
};

template <>
class Codec<std::string> : public BasicCodec<std::string> {
public:
    std::string typeName() const override { return "string"; }
    void read(const Json& j, void* v, ReadContext&, const std::string& p) const override {
        if (!j.is_string()) detail::wrongType(p, typeName(), j);
        *static_cast<std::string*>(v) = j.get<std::string>();
    }
    Json write(const void* v, const WriteContext&) const override { return *static_cast<const std::string*>(v); }
};

// Enumerations: declare `constexpr auto enumNames(E)` returning an array of
// {value, "Name"} pairs next to the enum; it is found by argument lookup.
template <class E>
class Codec<E, std::enable_if_t<std::is_enum_v<E>>> : public BasicCodec<E> {
public:
    // Lists the permitted names, so that a refused value is reported together with the choices,
    // for example "enum(Left|Right)".
    std::string typeName() const override {
        // Appended piece by piece into one string: joining temporaries with
        // operator+ trips a false -Wrestrict in GCC 12 at -O2.
        std::string text = "enum(";
        // Length of the opening "enum(". Text longer than this means a name has already been
        // added, so the separator goes between names and never before the first.
        const std::size_t first = text.size();
        for (const auto& [value, name] : enumNames(E{})) {
            if (text.size() > first) text += '|';
            text += name;
        }
        text += ')';
        return text;
    }
    void read(const Json& j, void* v, ReadContext&, const std::string& p) const override {
        if (j.is_string()) {
            // A linear search, case-sensitive and by whole name. Two names may share one value;
            // both can then be read, and write() uses the one listed first.
            for (const auto& [value, name] : enumNames(E{})) {
                if (name == j.get<std::string>()) {
                    *static_cast<E*>(v) = value;
                    return;
                }
            }
        }
        // Reached both by JSON that is not a string and by a string that matches no name.
        detail::wrongType(p, typeName(), j);
    }
    Json write(const void* v, const WriteContext&) const override {
        for (const auto& [value, name] : enumNames(E{}))
            if (value == *static_cast<const E*>(v)) return std::string(name);
        // A value without an entry in enumNames, such as a combination of flags, comes out as its
        // number.
        return static_cast<long long>(*static_cast<const E*>(v));
    }
};

template <int N>
class Codec<glm::vec<N, float, glm::defaultp>> : public BasicCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;

public:
    std::string typeName() const override { return "vec" + std::to_string(N); }
    void read(const Json& j, void* v, ReadContext&, const std::string& p) const override {
        // The length must match exactly: [1, 2] is refused for a vec3 rather than filled up with
        // zero.
        if (!j.is_array() || j.size() != N) detail::wrongType(p, typeName(), j);
        // Components are gathered in a local first, so a bad one throws before the target is
        // touched and never leaves it half changed.
        V out;
        for (int i = 0; i < N; ++i) out[i] = detail::floatOf(j[i], detail::joinPointer(p, static_cast<std::size_t>(i)));
        *static_cast<V*>(v) = out;
    }
    Json write(const void* v, const WriteContext&) const override {
        const V& value = *static_cast<const V*>(v);
        Json out = Json::array();
        for (int i = 0; i < N; ++i) out.push_back(value[i]);
        return out;
    }
};

template <>
class Codec<glm::quat> : public BasicCodec<glm::quat> {
public:
    std::string typeName() const override { return "rotation (Euler degrees [x, y, z])"; }
    void read(const Json& j, void* v, ReadContext& ctx, const std::string& p) const override;
    Json write(const void* v, const WriteContext& ctx) const override;
};

// The codec for Color takes its copy() from BasicCodec, so only the JSON side is specific to the
// type.
template <>
class Codec<Color> : public BasicCodec<Color> {
public:
    std::string typeName() const override { return "colour (\"#rrggbb[aa]\" or [r, g, b(, a)])"; }
    void read(const Json& j, void* v, ReadContext& ctx, const std::string& p) const override;
    Json write(const void* v, const WriteContext& ctx) const override;
};

template <>
class Codec<AnimationCurve> : public BasicCodec<AnimationCurve> {
public:
    std::string typeName() const override { return "curve ({\"keys\": [[t, v, inTangent, outTangent], ...]})"; }
    void read(const Json& j, void* v, ReadContext& ctx, const std::string& p) const override;
    Json write(const void* v, const WriteContext& ctx) const override;
};

// The codec for lists works through codecFor<V>(), so lists of structs, of handles or of further
// lists need no code of their own.
template <class V>
class Codec<std::vector<V>> : public ValueCodec {
public:
    std::string typeName() const override { return "list<" + codecFor<V>().typeName() + ">"; }
    void read(const Json& j, void* v, ReadContext& ctx, const std::string& p) const override {
        if (!j.is_array()) detail::wrongType(p, typeName(), j);
        auto& out = *static_cast<std::vector<V>*>(v);
        // Clearing before resizing gives fresh elements. Without it, a struct element whose JSON
        // leaves out a field would keep that field from the list's former content.
        out.clear();
        // The full size is set before the first element is read. Element addresses are handed on,
        // and the Handle codec keeps one in a callback, so growing the vector between reads would
        // leave those addresses dangling.
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) codecFor<V>().read(j[i], &out[i], ctx, detail::joinPointer(p, i));
    }
    Json write(const void* v, const WriteContext& ctx) const override {
        Json out = Json::array();
        for (const V& item : *static_cast<const std::vector<V>*>(v)) out.push_back(codecFor<V>().write(&item, ctx));
        return out;
    }
    // Copies element by element instead of assigning the whole vector, because elements may hold
    // handles that have to be remapped for the clone.
    void copy(const void* source, void* target, const CloneContext& ctx) const override {
        const auto& in = *static_cast<const std::vector<V>*>(source);
        auto& out = *static_cast<std::vector<V>*>(target);
        out.clear();
        out.resize(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) codecFor<V>().copy(&in[i], &out[i], ctx);
    }
};

// Plain structs with `static void describe(StructFields<S>&)`.
template <class S>
class Codec<S, std::void_t<decltype(S::describe(std::declval<StructFields<S>&>()))>> : public ValueCodec {
public:
    // The field table is filled once, when the codec is built; describe() is static, so no
    // instance of S is needed. The other methods only walk the table.
    Codec() {
        StructFields<S> table(fields_);
        S::describe(table);
    }
    // Gives for example "{time: float, loop: bool}". The opening brace makes the size 1, so the
    // comma appears from the second field on.
    std::string typeName() const override {
        std::string out = "{";
        for (const auto& f : fields_) out += (out.size() > 1 ? ", " : "") + f.name + ": " + f.codec->typeName();
        return out + "}";
    }
    // Goes by the keys in the JSON, not by the field table: a field that is left out keeps the
    // value it had, which is how defaults set by S survive.
    void read(const Json& j, void* v, ReadContext& ctx, const std::string& p) const override {
        if (!j.is_object()) detail::wrongType(p, "object", j);
        S* s = static_cast<S*>(v);
        for (const auto& [key, value] : j.items()) {
            const FieldEntry<S>* f = find(key);
            // An unknown key is an error rather than ignored; a misspelt field name would
            // otherwise just leave the default in place unnoticed.
            if (!f) throw ContentError(detail::joinPointer(p, key), "unknown field \"" + key + "\"");
            f->codec->read(value, f->address(s), ctx, detail::joinPointer(p, key));
        }
    }
    Json write(const void* v, const WriteContext& ctx) const override {
        Json out = Json::object();
        // address() takes a mutable S*, hence the cast; the fields are only read through it.
        S* s = const_cast<S*>(static_cast<const S*>(v));
        for (const auto& f : fields_) out[f.name] = f.codec->write(f.address(s), ctx);
        return out;
    }
    // Only described fields are copied. A member of S that describe() leaves out keeps whatever
    // the target already holds.
    void copy(const void* source, void* target, const CloneContext& ctx) const override {
        S* in = const_cast<S*>(static_cast<const S*>(source));
        S* out = static_cast<S*>(target);
        for (const auto& f : fields_) f.codec->copy(f.address(in), f.address(out), ctx);
    }

private:
    // Returns the first entry of that name, or null, which read() turns into the error. The
    // pointer leads into fields_, which does not change after construction.
    const FieldEntry<S>* find(const std::string& name) const {
        for (const auto& f : fields_)
            if (f.name == name) return &f;
        return nullptr;
    }
    std::vector<FieldEntry<S>> fields_;
};

namespace detail {
// Shared by object and component references: reads {"ref": path}.
void readObjectRef(const Json& j, ReadContext& ctx, const std::string& p, const std::string& typeName,
                   std::function<void(Object*)> assign);
// Takes the class test as a function, so the search itself need not be a template.
Component* firstComponentOf(Object* object, const std::function<bool(const Component*)>& matches);
}  // namespace detail

// References to objects or components inside the same file.
template <class T>
class Codec<Handle<T>> : public ValueCodec {
public:
    std::string typeName() const override { return "ref<" + targetName() + ">"; }
    void read(const Json& j, void* v, ReadContext& ctx, const std::string& p) const override {
        auto* out = static_cast<Handle<T>*>(v);
        // The callback holds the raw address of the handle and its own copy of p. It does not
        // depend on this call's arguments staying alive, but the handle must not move before the
        // callback has run.
        detail::readObjectRef(j, ctx, p, targetName(), [out, p](Object* target) {
            if constexpr (std::is_same_v<T, Object>) {
                *out = target;
            } else {
                // The dynamic_cast also accepts classes derived from T, so a reference to a base
                // class finds the first component of either kind.
                Component* c = detail::firstComponentOf(
                    target, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
                if (!c) throw ContentError(p, "referenced object has no " + T::staticType().name + " component");
                *out = dynamic_cast<T*>(c);
            }
        });
    }
    Json write(const void* v, const WriteContext& ctx) const override {
        const T* target = static_cast<const Handle<T>*>(v)->get();
        // An empty handle becomes JSON null.
        if (!target) return nullptr;
        // Only the path of the object is written, for components too. With two components of class
        // T on one object, the path leads back to the first.
        if constexpr (std::is_same_v<T, Object>) return ctx.objectRef(target);
        else return ctx.objectRef(target->objectPtr());
    }
    // The stored pointer goes through ctx.remap(), which decides what the clone refers to; an
    // empty handle stays empty and is not passed on.
    void copy(const void* source, void* target, const CloneContext& ctx) const override {
        T* in = static_cast<const Handle<T>*>(source)->get();
        *static_cast<Handle<T>*>(target) = in ? static_cast<T*>(ctx.remap(in)) : nullptr;
    }

private:
    static std::string targetName() {
        if constexpr (std::is_same_v<T, Object>) return "Object";
        else return T::staticType().name;
    }
};

// Templates by path.
template <>
class Codec<std::shared_ptr<const Prefab>> : public ValueCodec {
public:
    std::string typeName() const override { return "template path"; }
    void read(const Json& j, void* v, ReadContext& ctx, const std::string& p) const override;
    Json write(const void* v, const WriteContext& ctx) const override;
    // The clone shares the same template; since it is held as const, neither side can change it
    // through this pointer.
    void copy(const void* source, void* target, const CloneContext&) const override {
        *static_cast<std::shared_ptr<const Prefab>*>(target) =
            *static_cast<const std::shared_ptr<const Prefab>*>(source);
    }
};

// Configuration records by path, or inline.
template <class R>
class Codec<std::shared_ptr<R>, std::enable_if_t<std::is_base_of_v<Record, R>>> : public ValueCodec {
public:
    std::string typeName() const override { return "record<" + R::staticType().name + "> (path or inline)"; }
    // The JSON type selects the source: a string is a path to load, an object is a record written
    // in place, and null clears the pointer. The expected class goes along to both loaders.
    void read(const Json& j, void* v, ReadContext& ctx, const std::string& p) const override {
        std::shared_ptr<Reflected> loaded;
        if (j.is_string()) loaded = ctx.loadRecord(j.get<std::string>(), R::staticType(), p);
        else if (j.is_object()) loaded = ctx.readInlineRecord(j, R::staticType(), p);
        else if (j.is_null()) loaded = nullptr;
        else detail::wrongType(p, typeName(), j);
        *static_cast<std::shared_ptr<R>*>(v) = std::dynamic_pointer_cast<R>(loaded);
    }
    Json write(const void* v, const WriteContext& ctx) const override {
        const auto& r = *static_cast<const std::shared_ptr<R>*>(v);
        if (!r) return nullptr;
        // A record that came from a file is written as its path alone, so its field values are not
        // repeated here. Only one with an empty sourcePath is written out field by field.
        if (!r->sourcePath.empty()) return r->sourcePath;
        return writeFields(*r, ctx);
    }
    // Shares the record instead of duplicating it: a change made through the clone's pointer shows
    // in the original as well.
    void copy(const void* source, void* target, const CloneContext&) const override {
        *static_cast<std::shared_ptr<R>*>(target) = *static_cast<const std::shared_ptr<R>*>(source);
    }
};

}  // namespace engine
