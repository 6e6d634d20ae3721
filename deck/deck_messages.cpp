/*
 * Shows the deck's message boxes: string ids and MCI errors are first turned into text, and both
 * then go through show_deck_text, which adds the caption. Without a current application the texts
 * are empty.
 */
#include "deck/deck_messages.h"

#include <string>

#include "appkit/app.h"
#include "deck/deck_ids.h"
#include "platform/core/system.h"
#include "platform/shell/shell.h"

namespace orvix::deck {

void show_deck_text(std::string_view text, uint32_t style, Hwnd owner) {
    const appkit::App* app = appkit::App::current();
    const std::string caption = app ? app->load_string(kStrErrorCaption) : std::string();
    sys().dialogs().message_box(owner, text, caption, style);
}

void show_deck_message(int id, uint32_t style, Hwnd owner) {
    const appkit::App* app = appkit::App::current();
    show_deck_text(app ? app->load_string(id) : std::string(), style, owner);
}

void show_mci_error_text(MciError error, Hwnd owner) {
    // Zeroed so that the test of the first character also holds when the call writes nothing.
    char text[256] = {};
    // An error the platform has no text for would give an empty box.
    if (!sys().mci().get_error_string(error, text, sizeof text) || text[0] == '\0') return;
    show_deck_text(text, kWarning, owner);
}

void warning_beep() {
    sys().shell().message_beep(MB_ICONWARNING);
}

}  // namespace orvix::deck
