/*
 * Sets up the emulated PC's folders, placeholder programs, media settings and registry values from
 * fixed tables. The steps run from folders to files to settings to registry, because the files
 * need their folders first. The registry table is built in memory, then written as one batch, with
 * each row's kind choosing how its data is encoded. The first failure ends the work with a
 * readable message and leaves the folders, files and settings already made in place. A further run
 * passes over folders and files that exist, but writes the settings and registry values again.
 */
#include "platform/storage/installation.h"

#include "platform/storage/ini_file.h"

namespace orvix {

namespace {

// ---- Folders and files ----------------------------------------------------------------------------------

const char* const kFolders[] = {
    "C:\\ORVIX",
    "C:\\ORVIX\\WAVE",
    "C:\\WINDOWS",
    "C:\\Program Files",
    "C:\\Program Files\\Netscape",
    "C:\\Program Files\\Netscape\\Navigator",
    "C:\\Program Files\\Netscape\\Navigator\\Program",
    "C:\\Program Files\\Internet Explorer",
};

// Empty stand-ins, so that existence checks and starts by path find the programs.
const char* const kProgramFiles[] = {
    "C:\\ORVIX\\ORVIXHLP.EXE",
    "C:\\ORVIX\\DETECTOR.EXE",
    "C:\\ORVIX\\MDECK.EXE",
    "C:\\ORVIX\\WEBNAV.EXE",
    "C:\\ORVIX\\REGBAK.EXE",
    "C:\\ORVIX\\RCLKMON.EXE",
    "C:\\WINDOWS\\REGEDIT.EXE",
    "C:\\WINDOWS\\EXPLORER.EXE",
    "C:\\Program Files\\Netscape\\Navigator\\Program\\netscape.exe",
    "C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE",
    "C:\\WINDOWS\\cdplayer.ini",  // the system's CD player shares its album file with the deck
};

struct IniEntry {
    const char* file;
    const char* section;
    const char* key;
    const char* value;
};

// The media devices the deck opens; the MPEG entries pick the software MPEG device.
const IniEntry kIniEntries[] = {
    {"system.ini", "mci", "cdaudio", "mcicda.drv"},    {"system.ini", "mci", "waveaudio", "mciwave.drv"},
    {"system.ini", "mci", "sequencer", "mciseq.drv"},  {"system.ini", "mci", "avivideo", "mciavi.drv"},
    {"system.ini", "mci", "MPEGVideo", "softpeg.drv"}, {"system.ini", "mci", "MPEGVideoCD", "softpeg.drv"},
};

// ---- Registry ---------------------------------------------------------------------------------------------

enum class Kind { Text, Dword, Byte, BinaryDword };

// One registry value waiting to be written. Text rows use the text field and leave number at 0;
// the other kinds use number and leave text empty. The name is a bare pointer, so it must outlive
// the table, as string literals do.
struct RegEntry {
    HKEY root;
    std::string key;
    const char* name;
    Kind kind;
    std::string text;
    uint32_t number;
};

RegEntry sz(HKEY root, std::string key, const char* name, std::string text) {
    return {root, std::move(key), name, Kind::Text, std::move(text), 0};
}
// Stored as a single byte of binary data, so a value must lie in 0 to 255; higher bits would be
// lost when it is written.
RegEntry byte(HKEY root, std::string key, const char* name, uint32_t value) {
    return {root, std::move(key), name, Kind::Byte, {}, value};
}
RegEntry dword(HKEY root, std::string key, const char* name, uint32_t value) {
    return {root, std::move(key), name, Kind::Dword, {}, value};
}
// Four bytes, little-endian, stored as binary data (the control panel's switches).
RegEntry binary_dword(HKEY root, std::string key, const char* name, uint32_t value) {
    return {root, std::move(key), name, Kind::BinaryDword, {}, value};
}

// These strings are built from one another at program start, in the order written, so each must
// stay below the ones it uses.
const std::string kSuite = kSuiteRegistryKey;
const std::string kDetector = kSuite + "\\Detector";
const std::string kLaunch = kDetector + "\\Launch";
const std::string kBrowser = kSuite + "\\appBrowser";
const std::string kDeck = "C:\\ORVIX\\MDECK.EXE";
const char* const kDeckName = "oRVIX Multimedia Deck";

// The disc kinds the control panel knows, with the deck's switch for each.
struct PlayerType {
    // Serves twice: as a subkey under the control panel's key and as a class name under
    // HKEY_CLASSES_ROOT.
    const char* type_key;
    // Appended to the deck's path as it stands, hence the leading blank: AudioCD gives
    // "C:\ORVIX\MDECK.EXE /play /cda %1". The shell puts the path in place of %1.
    const char* deck_switch;
    bool backed_up_open_verb;  // the installer also points the shell's open verb at the deck
};
const PlayerType kPlayerTypes[] = {
    {"AudioCD", " /play /cda %1", true},   {"MixedModeCD", " /play /mix %1", true},
    {"VideoCD", " /play /dat %1", true},   {"VMCD", " /play /vmcd %1", true},
    {"CDI", " /play /cdi %1", true},       {"CDExtra", " /play /cde %1", false},
    {"PregapCD", " /play /pre %1", false},
};

// Media file classes the deck plays with its single-file switch (six characters, then the path).
struct FileClass {
    const char* class_key;
    // An unused slot is null and gets skipped when the table is built; a class with a third
    // extension needs a larger array.
    const char* extensions[2];
};
const FileClass kFileClasses[] = {
    {"AVIFile", {".avi", nullptr}}, {"cdafile", {".cda", nullptr}},  {"datfile", {".dat", nullptr}},
    {"midfile", {".mid", ".rmi"}},  {"SoundRec", {".wav", nullptr}},
};
const char* const kDeckFileSwitch = " -play %1";

// An entry's place in the array becomes its key name, App0 for the first and App3 for the fourth,
// so inserting or moving one renumbers those behind it.
struct LaunchEntry {
    const char* description;
    const char* command_line;
    const char* parameters;
};
// Entry 0 labels the line that opens the drive page.
const LaunchEntry kLaunchEntries[] = {
    {"CD Drives", "", ""},
    {"Multimedia Deck", "C:\\ORVIX\\MDECK.EXE", ""},
    {"Web Navigator", "C:\\ORVIX\\WEBNAV.EXE", ""},
    {"Explorer", "C:\\WINDOWS\\EXPLORER.EXE", ""},
};

struct BrowserEntry {
    // Names the browser's subkey and appears again in the typeUsed list, which is written by hand
    // in registry_table; the two must be changed together.
    const char* token;
    const char* method;
    const char* server;
    const char* server_path;
    const char* app_name;
};
const BrowserEntry kBrowsers[] = {
    {"01", "3", "NETSCAPE", "C:\\Program Files\\Netscape\\Navigator\\Program\\netscape.exe",
     "Netscape Navigator"},
    {"02", "2", "IEXPLORE", "C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE", "Internet Explorer"},
};

// Lays out the rows in the order they will be written. Nothing touches the registry here, so a new
// setting is just one more row, provided the helper that makes it matches the data type its reader
// expects.
std::vector<RegEntry> registry_table() {
    std::vector<RegEntry> t;
    // The control panel starts with the PC, as every program of the Run key does.
    t.push_back(sz(HKEY_LOCAL_MACHINE, kRunKey, "Detector", "C:\\ORVIX\\DETECTOR.EXE"));
    t.push_back(sz(HKEY_CURRENT_USER, kSuite, "AppPath", "C:\\ORVIX"));
    t.push_back(sz(HKEY_CURRENT_USER, kSuite, "WavePath", "C:\\ORVIX\\WAVE"));
    t.push_back(byte(HKEY_CURRENT_USER, kDetector, "Mixed Mode Disc", 1));
    t.push_back(byte(HKEY_CURRENT_USER, kDetector, "CD Extra", 1));
    t.push_back(byte(HKEY_CURRENT_USER, kDetector, "PlayOnExit", 0));
    // The status window shows, in the screen's lower right corner above the task bar.
    t.push_back(binary_dword(HKEY_CURRENT_USER, kDetector, "Statusbar", 0));
    t.push_back(dword(HKEY_CURRENT_USER, kDetector, "StatusX", 904));
    t.push_back(dword(HKEY_CURRENT_USER, kDetector, "StatusY", 690));
    // Each disc kind gets the same command in the control panel's own settings and in the shell's
    // play verb, built once so that they cannot differ.
    for (const auto& p : kPlayerTypes) {
        std::string command = kDeck + p.deck_switch;
        t.push_back(sz(HKEY_CURRENT_USER, kDetector + "\\" + p.type_key + "\\Default", "Name", kDeckName));
        t.push_back(sz(HKEY_CURRENT_USER, kDetector + "\\" + p.type_key + "\\Default", "Path", command));
        t.push_back(sz(HKEY_CLASSES_ROOT, std::string(p.type_key) + "\\shell\\play\\command", "", command));
        // CDExtra and PregapCD are the kinds without this row, so their open verb is left as it
        // was.
        if (p.backed_up_open_verb) {
            t.push_back(
                sz(HKEY_CLASSES_ROOT, std::string(p.type_key) + "\\shell\\open\\command", "", command));
        }
    }
    for (const auto& f : kFileClasses) {
        std::string command = kDeck + kDeckFileSwitch;
        t.push_back(sz(HKEY_CLASSES_ROOT, std::string(f.class_key) + "\\shell\\play\\command", "", command));
        t.push_back(sz(HKEY_CLASSES_ROOT, std::string(f.class_key) + "\\shell\\open\\command", "", command));
        for (const char* ext : f.extensions) {
            // Points the extension at its class, where the verbs above are found: both ".mid" and
            // ".rmi" lead to "midfile".
            if (ext) t.push_back(sz(HKEY_CLASSES_ROOT, ext, "", f.class_key));
        }
    }
    for (size_t i = 0; i < std::size(kLaunchEntries); ++i) {
        std::string key = kLaunch + "\\App" + std::to_string(i);
        t.push_back(sz(HKEY_CURRENT_USER, key, "Description", kLaunchEntries[i].description));
        t.push_back(sz(HKEY_CURRENT_USER, key, "Command line", kLaunchEntries[i].command_line));
        t.push_back(sz(HKEY_CURRENT_USER, key, "Parameters", kLaunchEntries[i].parameters));
    }
    t.push_back(sz(HKEY_CURRENT_USER, kBrowser, "typeUsed", "01,02,00"));
    t.push_back(sz(HKEY_CURRENT_USER, kBrowser, "NTimeout", "5000"));
    t.push_back(sz(HKEY_CURRENT_USER, kBrowser, "NumericNavigation", "1"));
    t.push_back(sz(HKEY_CURRENT_USER, kBrowser, "ExitXBrowser", "1"));
    for (const auto& b : kBrowsers) {
        std::string key = kBrowser + "\\" + b.token;
        t.push_back(sz(HKEY_CURRENT_USER, key, "method", b.method));
        t.push_back(sz(HKEY_CURRENT_USER, key, "server", b.server));
        t.push_back(sz(HKEY_CURRENT_USER, key, "serverPath", b.server_path));
        t.push_back(sz(HKEY_CURRENT_USER, key, "AppName", b.app_name));
        t.push_back(sz(HKEY_CURRENT_USER, key, "Lang", "0"));
    }
    return t;
}

}  // namespace

// Brings a machine to its installed state and can be run on one that is partly or fully set up.
// The return value is empty on success, otherwise a message naming the folder or file that failed,
// or the error number for the registry.
Result<void, std::string> install_suite(Registry& registry, FileSystem& files) {
    for (const char* folder : kFolders) {
        // The table lists parents before their children, so each folder's parent is there when its
        // turn comes. One that already exists counts as done.
        WinError rc = files.create_directory(folder, "C:\\");
        if (rc != ERROR_SUCCESS && rc != ERROR_ALREADY_EXISTS) {
            return unexpected("cannot create " + std::string(folder) + " (error " + std::to_string(rc) + ")");
        }
    }
    for (const char* file : kProgramFiles) {
        // An existing file is left alone, since writing would empty it; this keeps the albums in
        // cdplayer.ini through a second run.
        if (file_exists(files, file, "C:\\")) continue;
        if (WinError rc = write_file(files, file, "C:\\", ""); rc != ERROR_SUCCESS) {
            return unexpected("cannot create " + std::string(file) + " (error " + std::to_string(rc) + ")");
        }
    }
    IniFiles ini(files, kWindowsFolder);
    for (const auto& e : kIniEntries) {
        // The bare file name lands in the Windows folder. Each call reads and rewrites the whole
        // file, keeping its other lines, and replaces an entry that is already there.
        if (!ini.write_string(e.section, e.key, e.value, e.file)) {
            return unexpected("cannot write " + std::string(e.file));
        }
    }
    registry.begin_batch();
    WinError rc = ERROR_SUCCESS;
    for (const auto& e : registry_table()) {
        std::vector<uint8_t> data;
        uint32_t type = REG_SZ;
        switch (e.kind) {
            case Kind::Text:
                data = reg_sz_data(e.text);
                break;
            case Kind::Dword:
                type = REG_DWORD;
                data = reg_dword_data(e.number);
                break;
            case Kind::Byte:
                type = REG_BINARY;
                data = {static_cast<uint8_t>(e.number)};
                break;
            case Kind::BinaryDword:
                // The same four bytes as a Dword row but under the binary type, for values whose
                // reader looks for binary data.
                type = REG_BINARY;
                data = reg_dword_data(e.number);
                break;
        }
        rc = write_registry_value(registry, e.root, e.key, e.name, type, data);
        // Leaves the loop instead of returning, so that the batch begun above is ended on this
        // path too.
        if (rc != ERROR_SUCCESS) break;
    }
    WinError ended = registry.end_batch();
    if (rc != ERROR_SUCCESS || ended != ERROR_SUCCESS) {
        // Both results matter, as the rows may all be accepted and the batch still fail at its
        // end. A row's own error is reported first because it came first; success is 0, so the
        // choice falls to the batch's error only when no row failed.
        return unexpected("cannot write the registry (error " + std::to_string(rc ? rc : ended) + ")");
    }
    return {};
}

}  // namespace orvix
