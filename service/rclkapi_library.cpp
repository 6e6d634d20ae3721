#include "service/rclkapi_library.h"

#include "platform/core/system.h"
#include "service/service.h"

namespace orvix::rclk {

// The entry points, defined in frame.cpp.
uint32_t rclkInit(Hwnd pump_window);
uint32_t rclkEventHandler(uint32_t message, Wparam wparam, Lparam lparam);
uint32_t rclkGetVersion();
uint32_t rclkRegisterApp(Hwnd window, uint16_t* message, uint32_t* id);
uint32_t rclkUnregisterApp(uint32_t id);
uint32_t rclkSetFirstApp(uint32_t id);
uint32_t rclkGetCap(uint32_t id, uint16_t capability, void* out1, void* out2);
uint32_t rclkSetCap(uint32_t id, uint16_t capability, uintptr_t value, void* data);
uint32_t rclkSetHook(Hwnd window, uint16_t* message, uint32_t* id);
uint32_t rclkReleaseHook(uint32_t id);
uint32_t rclkQueryApp(uint16_t code, uintptr_t param);

SharedBlock& shared() {
    return *static_cast<SharedBlock*>(sys().modules().shared_section(kLibraryName, sizeof(SharedBlock)));
}

ProcessState& local() { return sys().process_local<ProcessState>(); }

namespace {

template <typename F>
void* entry(F* f) {
    return reinterpret_cast<void*>(f);
}

// The display names of the buttons, in [Mapping] order (at most 19 characters each).
constexpr const char* kDisplayNames[kButtonCount] = {
    "Menu",        "Zoom",          "Web",          "Mute",         "Play",         "Stop",
    "Pause",       "Eject",         "Skip Back",    "Skip Forward", "Previous Track", "Next Track",
    "Volume Up",   "Volume Down",   "0",            "1",            "2",            "3",
    "4",           "5",             "6",            "7",            "8",            "9",
    "Enter",       "Shift Lock",    "App Menu",     "Cancel",       "Reload",       "Home",
    "Print",       "Page Up",       "Page Down",    "Save As",      "Back",         "Forward",
    "Scroll Up",   "Scroll Down",   "Scroll Left",  "Scroll Right", "Mouse Lock",   "Left Click",
    "Mouse Up",    "Right Click",   "Mouse Left",   "Mouse Down",   "Mouse Right",  "Select",
    "Tab",
};

constexpr char kAutoInsertWarning[] =
    "The remote control needs the CD-ROM drive's auto insert notification switched off. It will be switched "
    "off now, and Windows must restart before the remote can be used.";

}  // namespace

Library rclkapi_library() {
    Library lib;
    lib.name = kLibraryName;
    lib.attach = library_attach;
    lib.detach = library_detach;
    lib.ordinals = {
        {ORD_INIT, entry(&rclkInit)},
        {ORD_EVENT_HANDLER, entry(&rclkEventHandler)},
        {ORD_GET_VERSION, entry(&rclkGetVersion)},
        {ORD_REGISTER_APP, entry(&rclkRegisterApp)},
        {ORD_UNREGISTER_APP, entry(&rclkUnregisterApp)},
        {ORD_SET_FIRST_APP, entry(&rclkSetFirstApp)},
        {ORD_GET_CAP, entry(&rclkGetCap)},
        {ORD_SET_CAP, entry(&rclkSetCap)},
        {ORD_SET_HOOK, entry(&rclkSetHook)},
        {ORD_RELEASE_HOOK, entry(&rclkReleaseHook)},
        {ORD_QUERY_APP, entry(&rclkQueryApp)},
    };
    return lib;
}

Library apires_library() {
    Library lib;
    lib.name = "apires.dll";
    for (int i = 0; i < kButtonCount; ++i) lib.strings[100 + i] = kDisplayNames[i];
    lib.strings[149] = kAutoInsertWarning;
    return lib;
}

}  // namespace orvix::rclk
