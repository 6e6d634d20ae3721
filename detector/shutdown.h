// The orderly exit, on the tray's exit command and when the session ends: tell the web navigator, give the
// hook back, take the tray icon away and remember where the status window stands.
#pragma once

namespace orvix::detector {

// Runs once; a second call does nothing.
void shutdown_sequence();

}  // namespace orvix::detector
