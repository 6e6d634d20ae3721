#include "service/voice_table.h"

#include <array>
#include <cassert>
#include <iterator>
#include <string>

namespace orvix::rclk {

namespace {

// Number words; the compounds are written together ("TwentyOne") and the forties keep the "Fourty" spelling.
constexpr std::array<std::string_view, 19> kUnitWords = {
    "One",     "Two",     "Three",     "Four",     "Five",    "Six",      "Seven",
    "Eight",   "Nine",    "Ten",       "Eleven",   "Twelve",  "Thirteen", "Fourteen",
    "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
constexpr std::array<std::string_view, 8> kTensWords = {"Twenty", "Thirty",  "Fourty", "Fifty",
                                                        "Sixty",  "Seventy", "Eighty", "Ninety"};

constexpr int kNumberVoices = 99;  // "One" .. "NinetyNine"
constexpr int kFirstNamedVoice = 117;

// The prompts after the numbers, 117 .. 175.
constexpr VoiceEntry kNamedVoices[] = {
    {"MouseModeOn", "mouseon.wav"},
    {"MouseModeOff", "mouseoff.wav"},
    {"ShiftLock", "shifton.wav"},
    {"ShiftUnLock", "shiftoff.wav"},
    {"SpecialMode", "specmode.wav"},
    {"NormalMode", "normal.wav"},
    {"Mute", "mute.wav"},
    {"ContinousModeOn", kNoVoiceFile},
    {"ContinousModeOff", kNoVoiceFile},
    {"TrayIn", "trayin.wav"},
    {"TrayOut", "trayout.wav"},
    {"Welcome", "welcome.wav"},
    {"GoodBye", "goodbye.wav"},
    {"Voice cant recognize CD", kNoVoiceFile},
    {"Voice cant read CD", kNoVoiceFile},
    {"Voice Insert Disk", kNoVoiceFile},
    {"ApplicationMenu", "appmenu.wav"},
    {"LaunchingOrvixMenu", kNoVoiceFile},
    {"Launching Orvix Web", "orvixweb.wav"},
    {"OrvixWeb", "orvix_we.wav"},
    {"Orvix Web", kNoVoiceFile},
    {"PreviousLink", "prelink.wav"},
    {"NextLink", "nextlink.wav"},
    {"Pagedown", "pagedown.wav"},
    {"Pageup", "pageup.wav"},
    {"Print", "print.wav"},
    {"Reloading", "reload.wav"},
    {"SaveFile", "savefile.wav"},
    {"LeftClick", "leftclk.wav"},
    {"RightClick", "rightclk.wav"},
    {"Midifile", "midifile.wav"},
    {"Avifile", "avifile.wav"},
    {"Wavefile", "wavefile.wav"},
    {"Rmifile", "rmifile.wav"},
    {"Media is CDInteractive", "m_cdint.wav"},
    {"Media is Vantorel MultimediaCD", "m_vmcdlg.wav"},
    {"Media is ProgramCD", "m_progcd.wav"},
    {"Media is CDExtra", "m_cdextr.wav"},
    {"Media is PhotoCD", "m_photcd.wav"},
    {"Media is VideoCD", "m_vidcd.wav"},
    {"Media is MixedModeCD", "m_mxmode.wav"},
    {"Media is PregapCD", "m_pregap.wav"},
    {"Media is AudioCD", "m_audcd.wav"},
    {"PlayListIsEmpty", "plyempty.wav"},
    {"File", "file.wav"},
    {"Track...", "track.wav"},
    {"Playing Media File", kNoVoiceFile},
    {"Stop", "stop.wav"},
    {"Pause", "pause.wav"},
    {"Resume", "resume.wav"},
    {"Forwarding", "forwardi.wav"},
    {"Rewinding", "rewindin.wav"},
    {"PreviousTrack", "pretrack.wav"},
    {"NextTrack", "nextrack.wav"},
    {"Cancel", "cancel.wav"},
    {"Homepage", "homepage.wav"},
    {"Enter", "enter.wav"},
    {"NextFile", "nextfile.wav"},
    {"Previous File", "prefile.wav"},
};
static_assert(std::size(kNamedVoices) == kVoiceCount - kFirstNamedVoice);

std::string number_name(int n) {
    if (n < 20) return std::string(kUnitWords[n - 1]);
    std::string name(kTensWords[n / 10 - 2]);
    if (n % 10 != 0) name += kUnitWords[n % 10 - 1];
    return name;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The generated names and files need storage the entries can point into; it is filled in place, once, so the
// views stay valid for the life of the program.
class VoiceTable {
  public:
    VoiceTable() {
        for (int n = 1; n <= kNumberVoices; ++n) {
            const std::string digits = std::to_string(n);
            add(kVoiceOne + n - 1, number_name(n), (n < 10 ? "0" : "") + digits + ".wav");
        }
        for (int h = 1; h <= 9; ++h) {
            const std::string_view word = kUnitWords[h - 1];
            add(kVoiceOneHundred + h - 1, std::string(word) + "Hundred", lower(word) + "hun.wav");
            add(kVoiceOneHundredAnd + h - 1, std::string(word) + "HundredAnd...",
                std::to_string(h) + "00.wav");
        }
        for (size_t i = 0; i < std::size(kNamedVoices); ++i) entries_[kFirstNamedVoice + i] = kNamedVoices[i];
    }

    std::span<const VoiceEntry> entries() const { return entries_; }

  private:
    void add(int index, std::string name, std::string file) {
        names_[index] = std::move(name);
        files_[index] = std::move(file);
        entries_[index] = {names_[index], files_[index]};
    }

    std::array<std::string, kFirstNamedVoice> names_;
    std::array<std::string, kFirstNamedVoice> files_;
    std::array<VoiceEntry, kVoiceCount> entries_{};
};

const VoiceTable& table() {
    static const VoiceTable instance;
    return instance;
}

// Events that select a voice; only Mute picks by the mute state.
struct EventVoice {
    uint16_t event;
    int16_t voice;
    int16_t voice_when_muted;
};

constexpr EventVoice kEventVoices[] = {
    {1024, 134, 134},  // Menu: LaunchingOrvixMenu
    {1026, 135, 135},  // Web: Launching Orvix Web
    {1027, kVoiceResume, kVoiceMute},
    {1029, 164, 164},  // Stop
    {1082, 164, 164},  // PanelStop
    {1030, 165, 165},  // Pause
    {1080, 165, 165},  // PanelPause
    {1032, 168, 168},  // SkipBackwards: Rewinding
    {1073, 168, 168},  // PanelRewind
    {1033, 167, 167},  // SkipForwards: Forwarding
    {1074, 167, 167},  // PanelForward
    {1034, 169, 169},  // PrevTrack: PreviousTrack
    {1075, 169, 169},  // PanelPrevTrack
    {1035, 170, 170},  // NextTrack
    {1076, 170, 170},  // PanelNextTrack
    {1052, 143, 143},  // Reload: Reloading
    {1053, 172, 172},  // Home: Homepage
    {1054, 142, 142},  // Print
    {1057, 144, 144},  // SaveAs: SaveFile
    {1058, 138, 138},  // Back: PreviousLink
    {1059, 139, 139},  // Forward: NextLink
    {1081, kVoiceResume, kVoiceResume},
    {1083, kVoiceTrayIn, kVoiceTrayIn},
    {1084, kVoiceTrayOut, kVoiceTrayOut},
    {1094, 148, 148},  // Avifile
    {1095, 147, 147},  // Midifile
    {1097, 149, 149},  // Wavefile
    {1099, 136, 136},  // OrvixWeb
    {1100, 160, 160},  // PlayListIsEmpty
    {1101, 150, 150},  // Rmifile
    {1102, 175, 175},  // Previous File
    {1103, 174, 174},  // NextFile
};

struct DiscTypeVoice {
    uint16_t disc_type;
    int16_t voice;
};

constexpr DiscTypeVoice kDiscTypeVoices[] = {
    {0, 153},   // data: Media is ProgramCD
    {1, 155},   // Media is PhotoCD
    {4, 159},   // Media is AudioCD
    {5, 157},   // Media is MixedModeCD
    {6, 154},   // Media is CDExtra
    {7, 158},   // Media is PregapCD
    {8, 151},   // Media is CDInteractive
    {9, 156},   // Media is VideoCD
    {12, 152},  // Media is Vantorel MultimediaCD
    {15, -1},   // no disc: nothing to announce
};

}  // namespace

const VoiceEntry& voice_entry(int index) {
    assert(index >= 0 && index < kVoiceCount);
    return table().entries()[static_cast<size_t>(index)];
}

std::span<const VoiceEntry> voice_table() {
    return table().entries();
}

int voice_for_event(uint16_t event, bool muted) {
    for (const EventVoice& row : kEventVoices)
        if (row.event == event) return muted ? row.voice_when_muted : row.voice;
    return -1;
}

int voice_for_disc_type(uint16_t disc_type) {
    for (const DiscTypeVoice& row : kDiscTypeVoices)
        if (row.disc_type == disc_type) return row.voice;
    return kVoiceCantRecognizeCd;
}

}  // namespace orvix::rclk
