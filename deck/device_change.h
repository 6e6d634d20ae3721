// Which device notices close the deck: a disc about to leave or gone from the drive the deck plays for the
// service. Only removal notices (query-remove, remove-pending, remove-complete) for a volume with media
// count; the drive is the lowest of the unit mask's 26 drive bits.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/types.h"

namespace orvix::deck {

// The drive letter of a unit mask's lowest drive bit, or 0 when none of its 26 drive bits is set.
char lowest_drive(uint32_t unit_mask);

// Whether the notice `event` with its record `record` (a volume record, or null) asks the deck to close,
// the deck playing for the service drive `service_drive`.
bool closes_deck(Wparam event, Lparam record, std::string_view service_drive);

}  // namespace orvix::deck
