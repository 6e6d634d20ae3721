/*
 * Decides from a device notice whether the deck must close: closes_deck filters by event and
 * record, then compares the drive found by lowest_drive with the service's.
 */
#include "deck/device_change.h"

#include "deck/service_link.h"
#include "platform/media/device_notices.h"

namespace orvix::deck {

// A mask of 0x14 has bits 2 and 4 set and gives 'C', the lower one.
char lowest_drive(uint32_t unit_mask) {
    for (int bit = 0; bit < 26; ++bit)
        if (unit_mask & (1u << bit)) return static_cast<char>('A' + bit);
    return 0;
}

bool closes_deck(Wparam event, Lparam record, std::string_view service_drive) {
    // The event is checked before the record is read, since lparam need not point to a device
    // record for other events.
    if (event != DBT_DEVICEQUERYREMOVE && event != DBT_DEVICEREMOVEPENDING &&
        event != DBT_DEVICEREMOVECOMPLETE)
        return false;
    const auto* volume = reinterpret_cast<const DevBroadcastVolume*>(record);
    // Other kinds of device carry other records; only a volume's has a unit mask.
    if (!volume || volume->dbcv_devicetype != DBT_DEVTYP_VOLUME || !(volume->dbcv_flags & DBTF_MEDIA))
        return false;
    const char drive = lowest_drive(volume->dbcv_unitmask);
    return drive != 0 && same_first_letter(std::string_view(&drive, 1), service_drive);
}

}  // namespace orvix::deck
