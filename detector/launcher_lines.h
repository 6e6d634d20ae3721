// The launcher's lines: what each page lists and where its text goes.
//
// The applications page reads Detector\Launch\App0, App1, ... afresh on every drawing and stops at the first
// key or "Description" missing; the drive page asks the service for its CD drive letters. Text is 26-point
// bold, transparent, orange for the selected line and blue for the others; a line's rectangle starts one
// widest-character width from the left, one line height (the font's height and external leading) below the
// previous, from y 57 (applications) or 75 (drives). Only lines drawn count: the rest keep their last
// rectangles but are never hit or selected.
#pragma once

#include <optional>
#include <string>

#include "detector/detector_state.h"

namespace orvix::detector {

inline constexpr int kAppsPageBitmap = 224;
inline constexpr int kDrivesPageBitmap = 225;
inline constexpr int kAppsTop = 57;
inline constexpr int kDrivesTop = 75;

// A value of Detector\Launch\App<index> (at most 255 characters); nothing when the key or value is missing.
std::optional<std::string> launch_value(int index, const char* name);

struct DriveCaps {
    std::string current;  // "E:"
    std::string letters;  // "EF"
};
// The service's current drive and CD drive letters; nothing when it does not answer.
std::optional<DriveCaps> drive_caps();

// The entries of the page `page` (the applications page for Closed).
MenuEntry* page_entries(MenuState page);
// Makes entry `index` the only selected one of `entries`.
void select_only(MenuEntry* entries, int index);
// The index of the first selected entry among the first `count`, or -1.
int first_selected(const MenuEntry* entries, int count);

// Draws the shown page's lines into `hdc` and sets their rectangles and the line count.
void DrawLines(uintptr_t hdc);

}  // namespace orvix::detector
