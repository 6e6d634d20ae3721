// The browser stand-ins' tables.
#include "platform/browsers/browser_kinds.h"

#include "platform/core/keyboard.h"
#include "platform/core/text.h"

namespace orvix::browsers {

namespace {

// Answers lookups on constant tables: a kind's traits, the kind for a name or program file, and
// the command for the keys pressed so far. traits_of and command_name index their tables directly
// by enum value, so the rows must stay in the order of Kind and Command. command_for instead scans
// its rows and returns the first full match. No state is held here; the caller collects the keys
// and passes them again with each new one.
constexpr std::array<Traits, 2> kTraits{{
    {Kind::netscape, "netscape", "netscape.exe", "C:\\Program Files\\Netscape\\Navigator\\Program",
     "NETSCAPE", "Afx:400000:b:10011:6:0", "Afx:400000:3028", "Afx:400000:3028", "NETSCAPE", 0x3FFFF,
     0x00040008, true, 4, true},
    {Kind::iexplore, "iexplore", "IEXPLORE.EXE", "C:\\Program Files\\Internet Explorer", "IEXPLORE",
     "IEFrame", "Shell DocObject View", "Internet Explorer_Server", "Internet Explorer", 0x40046, 0x00050000,
     false, 3, false},
}};

constexpr uint8_t G = 'G', H = 'H', S = 'S', F = 'F', A = 'A', P = 'P', R = 'R';

// The menu shortcuts of each browser (English menus).
constexpr std::array<KeyCommand, 14> kKeys{{
    {Kind::netscape, Era::any, Modifier::alt, {G, H}, Command::home},
    {Kind::netscape, Era::newer, Modifier::alt, {F, S}, Command::save_as},
    {Kind::netscape, Era::older, Modifier::alt, {F, A}, Command::save_as},
    {Kind::netscape, Era::any, Modifier::alt, {F, P}, Command::print},
    {Kind::netscape, Era::any, Modifier::alt, {VK_LEFT, 0}, Command::back},
    {Kind::netscape, Era::any, Modifier::alt, {VK_RIGHT, 0}, Command::forward},
    {Kind::netscape, Era::any, Modifier::ctrl, {R, 0}, Command::reload},
    {Kind::iexplore, Era::newer, Modifier::alt, {G, H}, Command::home},
    {Kind::iexplore, Era::older, Modifier::alt, {G, S}, Command::home},
    {Kind::iexplore, Era::any, Modifier::alt, {F, A}, Command::save_as},
    {Kind::iexplore, Era::any, Modifier::ctrl, {P, 0}, Command::print},
    {Kind::iexplore, Era::any, Modifier::alt, {VK_LEFT, 0}, Command::back},
    {Kind::iexplore, Era::any, Modifier::alt, {VK_RIGHT, 0}, Command::forward},
    {Kind::iexplore, Era::any, Modifier::none, {VK_F5, 0}, Command::reload},
}};

constexpr std::array<const char*, 6> kCommandNames{"home", "save-as", "print", "back", "forward", "reload"};

}  // namespace

const Traits& traits_of(Kind kind) {
    return kTraits[static_cast<size_t>(kind)];
}

std::optional<Kind> kind_named(std::string_view name) {
    for (const Traits& t : kTraits)
        if (iequals(t.name, name)) return t.kind;
    return std::nullopt;
}

std::optional<Kind> kind_of_exe(std::string_view exe_name) {
    for (const Traits& t : kTraits)
        if (iequals(t.exe_name, exe_name)) return t.kind;
    return std::nullopt;
}

// With Alt held in Netscape, the single key G matches the start of {G, H}, so the result is
// nothing and prefix is true; G then H returns home. Keys that begin no row leave prefix false,
// which tells the caller to drop them.
std::optional<Command> command_for(Kind kind, bool newer, Modifier modifier, const uint8_t* keys,
                                   size_t count, bool* prefix) {
    if (prefix) *prefix = false;
    for (const KeyCommand& k : kKeys) {
        if (k.kind != kind || k.modifier != modifier) continue;
        if (k.era != Era::any && (k.era == Era::newer) != newer) continue;
        // A zero second key marks a one-key row, such as {VK_F5, 0}, giving length 1.
        const size_t length = k.keys[1] ? 2 : 1;
        // Longer input cannot match this row, and the check also keeps the loop below inside the
        // row's two keys.
        if (count > length) continue;
        bool same = true;
        for (size_t i = 0; i < count; ++i) same = same && k.keys[i] == keys[i];
        if (!same) continue;
        if (count == length) return k.command;
        if (prefix) *prefix = true;
    }
    return std::nullopt;
}

const char* command_name(Command command) {
    return kCommandNames[static_cast<size_t>(command)];
}

}  // namespace orvix::browsers
