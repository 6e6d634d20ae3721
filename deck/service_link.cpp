/*
 * Wraps the service's entry points so that a missing one and a refused call look the same to the
 * deck. register_window has to come first, since it binds the library and obtains the application
 * id that the capability calls pass. read_drives then records the start-up drive, and the reports
 * compare the service's present drive with it each time they are sent.
 */
#include "deck/service_link.h"

#include <cctype>

namespace orvix::deck {

namespace {

// Room for what rclkGetCap 0x1001 writes: "X:" and up to 26 letters; the deck keeps up to 39 characters.
constexpr size_t kDriveText = 40;

}  // namespace

bool same_first_letter(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) return false;
    // The casts are needed because toupper is undefined for negative character values other than
    // EOF.
    return std::toupper(static_cast<unsigned char>(a[0])) == std::toupper(static_cast<unsigned char>(b[0]));
}

bool ServiceLink::register_window(Hwnd window) {
    if (!client_.bind() || !client_.register_app) return false;
    uint16_t message = 0;
    uint32_t id = 0;
    if (client_.register_app(window, &message, &id) != rclk::RCLK_OK) return false;
    // Both results are stored only after success, so a refused registration leaves the id at 0 and
    // unregister has nothing to release.
    message_ = message;
    app_id_ = id;
    return true;
}

bool ServiceLink::read_drives() {
    service_drive_.clear();
    drive_letters_.clear();
    if (!client_.get_cap) return false;
    char drive[kDriveText] = {};
    char letters[kDriveText] = {};
    if (client_.get_cap(app_id_, rclk::CAP_DRIVE, drive, letters) != rclk::RCLK_OK) return false;
    // The texts are read up to their first zero, so the last byte is forced to zero in case the
    // service filled a whole buffer.
    drive[kDriveText - 1] = letters[kDriveText - 1] = '\0';
    service_drive_ = drive;
    drive_letters_ = letters;
    return true;
}

int ServiceLink::disc_type() {
    if (!client_.get_cap) return -1;
    uint32_t type = 0;
    if (client_.get_cap(app_id_, rclk::CAP_DISC_TYPE, &type, nullptr) != rclk::RCLK_OK) return -1;
    return static_cast<int>(type);
}

bool ServiceLink::get_capability(uint16_t capability, uint32_t& value) {
    if (!client_.get_cap) return false;
    uint32_t read = 0;
    if (client_.get_cap(app_id_, capability, &read, nullptr) != rclk::RCLK_OK) return false;
    value = read;
    return true;
}

bool ServiceLink::set_capability(uint16_t capability, uintptr_t value) {
    return client_.set_cap && client_.set_cap(app_id_, capability, value, nullptr) == rclk::RCLK_OK;
}

void ServiceLink::set_first() {
    if (app_id_ != 0 && client_.set_first_app) client_.set_first_app(app_id_);
}

bool ServiceLink::on_service_drive() {
    if (!client_.get_cap) return false;
    char drive[kDriveText] = {};
    char letters[kDriveText] = {};
    if (client_.get_cap(app_id_, rclk::CAP_DRIVE, drive, letters) != rclk::RCLK_OK) return false;
    // If read_drives failed, service_drive_ is empty and matches nothing, so no reports are sent.
    return same_first_letter(drive, service_drive_);
}

void ServiceLink::report_play_state(uint16_t state) {
    if (!client_.query_app || !on_service_drive()) return;
    rclk::AppMessage record{};
    record.header.kind = 1;
    record.header.sub = 1;
    record.header.value = state;
    // The service's answer does not change what the deck does next.
    client_.query_app(rclk::AppMessageEvent, reinterpret_cast<uintptr_t>(&record));
}

void ServiceLink::announce(uint16_t code, uint16_t number) {
    if (!client_.query_app || !on_service_drive()) return;
    rclk::AppMessage record{};
    record.header.kind = 1;
    record.header.sub = 4;
    // The number takes the upper 16 bits and the code the lower: number 3 with code 5 gives
    // 0x00030005. Widening to 32 bits before the shift keeps numbers from 0x8000 up out of the
    // sign bit.
    record.header.value = uint32_t{number} << 16 | code;
    client_.query_app(rclk::AppMessageEvent, reinterpret_cast<uintptr_t>(&record));
}

void ServiceLink::say_voice(uint16_t event) {
    if (client_.query_app) client_.query_app(rclk::PlayVoice, event);
}

void ServiceLink::unregister() {
    if (app_id_ == 0) return;
    if (client_.unregister_app) client_.unregister_app(app_id_);
    // An id of 0 means not registered, which makes a second call do nothing and also silences
    // set_first.
    app_id_ = 0;
}

}  // namespace orvix::deck
