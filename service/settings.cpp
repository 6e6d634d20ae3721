// Settings and button map: the six registry settings, the button file, the drive blocks, IR matching.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/system.h"
#include "platform/storage/ini_file.h"
#include "platform/storage/registry.h"
#include "service/service.h"

namespace orvix::rclk {

namespace {

// The buttons whose codes go into the StandardMode block, in block order.
constexpr uint16_t kBlockButtons[9] = {EV_PLAY,          EV_NEXT_TRACK,     EV_PREV_TRACK,
                                       EV_SKIP_FORWARDS, EV_SKIP_BACKWARDS, EV_VOLUME_UP,
                                       EV_VOLUME_DOWN,   EV_STOP,           EV_PAUSE};

// load_settings compares exactly seven inquiry bytes with the product string, so a new row needs a
// seven-character product.
struct DefaultButtonFile {
    const char* product;  // inquiry bytes 16..22
    const char* file;
};
constexpr DefaultButtonFile kDefaultButtonFiles[] = {{"KX3310B", "vt12x.rcb"}, {"KX3710B", "vt16x.rcb"}};
// Applies when the drive answers the inquiry but no row matches; if the inquiry fails, buttonFile
// keeps the path it already has.
constexpr const char* kOtherProductsButtonFile = "vt16x.rcb";

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Two digits a byte, most significant first; a pair that is not two digits is 0; bytes past the text are 0.
void read_hex(const std::string& text, uint8_t* out, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const size_t at = 2 * i;
        // A position past the end counts as a bad digit, so a lone last digit is dropped: "1A2"
        // read into two bytes gives 0x1A, 0.
        const int hi = at < text.size() ? hex_digit(text[at]) : -1;
        const int lo = at + 1 < text.size() ? hex_digit(text[at + 1]) : -1;
        out[i] = hi >= 0 && lo >= 0 ? static_cast<uint8_t>(hi << 4 | lo) : 0;
    }
}

// A missing key yields the text "Unknown". It holds no pair of hex digits, so read_hex turns it
// into zero bytes, which for a button means unassigned.
std::string read_key(const char* section, const char* key, size_t length) {
    std::string buffer(length + 1, '\0');
    const uint32_t n = sys().ini().get_string(std::string_view(section), std::string_view(key), "Unknown",
                                              buffer.data(), static_cast<uint32_t>(buffer.size()),
                                              shared().buttonFile, sys().processes().get_current_directory());
    buffer.resize(n);
    return buffer;
}

struct Setting {
    const char* name;
    uint32_t type;
};
// The row order is a contract: load_settings and save_settings index their value and text arrays
// with the same 0 to 5, so moving or adding a row means changing those arrays too.
constexpr Setting kSettings[] = {
    {"CurrentDriveLetterAssignment", REG_DWORD},
    {"AppPath", REG_SZ},
    {"WavePath", REG_SZ},
    {"MouseInterval", REG_DWORD},
    {"CurrentIdleTimeMultiplier", REG_DWORD},
    {"IntelligentVoice", REG_DWORD},
};

// Reads one setting into `dword` or `text`; false when it must take its default.
bool read_setting(Registry& reg, HKEY key, const Setting& setting, uint32_t* dword, char* text) {
    uint32_t type = 0;
    if (setting.type == REG_DWORD) {
        uint32_t size = sizeof *dword;
        return reg.query_value(key, setting.name, &type, dword, &size) == ERROR_SUCCESS && type == REG_DWORD;
    }
    char buffer[260] = {};
    // Holding back one byte keeps the last zero of the buffer in place, so the text is terminated
    // even if the stored value is not.
    uint32_t size = sizeof buffer - 1;
    if (reg.query_value(key, setting.name, &type, buffer, &size) != ERROR_SUCCESS || type != REG_SZ)
        return false;
    copy_text(text, 260, buffer);
    return true;
}

// "C:\ORVIX" -> drive "C:", folder "\ORVIX\".
void split_directory(const std::string& dir, std::string* drive, std::string* folder) {
    size_t at = 0;
    *drive = dir.size() >= 2 && dir[1] == ':' ? dir.substr(0, 2) : std::string();
    at = drive->size();
    *folder = dir.substr(at);
    // The empty test must come first, as back() needs a character; an empty directory gives the
    // folder "\".
    if (folder->empty() || folder->back() != '\\') *folder += '\\';
}

}  // namespace

