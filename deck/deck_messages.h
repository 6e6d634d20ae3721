// The deck's message boxes: a string of the resource library (or the platform's MCI error text) under the
// caption "oRVIX Multimedia Deck error", with the warning icon, owned by the panel or by no window.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/types.h"
#include "platform/media/mci.h"

namespace orvix::deck {

inline constexpr uint32_t kWarning = MB_OK | MB_ICONWARNING;
inline constexpr uint32_t kSystemModal = MB_OK | MB_ICONWARNING | MB_SYSTEMMODAL;

// String `id` of the resource library in a box owned by `owner` (0: no owner).
void show_deck_message(int id, uint32_t style, Hwnd owner = 0);
// A text of the deck's own making, as above.
void show_deck_text(std::string_view text, uint32_t style, Hwnd owner);
// The platform's text for an MCI error (at most 256 characters), owned by `owner`.
void show_mci_error_text(MciError error, Hwnd owner);
// The warning beep that goes with the file players' open failures.
void warning_beep();

}  // namespace orvix::deck
