/*
 * Writes a Markdown section for each registered type, with a table of its fields. Default values
 * come from a freshly created instance, whose fields are written out by their own codecs. Those
 * codecs need a WriteContext, which NullWriter supplies.
 */
#include "engine/assets/field_reference.h"

#include "engine/core/object.h"

namespace engine {

namespace {

class NullWriter final : public WriteContext {
public:
    Json objectRef(const Object*) const override { return nullptr; }
};

// Table cells cannot hold '|' unescaped.
void appendCell(std::string& out, const std::string& text) {
    out += " ";
    for (char c : text) {
        if (c == '|') out += '\\';
        out += c;
    }
    out += " |";
}

}  // namespace

std::string fieldReference() {
    const NullWriter writer;
    std::string out;
    for (const TypeInfo* type : TypeRegistry::instance().all()) {
        out += "### ";
        out += type->name;
        out += type->kind == TypeKind::Component ? " (component" : " (record";
        out += type->create ? ")\n\n" : ", abstract)\n\n";
        if (type->fields.empty()) {
            out += "No authored fields.\n\n";
            continue;
        }
        // An abstract class has no instance to read, so its default cells stay empty.
        std::unique_ptr<Reflected> defaults = type->create ? type->create() : nullptr;
        // Each row's opening bar is written by the line before it, so one bar is left over after
        // the last field; the loop's end turns it into a newline.
        out += "| field | type | default | meaning |\n|---|---|---|---|\n|";
        for (const auto& f : type->fields) {
            appendCell(out, f.name);
            appendCell(out, f.codec->typeName());
            std::string value;
            if (defaults)
                value.append("`").append(f.codec->write(f.address(defaults.get()), writer).dump()).append("`");
            appendCell(out, value);
            appendCell(out, f.doc);
            out += "\n|";
        }
        out.back() = '\n';
    }
    return out;
}

}  // namespace engine
