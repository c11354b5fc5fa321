#pragma once
// Reflection of authored fields.
//
// A reflected class (a component or a configuration record) declares its
// authored fields once, in a static `describe(Fields<T>&)`; the member
// initialisers are the defaults. That one declaration drives loading from
// content files, validation, cloning of templates, state dumps and the
// generated format documentation. Plain structs used as field values declare
// fields the same way and need no registration.
//
// Registration: put ENGINE_REFLECTED(T) in the class body and
// ENGINE_REGISTER(T) in its .cpp; the registrar runs before main, so no
// central list of classes exists anywhere.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

class Object;
class Trackable;
class Prefab;
class Reflected;
struct TypeInfo;

// Bad content: names the place in the file (a JSON pointer) and the problem.
struct ContentError : std::runtime_error {
    ContentError(std::string pointer, const std::string& message)
        : std::runtime_error(message), pointer(std::move(pointer)) {}
    std::string pointer;
};

// What a loader offers to field codecs while reading one file.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // Resolve `ref` (an object path inside the same file) once the whole
    // file is built; `assign` receives the object, or reports a dangling one.
    virtual void requestObject(const std::string& ref, const std::string& pointer,
                               std::function<void(Object*)> assign) = 0;
    virtual std::shared_ptr<Reflected> loadRecord(const std::string& path, const TypeInfo& expected,
                                                  const std::string& pointer) = 0;
    virtual std::shared_ptr<const Prefab> loadTemplate(const std::string& path, const std::string& pointer) = 0;
    // Inline records are read through the same codecs.
    virtual std::shared_ptr<Reflected> readInlineRecord(const Json& j, const TypeInfo& expected,
                                                        const std::string& pointer) = 0;
};

// Cloning a tree: references into the source tree are redirected into the copy.
class CloneContext {
public:
    virtual ~CloneContext() = default;
    virtual Trackable* remap(Trackable* source) const = 0;
};

// Writing values for dumps and documentation.
class WriteContext {
public:
    virtual ~WriteContext() = default;
    virtual Json objectRef(const Object* target) const = 0;
};

// The behaviour of one value type inside fields.
class ValueCodec {
public:
    virtual ~ValueCodec() = default;
    virtual std::string typeName() const = 0;
    virtual void read(const Json& j, void* value, ReadContext& ctx, const std::string& pointer) const = 0;
    virtual Json write(const void* value, const WriteContext& ctx) const = 0;
    virtual void copy(const void* source, void* target, const CloneContext& ctx) const = 0;
};

// Codec<V> is specialised per value type in reflect_codecs.h.
template <class V, class Enable = void>
class Codec;
template <class V>
const ValueCodec& codecFor() {
    static const Codec<V> codec;
    return codec;
}

template <class Owner>
struct FieldEntry {
    std::string name;
    std::string doc;
    const ValueCodec* codec = nullptr;
    std::function<void*(Owner*)> address;
};

template <class Owner, class T>
class FieldTable {
public:
    explicit FieldTable(std::vector<FieldEntry<Owner>>& out) : out_(out) {}
    template <class V, class Decl>
    FieldTable& add(std::string name, V Decl::*member, std::string doc = {}) {
        out_.push_back({std::move(name), std::move(doc), &codecFor<V>(),
                        [member](Owner* owner) -> void* { return &(static_cast<T*>(owner)->*member); }});
        return *this;
    }
    // Inherits the fields of a reflected base class.
    template <class Base>
    FieldTable& base() {
        FieldTable<Owner, Base> inner(out_);
        Base::describe(inner);
        return *this;
    }

private:
    std::vector<FieldEntry<Owner>>& out_;
};

// Reflected classes are addressed through their Reflected base.
template <class T>
using Fields = FieldTable<Reflected, T>;
// Plain structs used as values are addressed directly.
template <class S>
using StructFields = FieldTable<S, S>;

enum class TypeKind { Component, Record };

