// Key reports and the medium byte of the key page, read every 200 ms as the event cycle reads them.
#include <gtest/gtest.h>

#include "platform/drive/drive_commands.h"
#include "tests/platform/drive/host.h"

namespace orvix::drive::test {
namespace {

// The six bytes are compared in order with page bytes 12..17, where a remote report carries its
// code.
constexpr IrCode kPlay{0x16, 0xE9, 0x16, 0xE9, 0x30, 0x02};

// Each test starts from a fresh host with one drive, E, that has the remote receiver.
class KeyReports : public ::testing::Test {
  protected:
    Host host;
    // Tests go on using this reference after adding more drives, so the host must not move the
    // drives it already holds.
    CdDrive& drive = host.add('E');
    std::vector<uint8_t> page;

    // Refills `page` with a new read of the key page and returns the report format from the top
    // two bits of byte 10. Callers look at other bytes of `page` only after this call, since they
    // belong to the latest poll. The check is an EXPECT because gtest's ASSERT macros need a
    // function returning void.
    uint8_t format() {
        EXPECT_EQ(host.read_page(drive, 0x00, page, 20).status(), DRV_OK);
        return page[10] >> 6;
    }
};

TEST_F(KeyReports, RemoteKeyHeldTwoSecondsIsInEveryPollThenGone) {
    press_remote(host.drives, kPlay, 2000);
    // Ten polls, at 0 to 1800 ms; the poll at 2000 ms is already past the hold and belongs to the
    // next loop.
    for (int t = 0; t < 2000; t += 200) {
        ASSERT_EQ(format(), REPORT_IR) << "at " << t << " ms";
        EXPECT_TRUE(std::equal(kPlay.begin(), kPlay.end(), page.begin() + 12)) << "at " << t << " ms";
        // The count grows by one for each 100 ms held, so it reads 2 at 200 ms and 18 at 1800 ms.
        EXPECT_EQ(page[18], t / 100) << "repeat count at " << t << " ms";
        host.advance(200);
    }
    for (int t = 2000; t <= 2600; t += 200) {
        ASSERT_EQ(format(), REPORT_PANEL) << "at " << t << " ms";
        EXPECT_EQ(page[13], 0);
        EXPECT_EQ(page[14] & 0x07, 0);
        host.advance(200);
    }
}

TEST_F(KeyReports, PanelKeysSetTheirMaskBits) {
    for (const PanelKey& k : panel_keys()) {
        ASSERT_TRUE(press_panel_key(host.drives, 'E', k.name, 300));
        ASSERT_EQ(format(), REPORT_PANEL) << k.name;
        // The mask has eleven bits: byte 13 holds the low eight and the low three bits of byte 14
        // the rest, so 0x00 and 0x02 make 0x200.
        EXPECT_EQ(page[13] | (page[14] & 0x07) << 8, k.mask) << k.name;
        EXPECT_EQ(page[14] & kFlagMixerRouted, kFlagMixerRouted);
        // Exactly the length of the press, so this key is released before the next one and the
        // mask compared is that of a single key.
        host.advance(300);
    }
    ASSERT_EQ(format(), REPORT_PANEL);
    EXPECT_EQ(page[13] | (page[14] & 0x07) << 8, 0);
}

TEST_F(KeyReports, ReportingOffMeansNothingToReport) {
    std::vector<uint8_t> setup(38, 0);
    setup[8] = 0x20, setup[9] = 28, setup[11] = 0x00, setup[13] = 1;  // enable bit clear
    ASSERT_EQ(host.write_page(drive, setup).status(), DRV_OK);
    // A remote key and a panel key are both held, so the empty report shows that the enable bit
    // silences both kinds.
    press_remote(host.drives, kPlay, 1000);
    drive.press_panel(0x0002, 1000);
    EXPECT_EQ(format(), REPORT_NOTHING);
    EXPECT_EQ(page[11], 0xF1);  // the medium byte is still there
}

TEST_F(KeyReports, OnlyDrivesWithTheReceiverSeeTheRemote) {
    CdDrive& plain = host.add('F', "KX2400A");
    CdDrive& second = host.add('G', "KX3310B");
    press_remote(host.drives, kPlay, 500);
    EXPECT_EQ(format(), REPORT_IR);
    EXPECT_EQ(host.read_page(second, 0x00, page, 20).status(), DRV_OK);
    EXPECT_EQ(page[10] >> 6, REPORT_IR);
    EXPECT_FALSE(press_panel_key(host.drives, 'F', "Play", 100));
    EXPECT_EQ(host.read_page(plain, 0x00, page, 20).status(), DRV_UNSUPPORTED);
}

TEST_F(KeyReports, MediumByteFollowsTrayDiscAndPlayState) {
    auto medium = [&] {
        // Called for its refill of `page`; it also expects DRV_OK, so no medium change may be
        // pending when `medium` runs.
        format();
        return std::pair<int, int>(page[11] >> 4, page[11] & 0x0F);
    };
    EXPECT_EQ(medium(), (std::pair{15, 1}));  // closed, empty
    ASSERT_TRUE(move_tray(host.drives, 'E', true));
    EXPECT_EQ(medium(), (std::pair{15, 0}));
    drive.put_disc(sample_disc("audio").value());
    drive.close_tray();
    EXPECT_EQ(medium(), (std::pair{15, 1}));  // spinning up
    host.advance(drive.config().spin_up_ms);
    // The first command after spin-up is answered with the medium change and uses it up. Without
    // this read the next `medium()` would get that status instead of a page.
    EXPECT_EQ(host.read_page(drive, 0x00, page, 20).status(), DRV_MEDIUM_CHANGED);
    EXPECT_EQ(medium(), (std::pair{4, 2}));
    drive.set_audio_status(AudioStatus::playing);
    EXPECT_EQ(medium(), (std::pair{4, 3}));
    drive.set_audio_status(AudioStatus::paused);
    EXPECT_EQ(medium(), (std::pair{4, 4}));
    drive.open_tray();
    EXPECT_EQ(medium(), (std::pair{15, 0}));
    // Opening the tray also ends the paused playback.
    EXPECT_EQ(drive.audio_status(), AudioStatus::stopped);
}

}  // namespace
}  // namespace orvix::drive::test
