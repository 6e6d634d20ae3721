/*
 * Starts a player or a disc's own program when given a disc type or a player type. AutoplayDisc()
 * turns the drive number into a letter and runs the matching row of kDiscs, which starts the
 * configured player, follows a registry option, or handles a data disc. PlayType() begins with the
 * player type instead and asks the service for the drive. Both read the player's command from the
 * registry on each call and put the drive letter in before starting it. Steps that run a program
 * from the disc first make its root the current directory.
 */
#include "detector/autoplay.h"

#include "detector/detector_state.h"
#include "platform/resources/resources.h"
#include "platform/shell/shell.h"
#include "platform/storage/file_system.h"
#include "platform/storage/ini_file.h"
#include "platform/storage/registry.h"

namespace orvix::detector {

namespace {

// Where each type's command lives.
enum class Source { DetectorDefault, ShellPlayCommand };
// type_key is the part of the registry path that differs between types; source picks the root and
// the rest of the path around it.
struct PlayerTypeRow {
    PlayerType type;
    const char* type_key;
    Source source;
};
const PlayerTypeRow kPlayerTypes[] = {
    {PlayerType::AudioCD, "AudioCD", Source::DetectorDefault},
    {PlayerType::MixedModeCD, "MixedModeCD", Source::ShellPlayCommand},
    {PlayerType::VideoCD, "VideoCD", Source::ShellPlayCommand},
    {PlayerType::VMCD, "VMCD", Source::ShellPlayCommand},
    {PlayerType::CDI, "CDI", Source::ShellPlayCommand},
    {PlayerType::CDExtra, "CDExtra", Source::DetectorDefault},
    {PlayerType::PregapCD, "PregapCD", Source::DetectorDefault},
};

constexpr size_t kMaxCommand = 255;  // the text of a 256-byte buffer
constexpr size_t kMaxSectionText = 256;
constexpr int kChoiceDialog = 111;
constexpr int ID_CHOOSE_PROGRAM = 1213;
constexpr int ID_CHOOSE_PLAY = 1214;
constexpr int IDHELP = 9;
constexpr uint32_t kChoiceHelpContext = 16;

// The service's disc type codes.
constexpr uint16_t kDataDisc = 0, kAudioCd = 4, kMixedModeCd = 5, kCdExtra = 6, kPregapCd = 7, kCdi = 8,
                   kVideoCd = 9, kVmcd = 12;

// Gives nothing for a missing value or one that is not text, but an existing empty text comes back
// as an empty string, so callers must tell the two apart. Longer text is cut to 255 characters.
std::optional<std::string> read_text(HKEY root, const std::string& key, const char* name) {
    auto value = read_registry_value(sys().registry(), root, key, name);
    if (!value || (value->type != REG_SZ && value->type != REG_EXPAND_SZ)) return std::nullopt;
    std::string text = reg_sz_text(value->data);
    if (text.size() > kMaxCommand) text.resize(kMaxCommand);
    return text;
}

// The type's player command; nothing when it is not configured.
std::optional<std::string> player_command(PlayerType type) {
    for (const PlayerTypeRow& row : kPlayerTypes) {
        if (row.type != type) continue;
        // AudioCD, for example, is looked up for the current user under the detector key, in
        // AudioCD\\Default, value Path. VideoCD is looked up among the classes, in
        // VideoCD\\shell\\play\\command.
        std::optional<std::string> command =
            row.source == Source::DetectorDefault
                ? read_text(HKEY_CURRENT_USER, std::string(kDetectorKey) + "\\" + row.type_key + "\\Default",
                            "Path")
                : read_text(HKEY_CLASSES_ROOT, std::string(row.type_key) + "\\shell\\play\\command", "");
        // An empty command counts as not configured, so callers need only one test and never start
        // an empty line.
        if (command && command->empty()) return std::nullopt;
        return command;
    }
    return std::nullopt;
}

std::string root_of(char letter) {
    return std::string(1, letter) + ":\\";
}

// Silent when no player is configured, unlike PlayType(), which shows a message.
void start_player(PlayerType type, char letter) {
    if (auto command = player_command(type)) start_program(substitute_drive(*command, letter));
}

std::optional<std::string> autorun_command(char letter) {
    char section[kMaxSectionText] = {};
    const uint32_t n = sys().ini().get_section("AutoRun", section, sizeof section,
                                               root_of(letter) + "autorun.inf", root_of(letter));
    // The view is built with the returned length, so it can hold several NUL-separated entries;
    // autorun_command_of() separates them.
    return autorun_command_of(std::string_view(section, n));
}

// A mixed-mode or CD Extra disc's own program: its autorun entry, else an install or setup program in its
// root ("install.exe" first).
void run_disc_program(char letter) {
    Processes& processes = sys().processes();
    // Comes first because the autorun command may be a relative name, and the search for the two
    // programs below looks in the current directory.
    processes.set_current_directory(root_of(letter));
    if (auto command = autorun_command(letter)) {
        start_program(*command);
        return;
    }
    for (const char* program : {"install.exe", "setup.exe"}) {
        if (file_exists(sys().files(), program, processes.get_current_directory())) {
            start_program(program);
            return;
        }
    }
}

void play_disc(PlayerType type, char letter) {
    if (type == PlayerType::MixedModeCD) sys().processes().set_current_directory(root_of(letter));
    start_player(type, letter);
}

enum class Choice { None, Program, Play };

// Shows the choice dialog and maps the button that closed it. Cancel, or any other result, becomes
// None, on which by_option() does nothing.
Choice ask_program_or_play() {
    DetectorState& s = state();
    const intptr_t result = sys().dialogs().dialog_box_param(
        s.resources, kChoiceDialog, 0,
        [](Hwnd dialog, uint32_t message, Wparam wparam, Lparam) -> intptr_t {
            // The procedure captures nothing, so it gets the caption through state() and not
            // through s.
            if (message == WM_INITDIALOG) {
                sys().windows().set_window_text(dialog, state().texts.caption);
                return 1;
            }
            if (message != WM_COMMAND) return 0;
            // For WM_COMMAND the low word holds the control's identifier; the high word is a
            // notification code and is masked off.
            switch (wparam & 0xFFFF) {
                case ID_CHOOSE_PROGRAM:
                case ID_CHOOSE_PLAY:
                case IDCANCEL:
                    sys().dialogs().end_dialog(dialog, static_cast<intptr_t>(wparam & 0xFFFF));
                    return 1;
                // Help leaves the dialog open, so the choice is still to be made. Without a stored
                // AppPath no help appears, but the message still counts as handled.
                case IDHELP: {
                    auto app_path = read_text(HKEY_CURRENT_USER, kSuiteKey, "AppPath");
                    if (app_path)
                        sys().shell().win_help(dialog, *app_path + "\\mmdeck.hlp", HELP_CONTEXT,
                                               kChoiceHelpContext);
                    return 1;
                }
                default:
                    return 0;
            }
        },
        0);
    if (result == ID_CHOOSE_PROGRAM) return Choice::Program;
    if (result == ID_CHOOSE_PLAY) return Choice::Play;
    return Choice::None;
}

// "Mixed Mode Disc" and "CD Extra": 0 run the disc's program, 1 play, 2 ask; a missing value does nothing.
void by_option(const char* option, PlayerType type, char letter) {
    auto value = read_registry_value(sys().registry(), HKEY_CURRENT_USER, kDetectorKey, option);
    if (!value || value->data.empty()) return;
    Choice choice = Choice::None;
    // Only the first byte decides. A little-endian DWORD of 2 starts with the byte 2, so it reads
    // the same as a one-byte binary value. Bytes above 2 leave the choice at None.
    switch (value->data[0]) {
        case 0:
            choice = Choice::Program;
            break;
        case 1:
            choice = Choice::Play;
            break;
        case 2:
            choice = ask_program_or_play();
            break;
        default:
            break;
    }
    if (choice == Choice::Program) run_disc_program(letter);
    if (choice == Choice::Play) play_disc(type, letter);
}

void data_disc(char letter) {
    sys().processes().set_current_directory(root_of(letter));
    if (auto command = autorun_command(letter)) {
        start_program(*command);
        return;
    }
    // Without an autorun command the disc is opened in Explorer: letter D gives "explorer.exe D:".
    // The explicit std::string makes + append the letter; on a bare literal it would be pointer
    // arithmetic.
    start_program(std::string("explorer.exe ") + letter + ":");
}

struct DiscRow {
    uint16_t disc_type;
    void (*action)(char letter);
};
// A disc type without a row is ignored.
const DiscRow kDiscs[] = {
    {kDataDisc, data_disc},
    {kAudioCd, [](char l) { start_player(PlayerType::AudioCD, l); }},
    {kMixedModeCd, [](char l) { by_option("Mixed Mode Disc", PlayerType::MixedModeCD, l); }},
    {kCdExtra, [](char l) { by_option("CD Extra", PlayerType::CDExtra, l); }},
    {kPregapCd, [](char l) { start_player(PlayerType::PregapCD, l); }},
    {kCdi, [](char l) { start_player(PlayerType::CDI, l); }},
    {kVideoCd, [](char l) { start_player(PlayerType::VideoCD, l); }},
    {kVmcd, [](char l) { start_player(PlayerType::VMCD, l); }},
};

}  // namespace

// Everything from the first percent sign on is replaced by the drive, including any text after it:
// "player.exe /play %1 /x" with E gives "player.exe /play E:". The search starts at the second
// character, and a command without a percent sign is returned unchanged.
std::string substitute_drive(std::string_view command, char letter) {
    const size_t at = command.size() > 1 ? command.find('%', 1) : std::string_view::npos;
    if (at == std::string_view::npos) return std::string(command);
    return std::string(command.substr(0, at)) + letter + ':';
}

// Takes the value of the first NUL-ended entry: "open= setup.exe", followed by NUL and further
// entries, gives "setup.exe". Text without a NUL is used whole. No equals sign, or only blanks
// after it, gives nothing.
std::optional<std::string> autorun_command_of(std::string_view section_text) {
    const std::string_view entry = section_text.substr(0, section_text.find('\0'));
    const size_t equals = entry.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    std::string_view command = entry.substr(equals + 1);
    while (!command.empty() && (command.front() == ' ' || command.front() == '\t')) command.remove_prefix(1);
    if (command.empty()) return std::nullopt;  // nothing to start
    return std::string(command);
}

void AutoplayDisc(uint16_t disc_type, uint16_t drive) {
    // Drives count from 0 for A, so 3 is D and 25 is Z; larger numbers have no letter.
    if (drive >= 26) return;  // no drive
    const char letter = static_cast<char>('A' + drive);
    for (const DiscRow& row : kDiscs)
        if (row.disc_type == disc_type) row.action(letter);
}

// Only a missing command is reported to the user. If the service function is absent, fails or
// names no drive, it returns quietly.
void PlayType(PlayerType type) {
    DetectorState& s = state();
    auto command = player_command(type);
    if (!command) {
        show_message(0, s.texts.no_player, MB_OK | MB_ICONWARNING);
        return;
    }
    char current[260] = {}, letters[260] = {};
    if (!s.service.get_cap || s.service.get_cap(s.hook, rclk::CAP_DRIVE, current, letters) != rclk::RCLK_OK ||
        current[0] == '\0')
        return;
    // Only the first character of the drive text is used, as the letter.
    start_program(substitute_drive(*command, current[0]));
}

}  // namespace orvix::detector
