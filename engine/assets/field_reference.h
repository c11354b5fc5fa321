#pragma once
// The field reference of the content format, generated from the reflection of
// every registered component and record class: name, type, default, doc.
#include <string>

namespace engine {

// Markdown: one section per class, in name order.
std::string fieldReference();

}  // namespace engine
