// The deck's link to the remote-control service: its registration as an application, the drives the
// service reported at start-up, and the reports it sends back.
//
// Rules it keeps:
// - every call goes through the entry points bound from "rclkapi.dll"; a missing one counts as a failed call;
// - reports are sent only while the service's current drive is still the drive it reported at start-up
//   (compared by first letter), so a deck on a drive the service has left stays quiet;
// - the registration is released once, and only when it was made.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "service/rclk_client.h"

namespace orvix::deck {

// Whether two drive texts start with the same letter, in either case; an empty text matches nothing.
bool same_first_letter(std::string_view a, std::string_view b);

class ServiceLink {
  public:
    // rclkRegisterApp for `window`; false when the library is not bound or the service refused.
    bool register_window(Hwnd window);
    // rclkGetCap 0x1001 into service_drive and drive_letters; false leaves both empty.
    bool read_drives();
    // The disc type in the service's current drive (rclkGetCap 0x1002); -1 when it cannot be read.
    int disc_type();
    // A one-value capability (rclkGetCap into `value`); false when it cannot be read.
    bool get_capability(uint16_t capability, uint32_t& value);
    // rclkSetCap with `value` and no data; false when it was refused.
    bool set_capability(uint16_t capability, uintptr_t value);
    // rclkSetFirstApp, when registered.
    void set_first();
    // Whether the service's current drive is still service_drive.
    bool on_service_drive();
    // An application message kind 1, sub 1 with the play state, sent when on the service drive.
    void report_play_state(uint16_t state);
    // An application message kind 1, sub 4: the announcement `code` with a number, sent when on the service
    // drive.
    void announce(uint16_t code, uint16_t number);
    // Asks the service to speak the voice of an event (rclkQueryApp 1088).
    void say_voice(uint16_t event);
    void unregister();

    uint32_t app_id() const { return app_id_; }
    uint16_t message() const { return message_; }
    const std::string& service_drive() const { return service_drive_; }
    const std::string& drive_letters() const { return drive_letters_; }

  private:
    rclk::RclkClient client_;
    uint32_t app_id_ = 0;
    uint16_t message_ = 0;
    std::string service_drive_;
    std::string drive_letters_;
};

}  // namespace orvix::deck
