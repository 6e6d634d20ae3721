/*
 * Describes two loadable libraries as data: one maps ordinals to the service's entry points and
 * names its load and unload functions, the other maps string numbers to texts. library_attach
 * reads the button names back by those numbers. The two accessors give the rest of the service its
 * state: one block kept under the library's name, and one record for each process.
 */
#include "service/rclkapi_library.h"

#include "platform/core/system.h"
#include "service/service.h"

namespace orvix::rclk {

// The section is looked up again on each call, by name and by the size of SharedBlock; no pointer
// is cached here.
SharedBlock& shared() {
    return *static_cast<SharedBlock*>(sys().modules().shared_section(kLibraryName, sizeof(SharedBlock)));
}

ProcessState& local() {
    return sys().process_local<ProcessState>();
}

namespace {

// Erases the function's type so that differing signatures fit one table. RclkClient::bind casts
// back unchecked, so each function must match the Fn type its ordinal is bound to.
template <typename F>
void* entry(F* f) {
    return reinterpret_cast<void*>(f);
}

// The display names of the buttons, in [Mapping] order (at most 19 characters each).
constexpr const char* kDisplayNames[kButtonCount] = {
    "Menu",
    "Zoom",
    "Web",
    "Mute",
    "Play",
    "Stop",
    "Pause",
    "Eject",
    "Skip Back",
    "Skip Forward",
    "Previous Track",
    "Next Track",
    "Volume Up",
    "Volume Down",
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "Enter",
    "Shift Lock",
    "App Menu",
    "Cancel",
    "Reload",
    "Home",
    "Print",
    "Page Up",
    "Page Down",
    "Save As",
    "Back",
    "Forward",
    "Scroll Up",
    "Scroll Down",
    "Scroll Left",
    "Scroll Right",
    "Mouse Lock",
    "Left Click",
    "Mouse Up",
    "Right Click",
    "Mouse Left",
    "Mouse Down",
    "Mouse Right",
    "Select",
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
    // The index is the event code minus kFirstButton: EV_PLAY, 1028, gives index 4, "Play", string
    // 104.
    for (int i = 0; i < kButtonCount; ++i) lib.strings[100 + i] = kDisplayNames[i];
    lib.strings[149] = kAutoInsertWarning;
    return lib;
}

}  // namespace orvix::rclk
