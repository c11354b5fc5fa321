#include "engine/assets/field_reference.h"

#include "engine/core/object.h"

namespace engine {

namespace {

class NullWriter final : public WriteContext {
public:
    Json objectRef(const Object*) const override { return nullptr; }
};

// Table cells cannot hold '|' unescaped.
std::string cell(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
}

}  // namespace

std::string fieldReference() {
    const NullWriter writer;
    std::string out;
    for (const TypeInfo* type : TypeRegistry::instance().all()) {
        out += "### " + type->name + " (" + (type->kind == TypeKind::Component ? "component" : "record") +
               (type->create ? "" : ", abstract") + ")\n\n";
        if (type->fields.empty()) {
            out += "No authored fields.\n\n";
            continue;
        }
        std::unique_ptr<Reflected> defaults = type->create ? type->create() : nullptr;
        out += "| field | type | default | meaning |\n|---|---|---|---|\n";
        for (const auto& f : type->fields) {
            const std::string value = defaults ? "`" + f.codec->write(f.address(defaults.get()), writer).dump() + "`" : "";
            out += "| " + cell(f.name) + " | " + cell(f.codec->typeName()) + " | " + cell(value) + " | " + cell(f.doc) +
                   " |\n";
        }
        out += "\n";
    }
    return out;
}

}  // namespace engine
