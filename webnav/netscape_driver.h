// NetscapeDriver ("method" 3): finds the browser's windows through its window information and caption,
// follows its URL echo, and reads each loaded page through the browser's network automation object.
//
// Rules kept:
// - an echo is fetched only with NumericNavigation on, the object available, exactly 4 fields, an HTML or
//   parser MIME field, and a URL that differs (ignoring case) from the last one echoed: once per URL;
// - "file:" URLs are read from the disk, their base left alone;
// - a refused open with status 256 is retried once per refusal after 2 s; other failures are dropped;
// - Bring to front in dialog mode never activates the browser; it only judges the window in front.
#pragma once

#include <memory>
#include <string>

#include "webnav/browser_driver.h"

namespace orvix::webnav {

class NetscapeDriver final : public BrowserDriver {
  public:
    static constexpr const char* kDefaultViewClass = "Afx:400000:3028";
    static constexpr const char* kDefaultCaption = "NETSCAPE";

    NetscapeDriver(DriverHost& host, const BrowserEntry& entry);
    ~NetscapeDriver() override;

    bool initialise() override;
    bool locate_windows() override;
    bool close_browser() override;
    bool url_echo(bool on) override;
    bool refetch() override { return fetch_page(page_url_); }
    bool fetch_page(std::string_view url) override;
    bool bring_to_front() override;
    bool key_up(uint8_t vk, bool keep_focus) override { return key(vk, true, keep_focus); }
    bool key_down(uint8_t vk, bool keep_focus) override { return key(vk, false, keep_focus); }
    bool on_url_echo(std::string_view item) override;
    bool cancel() override;
    bool enter() override;
    int key_map_base() const override { return key_map_base_id(BrowserKind::netscape, new_version_); }
    bool reset_keys() override;

    bool owns_url(const std::string* url) const override { return url == &page_url_ || url == &retry_url_; }

    Hwnd frame_window() const { return frame_; }
    Hwnd view_window() const { return view_; }
    const std::string& caption_suffix() const { return caption_suffix_; }

  private:
    bool key(uint8_t vk, bool up, bool keep_focus);
    void find_frame_by_caption(const std::string& title);
    void arrange_retry(const std::string& url);

    Hwnd frame_ = 0;
    Hwnd view_ = 0;
    std::string view_class_ = kDefaultViewClass;
    std::string caption_suffix_ = kDefaultCaption;
    std::unique_ptr<NetworkObject> network_;
    std::string last_echo_;
    std::string page_url_;
    std::string retry_url_;
    uint32_t retry_timer_ = 0;
};

// Whether an echo's MIME field is one the Netscape driver fetches.
bool netscape_fetches_mime(std::string_view field);
// The disk path of a "file:" URL: from its ninth character, the second made ':' and '/' turned to '\'.
std::string file_url_path(std::string_view url);

}  // namespace orvix::webnav
