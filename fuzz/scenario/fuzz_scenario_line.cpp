// Arbitrary text as a scenario line: splitting it into words and taking its free-text last argument must
// never fail other than with a message, and the words must come from the line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/orvix/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    orvix::ScenarioLine line;
    std::string error;
    const bool ok = orvix::split_scenario_line(text, line, error);
    if (!ok && error.empty()) __builtin_trap();  // a refusal always says why
    size_t total = line.command.size();
    for (const auto& a : line.args) total += a.size();
    if (total > size) __builtin_trap();  // words are never longer than the line
    for (size_t skip = 0; skip < 3; ++skip) {
        std::string rest, why;
        orvix::rest_argument(line.rest, skip, rest, why);
    }
    return 0;
}
