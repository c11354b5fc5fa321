/*
 * Prints the first few warnings of each kind as they arrive and only counts the rest, which
 * finish() turns into one line per kind. The destructor runs the same step, so the counts come out
 * even when nobody calls it.
 */
#include "engine/platform/prefs/warning_summary.h"

#include <iostream>

namespace engine {

WarningSummary::WarningSummary(std::string subject, std::size_t shownPerKind)
    : WarningSummary(std::move(subject), shownPerKind, std::cerr) {}

WarningSummary::WarningSummary(std::string subject, std::size_t shownPerKind, std::ostream& out)
    : subject_(std::move(subject)), shownPerKind_(shownPerKind), out_(out) {}

WarningSummary::~WarningSummary() { finish(); }

void WarningSummary::add(std::string_view kind, std::string_view message) {
    ++total_;
    auto it = seen_.find(kind);
    if (it == seen_.end()) it = seen_.emplace(std::string(kind), 0).first;
    if (++it->second <= shownPerKind_) out_ << "warning: " << subject_ << ": " << message << '\n';
}

void WarningSummary::finish() {
    for (const auto& [kind, count] : seen_) {
        if (count <= shownPerKind_) continue;
        const std::size_t more = count - shownPerKind_;
        out_ << "warning: " << subject_ << ": " << withThousandsSeparators(more)
             << (more == 1 ? " more record like this (" : " more records like this (") << kind << ")\n";
    }
    // After this the destructor's call prints nothing more; total_ is left alone and keeps
    // counting.
    seen_.clear();
}

std::string withThousandsSeparators(std::size_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // For 119984 the comma goes in at i = 3, where three digits remain; i > 0 keeps six digits
        // from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace engine
