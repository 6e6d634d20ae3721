// The service's libraries as an installed PC has them: "rclkapi.dll" with its entry points by ordinal, and
// its resource library "apires.dll" (the button display names 100 to 148 and the auto-insert warning 149).
#pragma once

#include "platform/core/machine.h"

namespace orvix::rclk {

Library rclkapi_library();
Library apires_library();

}  // namespace orvix::rclk
