// WebNavApp: the navigator's application object, its frame and its view.
//
// Rules kept:
// - one copy at a time (a counter shared by every copy, starting at -1; only the copy that makes it 0 runs,
//   and every copy gives its increment back on the way out);
// - any failed start step ends the program through the same exit path as a normal end;
// - while no driver is connected the service's buttons are answered 2;
// - "WM_VTWEBNAV_CHANGE" is answered as the control panel expects: 0x0B01 to the presence query (with an
//   answer posted to every top-level window), 1 to everything else.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "appkit/doc_template.h"
#include "service/rclk_client.h"
#include "webnav/browser_driver.h"
#include "webnav/buttons.h"
#include "webnav/dde_link.h"
#include "webnav/parser/link_table.h"
#include "webnav/settings.h"

namespace orvix::webnav {

// "WM_VTWEBNAV_CHANGE" codes.
inline constexpr Wparam kChangeSaved = 0, kChangeKeymap = 1, kChangeNumeric = 2, kChangeReconnect = 10,
                        kChangeEnd = 0x0B00, kChangePresence = 0x0B01;
inline constexpr const char* kChangeMessage = "WM_VTWEBNAV_CHANGE";
// The view's command that fetches the last page again.
inline constexpr int kCmdOpenPrevious = 32771;
inline constexpr int ID_HELP_FINDER = 0xE146, ID_APP_ABOUT = 0xE140;

class WebNavApp final : public appkit::DocumentApp, public DriverHost, public ButtonHost {
  public:
    WebNavApp();
    ~WebNavApp() override;

    static WebNavApp* nav();

    bool init_instance() override;
    int exit_instance() override;

    // The frame's messages.
    std::optional<Lresult> frame_message(uint32_t message, Wparam wp, Lparam lp);
    void on_frame_focus();
    // Fetch requests and the refetch timer of the view.
    void fetch(const std::string* url);
    void refetch();
    BrowserDriver* current_driver() { return driver_.get(); }

    bool icon() const { return icon_; }
    const ValueNames& value_names() const { return names_; }
    uint32_t n_timeout() const { return settings_.n_timeout; }

    // DriverHost
    DdeLink& dde() override { return dde_; }
    LinkTable& links() override { return links_; }
    const ValueNames& names() override { return names_; }
    ModuleHandle library() override { return library_; }
    Hwnd our_view() override;
    int numeric_navigation() override { return settings_.numeric_navigation; }
    int message_box(std::string_view text, uint32_t style) override;
    std::unique_ptr<NetworkObject> create_network_object() override;
    std::unique_ptr<InternetLibrary> load_internet_library() override;

    // ButtonHost
    BrowserDriver* driver() override { return connected_ ? driver_.get() : nullptr; }
    void set_first() override;
    void speak(uint32_t code) override;
    void post_close() override;
    void post_reconnect() override;
    uint32_t now() override;
    void sleep(uint32_t ms) override;
    std::optional<std::string> link(int n) override { return links_.Lookup(n); }
    void open_url(std::string_view url) override { dde_.open_url(url); }
    bool verbose() override { return verbose_; }
    void set_caption(std::string_view text) override;
    std::string label(int id) override;

  private:
    bool start();
    bool connect_browser();
    void install(std::unique_ptr<BrowserDriver> driver);
    void drop_driver();
    void reconnect();
    std::string text(int id) const;

    int32_t* live_copies_ = nullptr;
    bool counted_ = false;
    ModuleHandle library_ = 0;
    rclk::RclkClient service_;
    uint32_t app_id_ = 0;
    uint16_t service_message_ = 0;
    uint32_t change_message_ = 0;
    bool connected_ = false;
    int browser_type_ = 4;
    bool icon_ = false;
    bool verbose_ = false;
    ValueNames names_;
    AppSettings settings_;
    DdeLink dde_;
    LinkTable links_;
    std::unique_ptr<BrowserDriver> driver_;
    std::unique_ptr<ButtonHandler> buttons_;
};

}  // namespace orvix::webnav
