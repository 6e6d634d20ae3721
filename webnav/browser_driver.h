// BrowserDriver: how the navigator reaches one browser. The program holds one driver at a time, made from
// the browser entry it connected to, and calls the fixed set of operations below.
//
// Rules kept:
// - an operation a driver does not offer does nothing and reports failure (false / 0);
// - key macros go through key_down / key_up for their first key, which bring the browser to the front, and
//   send nothing at all when that fails; the other keys are plain key events;
// - pages reach the link table only while NumericNavigation is on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/system.h"
#include "webnav/key_map.h"
#include "webnav/settings.h"

namespace orvix::webnav {

class DdeLink;
class LinkTable;
class NetworkObject;
class InternetLibrary;

// What drivers need from the program around them.
class DriverHost {
  public:
    virtual ~DriverHost() = default;
    virtual DdeLink& dde() = 0;
    virtual LinkTable& links() = 0;
    virtual const ValueNames& names() = 0;
    virtual ModuleHandle library() = 0;
    virtual Hwnd our_view() = 0;
    virtual int numeric_navigation() = 0;
    virtual int message_box(std::string_view text, uint32_t style) = 0;
    // The page channels; null when the platform does not offer them.
    virtual std::unique_ptr<NetworkObject> create_network_object() = 0;
    virtual std::unique_ptr<InternetLibrary> load_internet_library() = 0;
};

// The view's request to fetch a page: lParam points to a URL the driver holds.
inline constexpr uint32_t WM_FETCHPAGE = 0x0480;
// The view's timer that refetches a page Internet Explorer's cache refused.
inline constexpr uintptr_t FETCH_TIMER_ID = 0x0480;

class BrowserDriver {
  public:
    BrowserDriver(DriverHost& host, std::string token);
    BrowserDriver(const BrowserDriver&) = delete;
    BrowserDriver& operator=(const BrowserDriver&) = delete;
    virtual ~BrowserDriver() = default;

    virtual bool initialise() { return false; }
    virtual bool locate_windows() { return false; }
    virtual bool close_browser() { return false; }
    // The browser's first window id through "WWW_ListWindows"; 0 when it does not answer.
    virtual uint32_t list_windows();
    virtual bool url_echo(bool /*on*/) { return false; }
    virtual bool refetch() { return false; }
    virtual bool fetch_page(std::string_view /*url*/) { return false; }
    virtual bool bring_to_front() { return false; }
    virtual bool key_up(uint8_t /*vk*/, bool /*keep_focus*/) { return false; }
    virtual bool key_down(uint8_t /*vk*/, bool /*keep_focus*/) { return false; }
    virtual bool on_url_echo(std::string_view /*item*/) { return false; }
    // Sends the macro of a key slot (Home, Print, Back, ...).
    virtual bool run_slot(int slot, bool keep_focus);
    virtual bool save_as(bool keep_focus) { return run_slot(kSlotSaveAs, keep_focus); }
    virtual bool cancel() { return false; }
    virtual bool enter() { return false; }
    virtual int key_map_base() const { return 0; }
    virtual bool reset_keys() { return false; }
    void set_dialog_mode(bool on) { dialog_mode_ = on; }

    // Whether `url` is one of this driver's own URL buffers, which WM_FETCHPAGE points to; a request
    // posted by a driver since replaced must not be read.
    virtual bool owns_url(const std::string* /*url*/) const { return false; }

    uint32_t window_id() const { return window_id_; }
    const KeySlots& keys() const { return keys_; }
    bool echo_registered() const { return echo_registered_; }
    bool new_version() const { return new_version_; }

  protected:
    // The default slots of `kind`, then the entry's key map ("Keymap", else the built-in map of "Lang",
    // written back to "Keymap").
    void load_keys(BrowserKind kind);
    // Presses and releases a key without any checks.
    static void tap(uint8_t vk);
    static void key_event(uint8_t vk, bool up, uintptr_t extra = 0);

    DriverHost& host_;
    std::string token_;
    int entry_index_ = 100;
    uint32_t window_id_ = 0xFFFFFFFF;
    bool dialog_mode_ = false;
    bool echo_registered_ = false;
    bool new_version_ = false;
    KeySlots keys_{};
};

// "method" 4: no browser at all. Bring to front says so.
class NullDriver final : public BrowserDriver {
  public:
    explicit NullDriver(DriverHost& host) : BrowserDriver(host, {}) {}
    uint32_t list_windows() override { return 0; }
    bool bring_to_front() override;
};

// "method" 1: a browser reached only through DDE (opening URLs, listing windows).
class DdeOnlyDriver final : public BrowserDriver {
  public:
    using BrowserDriver::BrowserDriver;
};

// The driver for a "method" value, or null for a value outside 1 to 4.
std::unique_ptr<BrowserDriver> make_driver(int method, DriverHost& host, const BrowserEntry& entry);

}  // namespace orvix::webnav
