// orvixhlp: the pump host. A program without a visible window whose only job is to give the remote-control
// service a thread, a window and a 200 ms timer; every poll and delivery of the service runs on its window
// thread. It binds the service's entry points 2 (rclkInit) and 3 (rclkEventHandler) at load time.
#pragma once

#include "platform/core/machine.h"

namespace orvix::pumphost {

int orvixhlp_main(const StartInfo& start);

}  // namespace orvix::pumphost
