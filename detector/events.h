// `EventHandler`: the control panel's answer to every event the service sends its hook.
//
// The answer is 1 (handled) or 2 (pass it on to the applications and, failing them, the service's global
// action). Every remote button except shift lock and mouse mode lights the activity lamp first; the service's
// "no event" puts it out. While the launcher menu shows, every event is answered 1, so that nothing behind
// the menu acts on it.
#pragma once

#include <cstdint>

#include "platform/core/types.h"
#include "service/rclkapi.h"

namespace orvix::detector {

// `record` may be null (the handler then reads no field of it).
Lresult EventHandler(uint16_t code, const rclk::StateRecord* record);

}  // namespace orvix::detector
