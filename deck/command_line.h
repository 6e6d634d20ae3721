// The deck's command line and what start-up makes of it.
//
// Three forms, told apart by the first character: nothing (or any other character) plays the disc in the
// service's current drive; '-' followed by a six-character switch word (not examined) and a file path plays
// that one file; "/play /<type> X:" plays the disc of that type in drive X:, the drive taken at offset 12
// after "/play /vmcd" and at 11 otherwise. Switches are matched by their first characters without regard to
// case, in table order.
//
// Rules it keeps: any text parses without reading past its end; a drive that is not a letter and a colon is
// no drive, and start-up then uses the service's drive, so a malformed line is checked against the disc
// the service reports rather than trusted.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "deck/album.h"
#include "platform/core/result.h"

namespace orvix::deck {

// Message shown for a '/' line whose switch is not known.
inline constexpr int kMsgUnknownSwitch = 51;

struct DeckCommand {
    StartMode mode = StartMode::NoSwitch;
    int requested_type = 0;  // PlaySwitch: the disc type the switch asks for
    int message = 0;         // PlaySwitch: the message when the drive holds another type of disc
    std::string drive;       // PlaySwitch: "X:" as written, empty when the line has no drive there
    std::string file;        // SingleFile: the path
};

enum class CommandLineError { UnknownSwitch };

Result<DeckCommand, CommandLineError> parse_command_line(std::string_view line);

// What start-up does with a parsed line.
struct StartPlan {
    StartMode mode = StartMode::NoSwitch;
    std::string current_drive;
    int disc_type = -1;  // the switch's type for PlaySwitch; -1: ask the service
    int message = 0;     // non-zero: show this message and end
};

// service_drive and drive_letters are what the service reported at start-up (either may be empty);
// service_disc_type is asked only when a switch names the service's own drive.
// The track a single ".CDA" file names: the line from its fifteenth character without its last four read as
// a number ("-play D:\Track03.cda" gives 3); 0 when there is none or it is not a number.
int single_file_track(std::string_view line);

StartPlan plan_start(const DeckCommand& command, std::string_view service_drive,
                     std::string_view drive_letters, const std::function<int()>& service_disc_type);

}  // namespace orvix::deck
