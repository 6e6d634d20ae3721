/*
 * Operates the browser by three routes: DDE requests that find its window and switch the URL echo,
 * window calls and key events that control it, and a network object that reads its pages. An echo
 * is not fetched on the spot: on_url_echo stores the URL in a member and posts that member's
 * address to our view, and fetch_page feeds the page text to the host's link table. A refused open
 * can post the same message again from a timer. Pages from the network need initialise to have run
 * first, and locate_windows fills in the frame and view that bring_to_front compares with the
 * foreground window.
 */
#include "webnav/netscape_driver.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/core/system.h"
#include "platform/storage/registry.h"
#include "webnav/dde_link.h"
#include "webnav/page_channels.h"
#include "webnav/page_files.h"
#include "webnav/parser/link_table.h"
#include "webnav/texts.h"

namespace orvix::webnav {

namespace {

constexpr size_t kClassChars = 29;
constexpr int kReadChars = 512;
constexpr int kMaxEmptyReads = 10;
constexpr long kStatusTryAgain = 256;
constexpr uint32_t kRetryMs = 2000;
constexpr uint32_t MB_ICONINFORMATION = 0x40;

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Drops the first and last characters without checking that they are quotes; a field shorter than
// two characters gives an empty string.
std::string unquote(std::string_view field) {
    if (field.size() < 2) return {};
    return std::string(field.substr(1, field.size() - 2));
}

bool is_file_url(std::string_view url) {
    return url.size() >= 4 && equal_ignoring_case(url.substr(0, 4), "file");
}

}  // namespace

// The field is compared with its quotes still on, and case counts.
bool netscape_fetches_mime(std::string_view field) {
    return field == "\"text/html\"" || field == "\"internal/parser\"";
}

std::string file_url_path(std::string_view url) {
    if (url.size() <= 8) return {};
    std::string path(url.substr(8));
    if (path.size() >= 2) path[1] = ':';
    std::replace(path.begin() + std::min<size_t>(2, path.size()), path.end(), '/', '\\');
    return path;
}

NetscapeDriver::NetscapeDriver(DriverHost& host, const BrowserEntry& entry)
    : BrowserDriver(host, entry.token) {
    // The major version sits in the high word, so everything from 4.0 (0x40000) up counts as new.
    new_version_ = file_version_ms(entry.server_path.value_or("")) > 0x3FFFF;
    keys_ = default_key_slots(BrowserKind::netscape, new_version_);
}

NetscapeDriver::~NetscapeDriver() {
    if (retry_timer_ != 0) sys().time().time_kill_event(retry_timer_);
}

// Registry values, cut to 29 characters, replace the default view class and caption. The result is
// true even without a network object, because local pages can still be read.
bool NetscapeDriver::initialise() {
    const ValueNames& names = host_.names();
    if (RegKey entry = open_browser_entry(token_)) {
        if (auto v = read_text_value(entry.get(), names.frame01, kPathBuffer))
            view_class_ = v->substr(0, kClassChars);
        if (auto v = read_text_value(entry.get(), names.x_caption, kPathBuffer)) {
            caption_suffix_ = v->substr(0, kClassChars);
        }
    }
    load_keys(BrowserKind::netscape);
    if (!network_) {
        network_ = host_.create_network_object();
        if (!network_) {
            host_.message_box(load_text(host_.library(), kStrNoNetscapeLinks), MB_ICONINFORMATION);
            return true;
        }
    }
    return true;
}

// The search by suffix alone counts only when the title is empty. Otherwise the exact title is
// tried, then the title with the suffix, such as "Home - NETSCAPE" for "Home"; if both fail,
// frame_ ends as 0.
void NetscapeDriver::find_frame_by_caption(const std::string& title) {
    Windows& w = sys().windows();
    frame_ = w.find_window(std::nullopt, caption_suffix_);
    if (!title.empty()) {
        frame_ = w.find_window(std::nullopt, title);
        if (frame_ == 0) frame_ = w.find_window(std::nullopt, title + " - " + caption_suffix_);
    }
}

bool NetscapeDriver::locate_windows() {
    DdeLink& dde = host_.dde();
    if (!dde.connect(kGetWindowInfo)) return false;
    char item[16];
    std::snprintf(item, sizeof item, "%x", window_id_);
    auto reply = dde.request(item);
    // Together with the first request this makes up to four tries, one second apart.
    for (int attempt = 0; !reply && attempt < 3; ++attempt) {
        sys().time().sleep(1000);
        reply = dde.request(item);
    }
    Windows& w = sys().windows();
    if (!reply) {
        frame_ = w.find_window(std::nullopt, caption_suffix_);
    } else {
        std::string text(reply->begin(), std::find(reply->begin(), reply->end(), uint8_t{0}));
        auto fields = split_dde_text(text);
        find_frame_by_caption(fields.size() >= 2 ? unquote(fields[1]) : std::string());
    }
    // The view may be 0 while the method still succeeds, since the result depends on the frame
    // alone.
    view_ = frame_ != 0 ? w.find_window_ex(frame_, 0, view_class_, std::nullopt) : 0;
    dde.disconnect();
    return frame_ != 0;
}

// True means that the close message was posted and 1.5 s have passed, not that the window is gone.
bool NetscapeDriver::close_browser() {
    if (frame_ == 0) return false;
    sys().windows().post_message(frame_, WM_CLOSE, 0, 0);
    sys().time().sleep(1500);
    return true;
}

bool NetscapeDriver::url_echo(bool on) {
    if (echo_registered_ == on) return true;
    DdeLink& dde = host_.dde();
    bool ok = dde.connect(on ? kRegisterURLEcho : kUnRegisterURLEcho) && dde.poke("\"VTAPP\"");
    // The flag changes only after a successful poke, so a failed switch is tried again on the next
    // call.
    if (ok) echo_registered_ = on;
    dde.disconnect();
    return ok;
}

bool NetscapeDriver::on_url_echo(std::string_view item) {
    if (host_.numeric_navigation() == 0) return false;
    auto fields = split_dde_text(item.substr(0, 255));
    // Without the network object only local pages can be read, so only their echoes are worth a fetch.
    const bool readable = network_ || (fields.size() > 0 && is_file_url(unquote(fields[0])));
    // Both URLs are compared with their quotes on. An echo turned down by the other tests does not
    // touch last_echo_, so it cannot block a later fetch of the same URL.
    if (readable && fields.size() == 4 && netscape_fetches_mime(fields[1]) &&
        !equal_ignoring_case(fields[0], last_echo_)) {
        last_echo_ = fields[0];
        page_url_ = unquote(fields[0]);
        // The message carries the address of page_url_, not a copy, so the member must stay alive
        // until the message is handled. A newer echo handled before then replaces the text it
        // points to. owns_url recognises the address.
        sys().windows().post_message(host_.our_view(), WM_FETCHPAGE, 0, reinterpret_cast<Lparam>(&page_url_));
    }
    return true;
}

bool NetscapeDriver::fetch_page(std::string_view url) {
    if (is_file_url(url)) {
        read_local_page(host_.links(), url, file_url_path(url));
        return true;
    }
    if (!network_) return false;
    if (!network_->open(url)) {
        long status = network_->status();
        network_->close();
        if (status == kStatusTryAgain) arrange_retry(std::string(url));
        return false;
    }
    LinkTable& links = host_.links();
    links.SetBase(url);
    // Counts empty reads over the whole page; arriving data does not reset it. The tenth one gives
    // up, after nine waits of one second.
    int empty_reads = 0;
    std::string buffer;
    for (;;) {
        int n = network_->read(buffer, kReadChars);
        if (n < 0) {
            long status = network_->status();
            network_->close();
            // The end of the page and a failed read both arrive as a negative count, so the status
            // decides between them: only 0 is success.
            return status == 0;
        }
        if (n > 0) {
            links.Write(buffer.data(), std::min<size_t>(static_cast<size_t>(n), buffer.size()));
            continue;
        }
        if (++empty_reads >= kMaxEmptyReads) {
            network_->status();
            network_->close();
            return false;
        }
        sys().time().sleep(1000);
    }
}

// Only one retry is pending at a time: a new refusal cancels the earlier timer and replaces its
// URL.
void NetscapeDriver::arrange_retry(const std::string& url) {
    Time& time = sys().time();
    if (retry_timer_ != 0) time.time_kill_event(retry_timer_);
    retry_url_ = url;
    const Hwnd view = host_.our_view();
    // The destructor kills a pending event, so the driver outlives every firing.
    retry_timer_ = time.time_set_event(kRetryMs, [this, view] {
        // Cleared first, so that neither a later refusal nor the destructor tries to kill an event
        // that has already fired.
        retry_timer_ = 0;
        if (!retry_url_.empty()) {
            sys().windows().post_message(view, WM_FETCHPAGE, 0, reinterpret_cast<Lparam>(&retry_url_));
        }
    });
}

// Outside dialog mode, a foreground window with a child of the view class is adopted as the
// browser, and failing that the known frame is activated. Dialog mode looks at the parent of the
// foreground window instead, and may adopt that parent, but succeeds there only if the view itself
// is in front.
bool NetscapeDriver::bring_to_front() {
    Windows& w = sys().windows();
    Hwnd fg = w.get_foreground_window();
    if (fg != 0 && fg == frame_) return true;
    if (dialog_mode_) {
        Hwnd p = w.get_parent(fg);
        if (p != 0 && p == frame_) return fg == view_;
        Hwnd child = p != 0 ? w.find_window_ex(p, 0, view_class_, std::nullopt) : 0;
        if (child == 0) return false;
        frame_ = p;
        view_ = child;
        return fg == child;
    }
    if (Hwnd child = fg != 0 ? w.find_window_ex(fg, 0, view_class_, std::nullopt) : 0) {
        frame_ = fg;
        view_ = child;
        return true;
    }
    if (frame_ == 0 || !w.set_foreground_window(frame_)) return false;
    if (w.is_iconic(frame_)) w.show_window(frame_, SW_RESTORE);
    return true;
}

bool NetscapeDriver::key(uint8_t vk, bool up, bool keep_focus) {
    // The digit keys 1 to 5 and F1 are refused before any window is touched.
    if ((vk >= 0x31 && vk <= 0x35) || vk == 0x70) return false;
    if (!bring_to_front()) return false;
    key_event(vk, up);
    // Without keep_focus the foreground goes back to our view after every single key event, down
    // or up.
    if (!keep_focus) sys().windows().set_foreground_window(host_.our_view());
    return true;
}

bool NetscapeDriver::cancel() {
    tap(0x1B);
    return true;
}

bool NetscapeDriver::enter() {
    tap(0x0D);
    return true;
}

bool NetscapeDriver::reset_keys() {
    load_keys(BrowserKind::netscape);
    return true;
}

}  // namespace orvix::webnav
