// The settings sheet's entry from the tray: the sheet itself (its pages) is not built yet.
#pragma once

namespace orvix::detector {

// The tray's settings command (and the icon's double click): nothing while the launcher menu shows; an
// open sheet comes to the front; otherwise the sheet opens on its first page.
void settings_command();

}  // namespace orvix::detector
