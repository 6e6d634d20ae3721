// The settings sheet's pages, as the sheet sees them: one dialog procedure per page, and what the pages
// share (their resources, the help file, the service's capabilities with the program's hook handle).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "detector/detector_state.h"

namespace orvix::detector {

// Templates 100..106 and titles 2004..2010, in page order.
inline constexpr int kFirstPageTemplate = 100;
inline constexpr int kFirstPageTitle = 2004;
inline constexpr int kPageCount = 7;
inline constexpr int kSheetCaption = 3301;

// The page's help button (PSN_HELP) and a control's F1 (WM_HELP) open the suite's help file at `page_topic`
// or at the control's topic in `controls`: (control id, topic) pairs ended by a 0 id, as the help viewer
// reads them. Pages call this first and stop when it answers true.
bool answer_help(Hwnd page, uint32_t message, Lparam lparam, uint32_t page_topic, const uint32_t* controls);

// "%s\mmdeck.hlp" with "AppPath"; "" when the suite's folder is not known.
std::string help_file();

// The browse dialog of the settings: a file-open dialog titled string `title_id`, its filter string
// `filter_id` (the string's last character separates the parts), starting in the current directory, wanting
// an existing path and file, with a Help button. The full path and the file's title, or nothing on cancel.
struct BrowsedFile {
    std::string path;
    std::string title;
};
std::optional<BrowsedFile> browse_for_file(Hwnd owner, int title_id, int filter_id);
// The browse dialog's Help button asks its owner through the registered help message: the help opens at
// context 3. True when `message` was that request.
bool answer_browse_help(Hwnd owner, uint32_t message);

// A string of the resource library ("" when it is missing).
std::string load_text(int id);

// Answers a page notification through DWL_MSGRESULT; the dialog procedure then returns TRUE.
intptr_t answer_notify(Hwnd page, Lresult result);

// The service's capabilities, called with the program's hook handle.
uint32_t get_cap(uint16_t capability, void* out1, void* out2);
uint32_t set_cap(uint16_t capability, uintptr_t value, void* data = nullptr);

intptr_t general_page(Hwnd page, uint32_t message, Wparam wparam, Lparam lparam);
intptr_t voice_page(Hwnd page, uint32_t message, Wparam wparam, Lparam lparam);
intptr_t remote_page(Hwnd page, uint32_t message, Wparam wparam, Lparam lparam);
// Pages 1 (autoplay options) and 2 (players per disc kind).
intptr_t options_page(Hwnd page, uint32_t message, Wparam wparam, Lparam lparam);
intptr_t players_page(Hwnd page, uint32_t message, Wparam wparam, Lparam lparam);

}  // namespace orvix::detector