// Completes buttonFile from buttonDirectory, which must be set first. With "C:\ORVIX", "my.txt"
// becomes "C:\ORVIX\my.rcb" and "sub\my" becomes "C:\ORVIX\sub\my.rcb".
void normalise_button_file_path() {
    SharedBlock& s = shared();
    const std::string path = s.buttonFile;
    // Split into drive, folder, name and extension.
    std::string drive = path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : std::string();
    std::string rest = path.substr(drive.size());
    const size_t slash = rest.find_last_of('\\');
    std::string folder = slash == std::string::npos ? std::string() : rest.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? rest : rest.substr(slash + 1);
    // Searched in the file name alone, so a dot in a folder name is not taken for an extension;
    // "a.b.rcb" keeps the name "a.b".
    const size_t dot = file.find_last_of('.');
    std::string name = dot == std::string::npos ? file : file.substr(0, dot);
    std::string extension = dot == std::string::npos ? std::string() : file.substr(dot);
    std::string dir_drive, dir_folder;
    split_directory(s.buttonDirectory, &dir_drive, &dir_folder);
    if (drive.empty()) drive = dir_drive;
    if (folder.empty() || folder.front() != '\\') folder = dir_folder + folder;
    if (extension != ".rcb") extension = ".rcb";
    copy_text(s.buttonFile, sizeof s.buttonFile, drive + folder + name + extension);
}

// The steps depend on each other: the folders give the button file path, the drive's model may
// replace it, the file fills the button map, and the map completes the drive blocks that are sent
// last.
void load_settings(bool program) {
    SharedBlock& s = shared();
    Registry& reg = sys().registry();
    // 1. The six settings, each with its default when missing or of another type.
    HKEY raw = 0;
    const bool opened =
        reg.create_key(HKEY_CURRENT_USER, kSuiteKey, KEY_ALL_ACCESS, &raw, nullptr) == ERROR_SUCCESS;
    RegKey key(reg, opened ? raw : 0);
    // Defaults by row of kSettings: no drive letter, mouse interval 5, idle multiplier 12, voice
    // on. The two text rows are not used here.
    uint32_t values[6] = {0, 0, 0, 5, 12, 1};
    char app_path[260] = {}, wave_path[260] = {};
    char* texts[6] = {nullptr, app_path, wave_path, nullptr, nullptr, nullptr};
    for (size_t i = 0; i < 6; ++i) {
        uint32_t dword = 0;
        // The default is replaced only on success, so a key that did not open leaves all six
        // defaults standing.
        if (opened && read_setting(reg, raw, kSettings[i], &dword, texts[i])) values[i] = dword;
    }
    local().driveLetterSetting = values[0];
    s.mouseInterval = values[3];
    s.idleTimeMultiplier = values[4];
    s.state.voice = static_cast<uint16_t>(values[5]);
    // 2. The folders.
    copy_text(s.appPath, sizeof s.appPath, app_path[0] ? app_path : s.startDirectory);
    // Filled only when empty, so a directory that is already set survives another load.
    if (!s.buttonDirectory[0]) copy_text(s.buttonDirectory, sizeof s.buttonDirectory, s.startDirectory);
    normalise_button_file_path();
    copy_text(s.wavePath, sizeof s.wavePath,
              wave_path[0] ? std::string(wave_path) : std::string(s.appPath) + "\\wave");
    // 3. The current drive.
    const char wanted = static_cast<char>(local().driveLetterSetting);
    // The setting holds a character code, such as 68 for 'D'. An unset or unsupported letter falls
    // back to the first supported one; if that is zero too, the current drive stays as it was.
    const char letter =
        local().driveLetterSetting != 0 && is_supported_letter(wanted) ? wanted : s.supportedLetters[0];
    if (letter) {
        s.state.drive = static_cast<uint16_t>(letter - 'A');
        copy_text(s.currentDrive, sizeof s.currentDrive, std::string(1, letter) + ":");
    }
    // 4. The button file of the drive's model.
    uint8_t data[36];
    // The drive test must come first, because current_entry() falls back to entry 0 when there is
    // no current drive.
    if (has_current_drive() && inquiry(current_entry(), data) == DRV_INQUIRY_OK) {
        const char* file = kOtherProductsButtonFile;
        for (const auto& d : kDefaultButtonFiles)
            if (std::memcmp(data + 16, d.product, 7) == 0) file = d.file;
        copy_text(s.buttonFile, sizeof s.buttonFile, std::string(s.buttonDirectory) + "\\" + file);
    }
    // 5. The button file.
    ControlBlock& c = s.control;
    // Each length is one less than its field, which leaves room for the terminator.
    copy_text(c.make, sizeof c.make, read_key("Control", "Make", 10));
    copy_text(c.model, sizeof c.model, read_key("Control", "Model", 15));
    copy_text(c.description, sizeof c.description, read_key("Control", "Description", 40));
    // Two digits a byte: 56 digits fill the 28 bytes here, 92 fill the 46 below.
    read_hex(read_key("Control", "StandardMode", 56), c.standardMode, sizeof c.standardMode);
    read_hex(read_key("Control", "RemoteMode", 92), c.remoteMode, sizeof c.remoteMode);
    for (size_t i = 0; i < kButtonCount; ++i) {
        uint8_t bytes[8];
        // Sixteen digits are the mode mask, the code length and six code bytes: "0103A1B2C3000000"
        // gives mask 1, length 3 and code A1 B2 C3 00 00 00.
        read_hex(read_key("Mapping", event_name(static_cast<uint16_t>(kFirstButton + i)), 16), bytes,
                 sizeof bytes);
        ButtonRecord& b = s.buttons[i];
        std::memset(&b, 0, sizeof b);
        b.modeMask = bytes[0];
        b.codeLength = bytes[1];
        std::memcpy(b.code, bytes + 2, 6);
    }
    // 6. The drive blocks.
    const ButtonRecord& play = s.buttons[EV_PLAY - kFirstButton];
    // Bytes 5 to 8 come from the Play code, overwriting what the file's StandardMode had there, so
    // the button map must be loaded before this.
    std::memcpy(c.standardMode + 5, play.code + 2, 4);
    for (size_t i = 0; i < 9; ++i) {
        const ButtonRecord& b = s.buttons[kBlockButtons[i] - kFirstButton];
        // Each button takes two bytes with its second code byte first: Play fills 9 and 10, Pause
        // 25 and 26. Byte 27 keeps the file's value.
        c.standardMode[9 + 2 * i] = b.code[1];
        c.standardMode[10 + 2 * i] = b.code[0];
    }
    // The first ten bytes of each page buffer are the 8-byte mode header plus page code and
    // length, which the write functions in the transport set.
    std::memcpy(s.setupPage + 10, c.standardMode, sizeof c.standardMode);
    std::memcpy(s.codePage + 10, c.remoteMode, sizeof c.remoteMode);
    // 7. Programming the drive.
    if (program) program_current_drive();
}