// The rules a record or component breaks beyond the types of its fields (a
// health that must be more than 0, a list that must not be empty), reported
// by field name, or by a path into the field ("_cells/3"); an empty name
// means the entry as a whole. A failure is
// content the game refuses; a warning, content it plays as it stands.
class RuleReport {
public:
    virtual ~RuleReport() = default;
    virtual void fail(const std::string& field, const std::string& message) = 0;
    virtual void warn(const std::string& field, const std::string& message) = 0;
    // "<field> is <value>, must be more than 0: <consequence>" unless value > 0.
    void requirePositive(const std::string& field, float value, const std::string& consequence);
};

struct TypeInfo {
    std::string name;
    TypeKind kind = TypeKind::Component;
    std::function<std::unique_ptr<Reflected>()> create;
    std::function<bool(const Reflected*)> isInstance;
    std::vector<FieldEntry<Reflected>> fields;
    // Run on every entry of the class the content loader reads, once its
    // fields (and, for components, the object references of its file) are
    // set; null when the class has no rules beyond its field types.
    std::function<void(const Reflected&, RuleReport&)> checkRules;

    const FieldEntry<Reflected>* field(const std::string& fieldName) const;
};

class TypeRegistry {
public:
    static TypeRegistry& instance();
    void add(TypeInfo* info);
    const TypeInfo* find(const std::string& name) const;
    std::vector<const TypeInfo*> all() const;

private:
    std::map<std::string, TypeInfo*> types_;
};

class Reflected {
public:
    virtual ~Reflected() = default;
    virtual const TypeInfo& typeInfo() const = 0;
};

// Shared base of configuration records (catalogues, tuning): loaded once per
// file and shared by every field that names the file.
class Record : public Reflected {
public:
    std::string sourcePath;  // the content file it came from; empty when inline
};

// Copies every authored field of `source` into `target` (same class).
void copyFields(const Reflected& source, Reflected& target, const CloneContext& ctx);
// The authored fields as JSON, for dumps and documentation.
Json writeFields(const Reflected& value, const WriteContext& ctx);

namespace detail {
template <class T>
TypeInfo makeTypeInfo(const char* name, TypeKind kind) {
    TypeInfo info;
    info.name = name;
    info.kind = kind;
    if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::unique_ptr<Reflected>(new T()); };
    info.isInstance = [](const Reflected* r) { return dynamic_cast<const T*>(r) != nullptr; };
    Fields<T> table(info.fields);
    T::describe(table);
    return info;
}
struct Registrar {
    explicit Registrar(TypeInfo* info) { TypeRegistry::instance().add(info); }
};
template <class T>
bool registerRules(void (*rules)(const T&, RuleReport&)) {
    const_cast<TypeInfo&>(T::staticType()).checkRules = [rules](const Reflected& value, RuleReport& report) {
        rules(static_cast<const T&>(value), report);
    };
    return true;
}
}  // namespace detail

}  // namespace engine

// In the class body of a reflected class.
#define ENGINE_REFLECTED(T)                                                      \
public:                                                                          \
    static const ::engine::TypeInfo& staticType();                               \
    const ::engine::TypeInfo& typeInfo() const override { return staticType(); } \
                                                                                 \
private:

// In the .cpp of a reflected class, inside its namespace; the kind follows
// from its base. The registered name is the unqualified class name.
#define ENGINE_REGISTER(T)                                                                                            \
    const ::engine::TypeInfo& T::staticType() {                                                                       \
        static ::engine::TypeInfo info = ::engine::detail::makeTypeInfo<T>(                                           \
            #T, std::is_base_of_v<::engine::Record, T> ? ::engine::TypeKind::Record : ::engine::TypeKind::Component); \
        return info;                                                                                                  \
    }                                                                                                                 \
    static ::engine::detail::Registrar engineRegistrar_##T(const_cast<::engine::TypeInfo*>(&T::staticType()));

// In any .cpp of the program, inside T's namespace: `rules`, a function
// `void (const T&, engine::RuleReport&)`, becomes T's content rules. They may
// live apart from T, beside the code that relies on them.
#define ENGINE_REGISTER_RULES(T, rules) \
    [[maybe_unused]] static const bool engineRules_##T = ::engine::detail::registerRules<T>(rules);
