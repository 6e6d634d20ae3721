// ExplorerDriver ("method" 2): finds the browser's windows by class, follows its URL echo and reads each
// loaded page from the browser's cache through the internet library, opened offline.
//
// Rules kept:
// - the version splits at 4.70 (file version above 0x40046 is the newer browser), which picks the view
//   class, the Home keys and the key-map base;
// - an echo is fetched with NumericNavigation on, exactly 3 fields and the MIME field "text/html" (quoted);
//   the same URL echoed twice is fetched twice;
// - local paths ("C:\...") are parsed from disk; a page the cache answers with error 13 is retried every 2 s;
// - the older browser's Save As types a file name SV0, SV1, ... for the life of the driver.
#pragma once

#include <memory>
#include <string>

#include "webnav/browser_driver.h"
#include "webnav/page_channels.h"

namespace orvix::webnav {

class ExplorerDriver final : public BrowserDriver {
  public:
    static constexpr const char* kFrameClass = "IEFrame";
    static constexpr const char* kNewViewClass = "Internet Explorer_Server";
    static constexpr const char* kOldViewClass = "Shell DocObject View";

    ExplorerDriver(DriverHost& host, const BrowserEntry& entry);
    ~ExplorerDriver() override;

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
    bool save_as(bool keep_focus) override;
    bool cancel() override;
    bool enter() override;
    int key_map_base() const override { return key_map_base_id(BrowserKind::explorer, new_version_); }
    bool reset_keys() override;

    bool owns_url(const std::string* url) const override { return url == &page_url_; }

    Hwnd frame_window() const { return frame_; }
    Hwnd view_window() const { return view_; }
    const std::string& frame_class() const { return frame_class_; }
    const std::string& view_class() const { return view_class_; }
    int save_counter() const { return save_counter_; }

  private:
    bool key(uint8_t vk, bool up, bool keep_focus);
    bool has_frame_class(Hwnd hwnd) const;
    Hwnd view_of(Hwnd frame) const;

    std::string frame_class_ = kFrameClass;
    std::string view_class_;
    Hwnd frame_ = 0;
    Hwnd view_ = 0;
    int save_counter_ = 0;
    std::string page_url_;
    std::unique_ptr<InternetLibrary> internet_;
    InternetLibrary::Handle internet_handle_ = 0;
};

}  // namespace orvix::webnav
