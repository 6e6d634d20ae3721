// Any text as a disc-image manifest: the parser either refuses it with a message naming the file, or yields a
// disc whose table of contents is consistent, which the drive then answers about without going out of bounds.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/drive/cd_drive.h"
#include "platform/drive/disc_image.h"

using namespace orvix::drive;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto manifest = parse_disc_manifest(text, "fuzz/disc.txt");
    if (!manifest) {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        if (manifest.error().rfind("fuzz/disc.txt", 0) != 0) std::abort();
        return 0;
    }
    const DiscManifest& m = *manifest;
    // The emptiness test comes first because back() needs a track. The hint must fit in four bits,
    // as the key page check at the end relies on it.
    if (m.tracks.empty() || m.hint > 15 || !(m.tracks.back().start < m.leadout)) std::abort();
    for (size_t i = 0; i < m.tracks.size(); ++i) {
        if (m.tracks[i].number != i + 1) std::abort();
        // Strictly rising starts, with the last one before the lead-out, leave no track empty.
        if (i > 0 && !(m.tracks[i - 1].start < m.tracks[i].start)) std::abort();
    }
    DiscImage disc = build_disc_image("fuzz", m, {});
    if (!disc.sector16.empty() && disc.sector16.size() != kSectorSize) std::abort();

    orvix::VirtualClock clock(0);
    DriveConfig config = *drive_config_for('E', "KX3710B");
    CdDrive drive(clock, config);
    drive.load_at_boot(std::move(disc));
    std::vector<uint8_t> buf(804);
    // READ TOC with addresses as minutes, seconds and frames. The starting track is the input's
    // first byte, so it may be one the disc lacks; the length 0x0324 is 804, the buffer's size.
    const uint8_t toc[10] = {0x43, 0x02, 0, 0, 0, 0, data[0], 0x03, 0x24, 0};
    drive.execute(toc, buf);
    const uint8_t toc_lba[10] = {0x43, 0x00, 0, 0, 0, 0, 0, 0x03, 0x24, 0};
    drive.execute(toc_lba, buf);
    std::vector<uint8_t> sector(2 * kSectorSize);
    // The last address is the final sector before the lead-out. As each read asks for two sectors,
    // that one runs a sector past the end.
    for (uint32_t lba : {0u, 16u, 17u, static_cast<uint32_t>(msf_to_lba(m.leadout)) - 1}) {
        // READ(12): the address is big-endian in bytes 2 to 5, the sector count in bytes 6 to 9.
        const uint8_t read[12] = {0xA8,
                                  0,
                                  static_cast<uint8_t>(lba >> 24),
                                  static_cast<uint8_t>(lba >> 16),
                                  static_cast<uint8_t>(lba >> 8),
                                  static_cast<uint8_t>(lba),
                                  0,
                                  0,
                                  0,
                                  2,
                                  0,
                                  0};
        drive.execute(read, sector);
    }
    const auto page = drive.key_page();
    if ((page[11] >> 4) != m.hint) std::abort();
    return 0;
}
