/*
 * Answers questions about drive models, firmware quirks and panel keys from three constant tables.
 * Each lookup is a linear scan, and a miss has its own answer: nullptr for a model, default quirks
 * for firmware, 0 for a key. Nothing here changes at run time, so the returned pointers and spans
 * stay valid.
 */
#include "platform/drive/drive_models.h"

#include <array>

#include "platform/drive/text_util.h"

namespace orvix::drive {

namespace {

// The order matters: default_drive_model and plain_drive_model pick rows 1 and 2 by index.
constexpr std::array<DriveModel, 3> kModels{{
    // product    revision  IR     button file   idle  spin-up
    {"KX3310B", "105c", true, "vt12x.rcb", 0x0B, 1400},
    {"KX3710B", "107a", true, "vt16x.rcb", 0x0B, 1000},
    {"KX2400A", "100a", false, "", 0x09, 1200},
}};

struct QuirkRow {
    std::string_view product;
    std::string_view revision_prefix;
    FirmwareQuirks quirks;
};
constexpr std::array<QuirkRow, 1> kQuirks{{
    {"KX3310B", "105c", FirmwareQuirks{.setup_page_defaults_only = true}},
}};

constexpr std::array<PanelKey, 11> kPanelKeys{{
    {"Stop", 0x0001},
    {"Play", 0x0002},
    {"Rewind", 0x0004},
    {"Forward", 0x0008},
    {"PrevTrack", 0x0010},
    {"NextTrack", 0x0020},
    {"VolumeDown", 0x0040},
    {"VolumeUp", 0x0080},
    {"Pause", 0x0100},
    {"SpecialMode", 0x0200},
    {"SpeakNumber", 0x0400},
}};

}  // namespace

std::span<const DriveModel> drive_models() {
    return kModels;
}

const DriveModel* find_drive_model(std::string_view product) {
    for (const DriveModel& m : kModels)
        if (m.product == product) return &m;
    return nullptr;
}

const DriveModel& plain_drive_model() {
    return kModels[2];
}
const DriveModel& default_drive_model() {
    return kModels[1];
}

// The first matching row wins. Only the start of the revision is compared, so the prefix "105c"
// also covers "105c2", while the shorter "105" does not match.
FirmwareQuirks firmware_quirks(std::string_view product, std::string_view revision) {
    for (const QuirkRow& q : kQuirks)
        if (q.product == product && revision.substr(0, q.revision_prefix.size()) == q.revision_prefix)
            return q.quirks;
    return {};
}

std::span<const PanelKey> panel_keys() {
    return kPanelKeys;
}

// Every mask in the table is a nonzero bit, which leaves 0 free to mean an unknown name.
uint16_t panel_key_mask(std::string_view name) {
    for (const PanelKey& k : kPanelKeys)
        if (equals_no_case(k.name, name)) return k.mask;
    return 0;
}

}  // namespace orvix::drive
