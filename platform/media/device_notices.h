// Device notices: the system tells every top-level window when a disc arrives in or leaves a drive.
//
// The notice is WM_DEVICECHANGE, sent to each top-level window in turn from a system thread, with a volume
// record whose unit mask has the drive's bit and whose flags have the media bit. A disc leaving a drive
// (tray opened by hand, disc taken out) gives remove-complete; a disc arriving gives arrival.
#pragma once

#include <array>
#include <cstdint>

namespace orvix {

inline constexpr uint32_t DBT_DEVICEARRIVAL = 0x8000;
inline constexpr uint32_t DBT_DEVICEQUERYREMOVE = 0x8001;
inline constexpr uint32_t DBT_DEVICEREMOVEPENDING = 0x8003;
inline constexpr uint32_t DBT_DEVICEREMOVECOMPLETE = 0x8004;
inline constexpr uint32_t DBT_DEVTYP_VOLUME = 2;
inline constexpr uint16_t DBTF_MEDIA = 1;

struct DevBroadcastVolume {
    uint32_t dbcv_size = sizeof(DevBroadcastVolume);
    uint32_t dbcv_devicetype = DBT_DEVTYP_VOLUME;
    uint32_t dbcv_reserved = 0;
    uint32_t dbcv_unitmask = 0;
    uint16_t dbcv_flags = 0;
};

class Machine;

class DeviceNotices {
  public:
    explicit DeviceNotices(Machine& machine) : machine_(machine) {}
    void media_arrived(char letter) { broadcast(DBT_DEVICEARRIVAL, letter); }
    void media_removed(char letter) { broadcast(DBT_DEVICEREMOVECOMPLETE, letter); }
    void broadcast(uint32_t event, char letter);

  private:
    Machine& machine_;
    // The volume records handed out, one per drive letter: they live as long as the machine, so a window that
    // reads one late never reads a freed record.
    DevBroadcastVolume volumes_[26] = {};
};

}  // namespace orvix