void program_current_drive() {
    if (has_current_drive()) program_drive(current_entry(), true, shared().state.specialMode != 0, 3);
}

// The process's own letter setting is updated even if the registry key cannot be opened. An empty
// currentDrive stores 0, which load_settings takes as no choice.
void save_settings() {
    SharedBlock& s = shared();
    Registry& reg = sys().registry();
    local().driveLetterSetting = static_cast<uint8_t>(s.currentDrive[0]);
    HKEY raw = 0;
    if (reg.create_key(HKEY_CURRENT_USER, kSuiteKey, KEY_ALL_ACCESS, &raw, nullptr) != ERROR_SUCCESS) return;
    RegKey key(reg, raw);
    const uint32_t dwords[6] = {
        local().driveLetterSetting, 0, 0, s.mouseInterval, s.idleTimeMultiplier, s.state.voice};
    const char* texts[6] = {nullptr, s.appPath, s.wavePath, nullptr, nullptr, nullptr};
    for (size_t i = 0; i < 6; ++i) {
        if (kSettings[i].type == REG_DWORD) {
            reg.set_value(raw, kSettings[i].name, REG_DWORD, &dwords[i], sizeof dwords[i]);
        } else {
            reg.set_value(raw, kSettings[i].name, REG_SZ, texts[i],
                          static_cast<uint32_t>(std::strlen(texts[i]) + 1));
        }
    }
}

// Returns the event number of the first matching button, so an earlier short code hides a later,
// longer one that begins with the same bytes.
uint16_t match_ir_code(const uint8_t code[6], uint8_t mode_bit) {
    const SharedBlock& s = shared();
    for (size_t i = 0; i < kButtonCount; ++i) {
        const ButtonRecord& b = s.buttons[i];
        // Without the length test an unassigned button would match everything, since comparing
        // zero bytes counts as equal.
        if (b.codeLength == 0 || !(b.modeMask & mode_bit)) continue;
        // A report carries six code bytes; a longer stated length is compared over those six only.
        const size_t n = std::min<size_t>(b.codeLength, 6);
        if (std::memcmp(b.code, code, n) == 0) return static_cast<uint16_t>(kFirstButton + i);
    }
    return 0xFFFF;
}

}  // namespace orvix::rclk
