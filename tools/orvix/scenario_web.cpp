// Scenario commands for the page store and the browser stand-ins: `web` and `browser`.
#include "platform/browsers/browsers.h"
#include "platform/internet/emulated_internet.h"
#include "tools/orvix/scenario_state.h"

namespace orvix {

// web URL FILE [MIME] [delay MS] [refuse N]
auto Scenario::State::cmd_web(const ScenarioLine& l) -> Outcome {
    StoredPage page;
    page.file = l.args[1];
    size_t i = 2;
    // A third word other than `delay` or `refuse` is the MIME type; without one, page.mime keeps
    // its StoredPage default. With `web URL FILE text/html delay 500`, i moves to 3 and the pair
    // loop starts at `delay`.
    if (i < l.args.size() && l.args[i] != "delay" && l.args[i] != "refuse") page.mime = l.args[i++];
    while (i < l.args.size()) {
        const std::string& word = l.args[i];
        uint64_t n = 0;
        // The size test comes before args[i + 1] is read, so a keyword at the end of the line gets
        // the usage text. The 32-bit limit keeps the cast below from cutting a value short.
        if ((word != "delay" && word != "refuse") || i + 1 >= l.args.size() ||
            !parse_number(l.args[i + 1], n) || n > 0xFFFFFFFFu)
            return "web takes URL FILE [MIME] [delay MS] [refuse N]";
        (word == "delay" ? page.delay_ms : page.refuse) = static_cast<uint32_t>(n);
        i += 2;
    }
    if (l.args[0].empty() || page.file.empty() || page.mime.empty()) return "web needs a URL and a file";
    pc->internet().page_store().add(l.args[0], std::move(page));
    return std::nullopt;
}

// browser netscape|iexplore version N.NN | delay MS
auto Scenario::State::cmd_browser(const ScenarioLine& l) -> Outcome {
    const auto kind = browsers::kind_named(l.args[0]);
    if (!kind) return "browser names netscape or iexplore";
    if (l.args[1] == "version") {
        const auto version = browsers::parse_version(l.args[2]);
        if (!version) return "browser version needs a version such as 4.08";
        // A version is only written to config, while a delay is also passed on to a PC that
        // exists, so a version given once machine is set is refused.
        if (machine) return "browser version is a setup command: it comes before the PC boots";
        config.browser_versions[*kind] = *version;
        return std::nullopt;
    }
    if (l.args[1] == "delay") {
        uint64_t ms = 0;
        if (!parse_number(l.args[2], ms) || ms > 0xFFFFFFFFu) return "browser delay needs milliseconds";
        config.browser_delays[*kind] = static_cast<uint32_t>(ms);
        if (pc) pc->browsers().set_delay(*kind, static_cast<uint32_t>(ms));
        return std::nullopt;
    }
    return "browser takes version N.NN or delay MS";
}

}  // namespace orvix
