// The scenario commands that act on the drives, and the transcript records they cause.
//
// `disc L: IMAGE`, `tray L: open|close`, `remove L:`, `remote BUTTON [MS]`, `remote code HEX [MS]` and
// `panel L: KEY [MS]` each become one function here, applied at the machine's current virtual time. They
// answer the records in the order they happened (`tray E: open`, `disc E: none`, `disc E: audio`,
// `tray E: closed`); the caller adds the time stamp. A command that cannot be carried out answers a message
// and changes nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/drive/disc_image.h"
#include "platform/drive/drive_set.h"
#include "platform/drive/remote.h"

namespace orvix::drive {

struct TranscriptRecord {
    std::string kind;                 // "tray" or "disc"
    std::vector<std::string> fields;  // e.g. {"E:", "open"}; an image name with blanks comes quoted
    std::string text() const;         // "tray E: open"
};

using CommandRecords = Result<std::vector<TranscriptRecord>, std::string>;

inline constexpr uint32_t kDefaultHoldMs = 100;

// A sample disc's name or a disc-image folder, as `disc L: IMAGE` takes it.
Result<DiscImage, std::string> resolve_disc_image(std::string_view image, DiscFolderReader& reader);

// disc L: IMAGE — open the tray if needed, take out any disc, put this one in, close the tray.
CommandRecords insert_disc(DriveSet& drives, char letter, DiscImage disc);
// tray L: open|close — no record when the tray is already there.
CommandRecords move_tray(DriveSet& drives, char letter, bool open);
// remove L: — open the tray if needed and take the disc out; the tray stays open.
CommandRecords remove_disc(DriveSet& drives, char letter);
// remote BUTTON [MS] — the button's code from the remote's [Mapping] section.
CommandRecords press_remote_button(DriveSet& drives, const MappingSection& mapping, std::string_view button,
                                   uint32_t hold_ms = kDefaultHoldMs);
// remote code HEX [MS]
CommandRecords press_remote_code(DriveSet& drives, std::string_view hex, uint32_t hold_ms = kDefaultHoldMs);
// panel L: KEY [MS] — a front-panel key of a drive with the IR receiver.
CommandRecords press_panel_key(DriveSet& drives, char letter, std::string_view key,
                               uint32_t hold_ms = kDefaultHoldMs);

}  // namespace orvix::drive
