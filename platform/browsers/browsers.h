// The browser stand-ins of the emulated PC, "netscape.exe" and "iexplore.exe": small programs that do what
// the web navigator relies on — their windows and classes, their DDE service with its topics and URL echo,
// their keystroke commands, the "Netscape.Network.1" automation object, the internet cache they fill — and
// show pages from the page store.
//
// Rules: the host chooses each browser's version (its program file's version resource) and the delay after
// its start at which it offers its DDE service and automation object and opens its first page. Every page
// shown is a `browser NAME page "URL" "TITLE"` record and an internet cache entry.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/browsers/browser_kinds.h"

namespace orvix {

class Machine;
class EmulatedResources;
class Registry;

namespace browsers {

class BrowserHost {
  public:
    explicit BrowserHost(EmulatedResources& resources);
    // The program file's version (major << 16 | minor), effective for the next start.
    void set_version(Kind kind, uint32_t version);
    uint32_t version(Kind kind) const { return versions_[static_cast<size_t>(kind)]; }
    void set_delay(Kind kind, uint32_t delay_ms) { delays_[static_cast<size_t>(kind)] = delay_ms; }
    uint32_t delay(Kind kind) const { return delays_[static_cast<size_t>(kind)]; }

  private:
    EmulatedResources& resources_;
    uint32_t versions_[2] = {};
    uint32_t delays_[2] = {};
};

// Adds both programs to the machine with their default versions; the machine keeps the host alive.
BrowserHost& install_browsers(Machine& machine, EmulatedResources& resources);
// What installing the browsers leaves in the registry: the automation object's class.
bool register_browser_classes(Registry& registry);

// "4.08" → 0x00040008: the major number, a dot, the minor number (decimal, at most 4 digits each).
std::optional<uint32_t> parse_version(std::string_view text);

}  // namespace browsers
}  // namespace orvix
