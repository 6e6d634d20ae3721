// The platform's named constants a resource script may use: window, dialog and control styles (WS_*, WS_EX_*,
// DS_*, BS_*, ES_*, SS_*, LBS_*, CBS_*, SBS_*, and the common controls' TBS_*, UDS_*, TCS_*, LVS_*, TVS_*,
// PBS_*), menu types and states (MFT_*, MFS_*), virtual keys (VK_*), dialog answer ids (IDOK...) and the
// version-information flags (VS_FF_*, VOS_*, VFT_*, VFT2_*), with the platform's numbers.
//
// VS_VERSION_INFO (1), the usual name of the version resource, is here too.
//
// One table holds them all, so a name means the same everywhere in a script; a script's own #define of the
// same name wins over it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvix {

// The value of a platform constant by its exact (upper-case) name.
std::optional<uint32_t> platform_constant(std::string_view name);

}  // namespace orvix
