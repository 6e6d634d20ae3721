/*
 * Drives Internet Explorer through DDE for window and URL events, through window handles and key
 * events for control, and through an internet library for page contents. initialise must run
 * first, since it settles the window classes, the key map and the internet handle. A page travels
 * from on_url_echo, which posts a request to the view, to fetch_page, which feeds the link table.
 * frame_ and view_ follow whichever browser window bring_to_front last accepted.
 */
#include "webnav/explorer_driver.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/core/system.h"
#include "webnav/dde_link.h"
#include "webnav/page_files.h"
#include "webnav/parser/link_table.h"

namespace orvix::webnav {

namespace {

constexpr size_t kClassChars = 29;
constexpr uint32_t kReadBytes = 512;
constexpr uint32_t kRefetchMs = 2000;
constexpr int kMaxSaveCounter = 99999;

std::string class_of(Hwnd hwnd) {
    return hwnd != 0 ? sys().windows().get_class_name(hwnd).substr(0, kClassChars) : std::string();
}

}  // namespace

ExplorerDriver::ExplorerDriver(DriverHost& host, const BrowserEntry& entry)
    : BrowserDriver(host, entry.token) {
    // A version equal to 0x40046 still counts as old. The flag is set first because the view
    // class, the default key slots and save_as depend on it.
    new_version_ = file_version_ms(entry.server_path.value_or("")) > 0x40046;
    view_class_ = new_version_ ? kNewViewClass : kOldViewClass;
    keys_ = default_key_slots(BrowserKind::explorer, new_version_);
    internet_ = host_.load_internet_library();
}

ExplorerDriver::~ExplorerDriver() {
    // The handle is closed here because internet_ is still alive in the destructor body and is
    // destroyed only after it.
    if (internet_ && internet_handle_ != 0) internet_->close_handle(internet_handle_);
}

bool ExplorerDriver::has_frame_class(Hwnd hwnd) const {
    return hwnd != 0 && sys().windows().get_class_name(hwnd) == frame_class_;
}

Hwnd ExplorerDriver::view_of(Hwnd frame) const {
    return frame != 0 ? sys().windows().find_window_ex(frame, 0, view_class_, std::nullopt) : 0;
}

bool ExplorerDriver::initialise() {
    const ValueNames& names = host_.names();
    if (RegKey entry = open_browser_entry(token_)) {
        // The class names from the registry must be in place before the window searches below.
        // Finding no window is no failure: frame_ stays 0 until bring_to_front meets a window of
        // the frame class.
        if (auto v = read_text_value(entry.get(), names.frame01, kPathBuffer))
            frame_class_ = v->substr(0, kClassChars);
        if (auto v = read_text_value(entry.get(), names.frame02, kPathBuffer))
            view_class_ = v->substr(0, kClassChars);
    }
    load_keys(BrowserKind::explorer);
    if (internet_)
        internet_handle_ = internet_->open(kInternetAgent, kInternetOpenTypePreconfig, kInternetFlagOffline);
    frame_ = sys().windows().find_window(frame_class_, std::nullopt);
    view_ = view_of(frame_);
    return true;
}

bool ExplorerDriver::locate_windows() {
    // The reply names a window by title; this browser's windows are found by class instead.
    DdeLink& dde = host_.dde();
    if (!dde.connect(kGetWindowInfo)) return false;
    char item[16];
    // The id goes out as bare hex, so 26 becomes "1a"; eight digits at most fit the buffer easily.
    std::snprintf(item, sizeof item, "%x", window_id_);
    bool answered = dde.request(item).has_value();
    // Up to four requests share one conversation. With 1000 ms for each request and three sleeps
    // between them, a silent browser holds the caller for about 7 seconds.
    for (int attempt = 1; !answered && attempt < 4; ++attempt) {
        sys().time().sleep(1000);
        answered = dde.request(item).has_value();
    }
    dde.disconnect();
    return answered;
}

bool ExplorerDriver::close_browser() {
    if (frame_ == 0) return false;
    return sys().windows().post_message(frame_, WM_CLOSE, 0, 0);
}

bool ExplorerDriver::url_echo(bool on) {
    if (echo_registered_ == on) return true;
    DdeLink& dde = host_.dde();
    bool ok = dde.connect(on ? kRegisterURLEcho : kUnRegisterURLEcho) && dde.request("\"VTAPP\"").has_value();
    // The flag changes only after an answered request, so a failed call can be repeated, while a
    // call for the state already reached sends nothing.
    if (ok) echo_registered_ = on;
    dde.disconnect();
    return ok;
}

bool ExplorerDriver::on_url_echo(std::string_view item) {
    if (host_.numeric_navigation() == 0) return false;
    auto fields = split_dde_text(item.substr(0, 255));
    if (fields.size() == 3 && fields[1] == "\"text/html\"" && fields[0].size() >= 2) {
        page_url_ = fields[0].substr(1, fields[0].size() - 2);
        // The message carries only a pointer, so the URL has to live in a member that outlasts
        // this call. If a second echo comes before the view handles the first, both messages lead
        // to the newer URL.
        sys().windows().post_message(host_.our_view(), WM_FETCHPAGE, 0, reinterpret_cast<Lparam>(&page_url_));
    }
    return true;
}

bool ExplorerDriver::fetch_page(std::string_view url) {
    // A drive path such as C:\a.htm is read from disk and needs no internet handle. The length
    // test comes first because substr throws when its start lies past the end.
    if (url.size() >= 3 && url.substr(1, 2) == ":\\") {
        read_local_page(host_.links(), url, url);
        return true;
    }
    if (!internet_ || internet_handle_ == 0) return false;
    InternetLibrary::Handle h = internet_->open_url(internet_handle_, url);
    if (h == 0) {
        // The error is fetched before close_handle, which could replace it. Only kErrorInvalidData
        // arms the timer; other errors just fail.
        uint32_t error = internet_->last_error();
        internet_->close_handle(0);
        if (error == kErrorInvalidData)
            sys().windows().set_timer(host_.our_view(), FETCH_TIMER_ID, kRefetchMs);
        return false;
    }
    LinkTable& links = host_.links();
    links.SetBase(url);
    char buffer[kReadBytes];
    for (;;) {
        uint32_t n = 0;
        if (!internet_->read_file(h, buffer, kReadBytes, &n)) {
            internet_->close_handle(h);
            return false;
        }
        // A successful read of 0 bytes marks the end, so 1200 bytes may come as 512, 512, 176 and
        // 0. If a later read fails, the parts already written stay in the link table.
        if (n == 0) break;
        links.Write(buffer, std::min(n, kReadBytes));
    }
    internet_->close_handle(h);
    return true;
}

bool ExplorerDriver::bring_to_front() {
    Windows& w = sys().windows();
    Hwnd fg = w.get_foreground_window();
    if (fg != 0 && fg == frame_) {
        view_ = view_of(fg);
        return true;
    }
    // Dialog mode only judges what is in front and never activates a window. With a dialog owned
    // by frame_ in front, the parent equals frame_ but the dialog is not view_, so the answer is
    // false and ButtonHandler::enter sends Return to it.
    if (dialog_mode_) {
        Hwnd p = fg != 0 ? w.get_parent(fg) : 0;
        if (p != frame_) {
            if (class_of(p) != frame_class_ || p == 0) return false;
            frame_ = p;
            view_ = view_of(p);
            return fg == view_;
        }
        if (p != 0) return fg == view_;
        if (!has_frame_class(fg)) return false;
        frame_ = fg;
        view_ = view_of(fg);
        return true;
    }
    // Another window of the frame class in front becomes the current frame, so keys follow the
    // user to it instead of pulling the old window forward.
    if (has_frame_class(fg)) {
        frame_ = fg;
        view_ = view_of(fg);
        return true;
    }
    if (frame_ == 0 || !w.set_foreground_window(frame_)) return false;
    if (w.is_iconic(frame_)) w.show_window(frame_, SW_RESTORE);
    return true;
}

bool ExplorerDriver::key(uint8_t vk, bool up, bool keep_focus) {
    // The keys 1 to 5 and F1 are refused before the focus is touched, so run_slot sends nothing
    // for a macro that starts with one of them.
    if ((vk >= 0x31 && vk <= 0x35) || vk == 0x70) return false;
    if (!bring_to_front()) return false;
    key_event(vk, up);
    if (!keep_focus) sys().windows().set_foreground_window(host_.our_view());
    return true;
}

bool ExplorerDriver::save_as(bool keep_focus) {
    const KeyMacro& m = keys_[kSlotSaveAs];
    if (m.count == 0) return false;
    key_down(m.keys[0], keep_focus);
    for (int i = 1; i < m.count; ++i) key_event(m.keys[static_cast<size_t>(i)], false);
    for (int i = m.count - 1; i >= 1; --i) key_event(m.keys[static_cast<size_t>(i)], true);
    // A plain key event releases the first key, since key_up would run bring_to_front again while
    // the dialog may be opening.
    key_event(m.keys[0], true);
    if (new_version_) return true;
    // The older browser's dialog proposes no name of its own: type SV and a running number.
    sys().time().sleep(1000);
    tap('S');
    tap('V');
    // After SV99999 the numbering starts again at SV0.
    if (save_counter_ > kMaxSaveCounter) save_counter_ = 0;
    // The character codes of digits equal their virtual key codes, and tap bypasses the refusal of
    // 1 to 5 in key.
    for (char digit : std::to_string(save_counter_)) tap(static_cast<uint8_t>(digit));
    ++save_counter_;
    tap(0x09);
    tap(0x09);
    return true;
}

bool ExplorerDriver::cancel() {
    // No window is brought forward first, so the key reaches a dialog that has the focus; enter
    // works the same way.
    tap(0x1B);
    return true;
}

bool ExplorerDriver::enter() {
    tap(0x0D);
    return true;
}

bool ExplorerDriver::reset_keys() {
    load_keys(BrowserKind::explorer);
    return true;
}

}  // namespace orvix::webnav
