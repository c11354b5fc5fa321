#pragma once
// Condenses warnings about many records of one saved value: the first few of
// each kind are printed in full, the rest are counted and summed up in one
// line per kind ("119,984 more records like this"), so a damaged save of a
// hundred thousand records prints a screenful, not a hundred thousand lines.
// Main thread only; prints to the given stream (stderr by default).
#include <cstddef>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class WarningSummary {
public:
    // `subject` opens every line, e.g. `/home/a/prefs.db: "CELLS_CONFIGURATION_DATA"`.
    explicit WarningSummary(std::string subject, std::size_t shownPerKind = 3);
    WarningSummary(std::string subject, std::size_t shownPerKind, std::ostream& out);
    // Prints the summary lines not yet printed.
    ~WarningSummary();
    WarningSummary(const WarningSummary&) = delete;
    WarningSummary& operator=(const WarningSummary&) = delete;

    // One warning; `kind` groups warnings that differ only in their record
    // ("unknown unit type"), `message` is the full text ("record 12: ...").
    void add(std::string_view kind, std::string_view message);
    // Prints one "N more records like this" line per kind that had more
    // warnings than were shown; later warnings start a new count.
    void finish();

    std::size_t total() const { return total_; }

private:
    std::string subject_;
    std::size_t shownPerKind_;
    std::ostream& out_;
    std::map<std::string, std::size_t, std::less<>> seen_;  // warnings per kind since the last finish()
    std::size_t total_ = 0;
};

// 119984 -> "119,984".
std::string withThousandsSeparators(std::size_t n);

}  // namespace engine
