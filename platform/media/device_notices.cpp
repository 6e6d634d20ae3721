#include "platform/media/device_notices.h"

#include "platform/core/machine.h"

namespace orvix {

void DeviceNotices::broadcast(uint32_t event, char letter) {
    const int index = (letter & ~0x20) - 'A';
    if (index < 0 || index > 25) return;
    DevBroadcastVolume& volume = volumes_[index];
    volume = DevBroadcastVolume{};
    volume.dbcv_unitmask = 1u << index;
    volume.dbcv_flags = DBTF_MEDIA;
    machine_.spawn_system_thread("device notice", [this, event, &volume] {
        // One window at a time, each answering before the next hears of it; a window that does not answer
        // within a while is skipped, as the system does.
        Windows& win = machine_.windows();
        for (Hwnd h : win.enum_windows()) {
            Lresult ignored = 0;
            win.send_message_timeout(h, WM_DEVICECHANGE, event, reinterpret_cast<Lparam>(&volume), 30000,
                                     &ignored);
        }
    });
}

}  // namespace orvix
