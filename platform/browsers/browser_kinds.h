// The two browser stand-ins as tables: what differs between them and between their older and newer versions
// (program file, DDE service, window classes, caption, URL echo form, keystroke commands).
//
// Rules: a version is the most significant 32 bits of the program's file version (major << 16 | minor); a
// browser counts as newer above its kind's threshold. Everything a browser does differently is a field or a
// row here, not a test of its kind in the code.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orvix::browsers {

enum class Kind { netscape, iexplore };

struct Traits {
    Kind kind;
    const char* name;         // as scenarios and the transcript name it: "netscape", "iexplore"
    const char* exe_name;     // the program file's name
    const char* install_dir;  // its folder on drive C:
    const char* service;      // DDE service name
    const char* frame_class;  // the main window's class
    const char* view_class_older;
    const char* view_class_newer;
    const char*
        caption_suffix;    // the caption is "TITLE - suffix", or the suffix alone for a page without title
    uint32_t newer_above;  // versions above this are the newer kind
    uint32_t default_version;
    bool echo_by_poke;    // URL echo (un)registration by poke; otherwise by request
    int echo_fields;      // fields of the URL echo item (URL, MIME type, window id, referrer)
    bool network_object;  // serves the "Netscape.Network.1" automation object
};

const Traits& traits_of(Kind kind);
std::optional<Kind> kind_named(std::string_view name);
// The kind of a program file name ("netscape.exe", "IEXPLORE.EXE"), without regard to case.
std::optional<Kind> kind_of_exe(std::string_view exe_name);

enum class Command { home, save_as, print, back, forward, reload };
enum class Era { any, older, newer };
enum class Modifier { none, alt, ctrl };

// A keystroke command: with the modifier held, the keys pressed in order (one or two; 0 ends).
struct KeyCommand {
    Kind kind;
    Era era;
    Modifier modifier;
    std::array<uint8_t, 2> keys;
    Command command;
};

// The command whose keys are exactly `keys` (count of them), or nothing; `prefix` tells whether some command
// starts with them (so the browser waits for the next key).
std::optional<Command> command_for(Kind kind, bool newer, Modifier modifier, const uint8_t* keys,
                                   size_t count, bool* prefix);

const char* command_name(Command command);

}  // namespace orvix::browsers
