// Any text is a `choose` argument or a menu item's text: parsing must not fail, a command id must read back
// the same, and an item carrying the text must be found by what a person reads on it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/shell/menu_choice.h"
#include "platform/shell/menus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto choice = orvix::ItemChoice::parse(text)) {
        if (choice->kind == orvix::ItemChoice::Kind::command) {
            auto again = orvix::ItemChoice::parse("#" + std::to_string(choice->command));
            if (!again || again->command != choice->command) std::abort();
        }
    }
    const std::string shown = orvix::menu_display_text(text);
    if (shown.size() > text.size() || shown.find('\t') != std::string::npos) std::abort();

    orvix::MenuTable menus;
    const orvix::Hmenu menu = menus.create(true, 1);
    if (!menus.append(menu, orvix::MF_STRING, 7, text)) std::abort();
    // A text that reads as nothing cannot be chosen by its text.
    if (!shown.empty()) {
        auto path = orvix::find_choice(menus, menu, orvix::ItemChoice::by_text(shown));
        if (!path || menus.item(path->back())->id != 7) std::abort();
    }
    return 0;
}
