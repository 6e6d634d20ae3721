// Drive models and front-panel keys as data.
//
// A model is looked up by its product identification (the INQUIRY product field, as the `drive` command of a
// scenario names it). Each row carries what the drive and the machine need to know about that model: its
// default firmware revision, whether it has the IR receiver, which button file its remote belongs to, its
// power-on inactivity timer multiplier and how long a disc takes to spin up. Firmware quirks are a second
// table, keyed by product and revision prefix.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace orvix::drive {

// The vendor identification every model answers in INQUIRY bytes 8..15.
inline constexpr std::string_view kVendorId = "VANTOREL";

struct DriveModel {
    std::string_view product;           // INQUIRY product identification (at most 16 characters)
    std::string_view default_revision;  // INQUIRY revision level (4 characters)
    bool ir_receiver;                   // answers the vendor key, remote setup and remote code pages
    std::string_view button_file;       // the remote's button file installed for this model ("" = none)
    uint8_t idle_multiplier;            // power-on inactivity timer multiplier (low 4 bits of page 0x0D)
    uint32_t spin_up_ms;                // from closing the tray on a disc until the disc is ready
};

std::span<const DriveModel> drive_models();
// The row of a product identification (compared exactly), or nullptr.
const DriveModel* find_drive_model(std::string_view product);
// The model a `plaindrive` line adds: a drive without the IR receiver.
const DriveModel& plain_drive_model();
// The model a machine without any `drive` line has.
const DriveModel& default_drive_model();

// Firmware quirks, by product and revision prefix.
struct FirmwareQuirks {
    // The remote setup page is answered only with its default values (page control 10b); asking for its
    // current values is an illegal request.
    bool setup_page_defaults_only = false;
};
FirmwareQuirks firmware_quirks(std::string_view product, std::string_view revision);

// Front-panel keys: the key names of the `panel` command and the bit each sets in the key page's key mask.
struct PanelKey {
    std::string_view name;
    uint16_t mask;
};
std::span<const PanelKey> panel_keys();
// The mask of a key name (compared without regard to case), or 0 when there is no such key.
uint16_t panel_key_mask(std::string_view name);

}  // namespace orvix::drive
