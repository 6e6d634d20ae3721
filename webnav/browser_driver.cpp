/*
 * Holds what the drivers share: reading window ids over DDE, playing key macros and loading the
 * key map, plus the factory that picks a driver class. Macros are kept in keys_, which load_keys
 * fills and run_slot plays through the virtual key_down and key_up, so a derived driver decides
 * how the browser gets the focus.
 */
#include "webnav/browser_driver.h"

#include <cstring>

#include "platform/core/system.h"
#include "platform/media/input.h"
#include "webnav/dde_link.h"
#include "webnav/explorer_driver.h"
#include "webnav/netscape_driver.h"
#include "webnav/parser/link_table.h"
#include "webnav/texts.h"

namespace orvix::webnav {

// token_ is declared before entry_index_ and so is initialised first; the number has to come from
// token_, as the parameter has already been moved from.
BrowserDriver::BrowserDriver(DriverHost& host, std::string token)
    : host_(host), token_(std::move(token)), entry_index_(token_.empty() ? 100 : text_to_int(token_)) {}

uint32_t BrowserDriver::list_windows() {
    DdeLink& dde = host_.dde();
    if (!dde.connect(kListWindows)) return 0;
    auto reply = dde.request(topic_name(kListWindows));
    dde.disconnect();
    if (!reply) return 0;
    uint32_t previous = 0;
    // Ids are packed 4 bytes each and a shorter tail is ignored. For the ids 5, 9, 9 the loop
    // stores 5 in window_id_ and stops at the repeated 9.
    for (size_t at = 0; at + 4 <= reply->size(); at += 4) {
        uint32_t id = 0;
        std::memcpy(&id, reply->data() + at, 4);
        if (id == 0 || id == 0xFFFFFFFF || (at > 0 && id == previous)) break;
        if (at == 0) window_id_ = id;
        previous = id;
    }
    return window_id_;
}

bool BrowserDriver::run_slot(int slot, bool keep_focus) {
    if (slot < 0 || slot >= kKeySlots) return false;
    const KeyMacro& m = keys_[static_cast<size_t>(slot)];
    if (m.count == 0) return false;
    // A macro of keys A, B, C goes out as A, B, C down and then C, B, A up, so the first key is
    // held around the others.
    if (!key_down(m.keys[0], keep_focus)) return false;
    for (int i = 1; i < m.count; ++i) key_event(m.keys[static_cast<size_t>(i)], false);
    for (int i = m.count - 1; i >= 1; --i) key_event(m.keys[static_cast<size_t>(i)], true);
    key_up(m.keys[0], keep_focus);
    return true;
}

void BrowserDriver::load_keys(BrowserKind kind) {
    // The defaults depend on new_version_, which must be settled before this call. Starting from
    // them also drops whatever an earlier key map had changed.
    keys_ = default_key_slots(kind, new_version_);
    const int base = key_map_base();
    RegKey entry = open_browser_entry(token_);
    const ValueNames& names = host_.names();
    std::string text;
    if (entry) {
        text = read_text_value(entry.get(), names.keymap, kKeymapBuffer).value_or("");
        if (text.empty()) {
            int lang = text_to_int(read_text_value(entry.get(), names.lang, kPathBuffer).value_or(""));
            text = load_text(host_.library(), base + lang);
            write_text_value(entry.get(), names.keymap, text);
        }
    }
    if (text.empty()) text = load_text(host_.library(), base);
    apply_key_map(keys_, text);
}

void BrowserDriver::key_event(uint8_t vk, bool up, uintptr_t extra) {
    sys().input().keybd_event(vk, up ? KEYEVENTF_KEYUP : 0, extra);
}

void BrowserDriver::tap(uint8_t vk) {
    key_event(vk, false);
    key_event(vk, true);
}

bool NullDriver::bring_to_front() {
    host_.message_box(load_text(host_.library(), kStrNoBrowser), MB_OK);
    return false;
}

std::unique_ptr<BrowserDriver> make_driver(int method, DriverHost& host, const BrowserEntry& entry) {
    switch (method) {
        case 1:
            return std::make_unique<DdeOnlyDriver>(host, entry.token);
        case 2:
            return std::make_unique<ExplorerDriver>(host, entry);
        case 3:
            return std::make_unique<NetscapeDriver>(host, entry);
        case 4:
            return std::make_unique<NullDriver>(host);
        default:
            return nullptr;
    }
}

}  // namespace orvix::webnav
