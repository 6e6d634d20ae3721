// Transcript: one line per effect a person at the emulated PC would notice.
//
// A line is the virtual time in milliseconds since boot, the record kind, then its fields, all separated by
// single blanks; texts are quoted with quote(). Lines are kept in order and also handed to an optional sink
// as they happen, so a run can be watched while it goes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvix {

class Transcript {
  public:
    void record(uint64_t time, std::string_view kind, std::string_view fields = {});
    const std::vector<std::string>& lines() const { return lines_; }
    void set_sink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

    // A text field: in double quotes, with `"` and `\` escaped by a backslash, and control characters as
    // `\n`, `\r`, `\t` or `\xNN`, so that a record always stays on one line.
    static std::string quote(std::string_view text);

  private:
    std::vector<std::string> lines_;
    std::function<void(const std::string&)> sink_;
};

}  // namespace orvix
