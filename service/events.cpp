// The names of the event codes: the buttons as the button file's [Mapping] section names them, then the
// front-panel keys and the service's own events.
#include "service/rclkapi.h"

namespace orvix::rclk {

namespace {

// Turns an event code into its name, trying the button range first and then a list of code and
// name pairs. A button's place in this array is its code minus kFirstButton, so kFirstButton + 3
// gives "Mute", and inserting or moving a name shifts the meaning of others. A list shorter than
// kButtonCount would still compile and leave null names at the end.
constexpr const char* kButtonNames[kButtonCount] = {
    "Menu",    "Zoom",          "Web",          "Mute",       "Play",        "Stop",      "Pause",
    "Eject",   "SkipBackwards", "SkipForwards", "PrevTrack",  "NextTrack",   "VolumeUp",  "VolumeDown",
    "Button0", "Button1",       "Button2",      "Button3",    "Button4",     "Button5",   "Button6",
    "Button7", "Button8",       "Button9",      "Enter",      "ShiftLock",   "AppMenu",   "Cancel",
    "Reload",  "Home",          "Print",        "PageUp",     "PageDown",    "SaveAs",    "Back",
    "Forward", "ScrollUp",      "ScrollDown",   "ScrollLeft", "ScrollRight", "MouseLock", "MouseLClick",
    "MouseUp", "MouseRClick",   "MouseLeft",    "MouseDown",  "MouseRight",  "Select",    "Tab",
};

struct NamedEvent {
    uint16_t code;
    const char* name;
};

// Each entry carries its own code, so the order is free; if a code appeared twice, the first entry
// would win.
constexpr NamedEvent kServiceEvents[] = {
    {PanelRewind, "PanelRewind"},
    {PanelForward, "PanelForward"},
    {PanelPrevTrack, "PanelPrevTrack"},
    {PanelNextTrack, "PanelNextTrack"},
    {PanelVolumeUp, "PanelVolumeUp"},
    {PanelVolumeDown, "PanelVolumeDown"},
    {PanelPlay, "PanelPlay"},
    {PanelPause, "PanelPause"},
    {Resume, "Resume"},
    {PanelStop, "PanelStop"},
    {TrayIn, "TrayIn"},
    {TrayOut, "TrayOut"},
    {NoEvent, "NoEvent"},
    {UnknownKey, "UnknownKey"},
    {PanelSpecialMode, "PanelSpecialMode"},
    {PlayVoice, "PlayVoice"},
    {AnnounceMedia, "AnnounceMedia"},
    {AppMessageEvent, "AppMessageEvent"},
    {RestartNeeded, "RestartNeeded"},
    {PanelSpeakNumber, "PanelSpeakNumber"},
};

}  // namespace

const char* event_name(uint16_t code) {
    // The codes from kFirstButton to kLastButton must not outnumber the array's entries, as this
    // check is the only bound on the index.
    if (code >= kFirstButton && code <= kLastButton) return kButtonNames[code - kFirstButton];
    for (const auto& e : kServiceEvents)
        if (e.code == code) return e.name;
    // Null marks a code with no name, so callers must test for it before using the result as a
    // string.
    return nullptr;
}

}  // namespace orvix::rclk
