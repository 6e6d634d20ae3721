/*
 * Turns the raw command line into a DeckCommand, then sets that against what the service reported
 * to make a StartPlan. parse_command_line works on the text alone; plan_start takes its result and
 * settles the drive, the disc type and whether start-up ends with a message. single_file_track
 * reads the raw line separately, at fixed positions.
 */
#include "deck/command_line.h"

#include <cctype>

#include "deck/order_text.h"

namespace orvix::deck {

namespace {

struct PlaySwitch {
    const char* prefix;
    int disc_type;
    int message;
};

// Each row pairs a prefix with the disc type it asks for and the message plan_start passes on when
// the service reports another type.
constexpr PlaySwitch kSwitches[] = {
    {"/play /cdi", 8, 55}, {"/play /mix", 5, 52}, {"/play /cda", 4, 44},   {"/play /cde", 6, 90},
    {"/play /pre", 7, 91}, {"/play /dat", 9, 53}, {"/play /vmcd", 12, 54},
};

// Counts the space after the word: "-play " is six characters, so the path starts at index 6.
constexpr size_t kSwitchWordLength = 6;

char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool starts_with_folded(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (upper(text[i]) != upper(prefix[i])) return false;
    }
    return true;
}

bool is_drive(std::string_view text) {
    return text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':';
}

bool same_drive(std::string_view a, std::string_view b) {
    return !a.empty() && !b.empty() && upper(a[0]) == upper(b[0]);
}

bool among(char letter, std::string_view letters) {
    for (char c : letters) {
        if (upper(c) == upper(letter)) return true;
    }
    return false;
}

}  // namespace

Result<DeckCommand, CommandLineError> parse_command_line(std::string_view line) {
    DeckCommand command;
    if (line.empty() || (line[0] != '-' && line[0] != '/')) return command;
    if (line[0] == '-') {
        command.mode = StartMode::SingleFile;
        // A line of six characters or fewer leaves the file empty; substr would throw for a start
        // past the end.
        if (line.size() > kSwitchWordLength) command.file = std::string(line.substr(kSwitchWordLength));
        return command;
    }
    // "/play /vmcd" has 11 characters and the other prefixes 10, so after one space the drive sits
    // at 12 or 11: in "/play /cda E:" the E is at index 11.
    size_t offset = starts_with_folded(line, "/play /vmcd") ? 12 : 11;
    for (const auto& s : kSwitches) {
        if (!starts_with_folded(line, s.prefix)) continue;
        command.mode = StartMode::PlaySwitch;
        command.requested_type = s.disc_type;
        command.message = s.message;
        if (offset < line.size() && is_drive(line.substr(offset, 2))) {
            command.drive = std::string(line.substr(offset, 2));
        }
        return command;
    }
    return unexpected(CommandLineError::UnknownSwitch);
}

StartPlan plan_start(const DeckCommand& command, std::string_view service_drive,
                     std::string_view drive_letters, const std::function<int()>& service_disc_type) {
    StartPlan plan;
    plan.mode = command.mode;
    plan.current_drive = std::string(service_drive);
    switch (command.mode) {
        case StartMode::NoSwitch:
            break;
        case StartMode::SingleFile:
            if (is_drive(command.file) && among(command.file[0], drive_letters)) {
                plan.current_drive = command.file.substr(0, 2);
            }
            break;
        case StartMode::PlaySwitch:
            plan.disc_type = command.requested_type;
            // An empty service drive matches nothing, so a drive named on the line then wins and
            // the type check is skipped.
            if (!command.drive.empty() && !same_drive(command.drive, service_drive)) {
                // Another drive than the service's: its disc type is not the service's to tell.
                plan.current_drive = command.drive;
            } else if (service_disc_type() != command.requested_type) {
                plan.message = command.message;
            }
            break;
    }
    return plan;
}

int single_file_track(std::string_view line) {
    constexpr size_t kFrom = 14, kExtension = 4;
    // Keeps the unsigned length below from wrapping. "-play D:\Track03.cda" has 20 characters, and
    // 20 - 14 - 4 leaves the two characters "03".
    if (line.size() < kFrom + kExtension) return 0;
    const auto number = order_number(line.substr(kFrom, line.size() - kFrom - kExtension));
    // A CD has at most 99 tracks; anything beyond is no track of this disc.
    return number && *number > 0 && *number <= kMaxCdTracks ? static_cast<int>(*number) : 0;
}

}  // namespace orvix::deck
