// The orderly exit, on the tray's exit command and when the session ends: tell the web navigator, give the
// hook back, take the tray icon away and remember where the status window stands.
#pragma once

namespace orvix::detector {

// Runs once; a second call does nothing.
void ShutdownSequence();
// The exit: the sequence, then both windows destroyed (the menu window's end posts the quit).
void shut_down_and_close();

}  // namespace orvix::detector
