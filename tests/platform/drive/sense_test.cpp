// Each drive status the service can see, produced by a real situation of the drive.
#include <gtest/gtest.h>

#include "tests/platform/drive/host.h"

namespace orvix::drive::test {
namespace {

// `just_changed` and `ready` both have a disc that has spun up; they differ in whether the medium
// change is still waiting to be reported.
enum class Situation { no_disc, tray_open, spinning_up, just_changed, ready };

// One row of the table: the state to bring the drive into, the one command to send, and the sense
// and status expected from it. An empty sense stands for success.
struct SenseCase {
    const char* name;
    Situation situation;
    enum { key_page, toc, sector16, idle_write, unknown_page, unknown_opcode } command;
    Sense sense;
    DrvStatus status;
};

class SenseCases : public ::testing::TestWithParam<SenseCase> {};

// Every row gets its own host and sends a single command after the situation is set up, so no row
// can use up another's pending medium change.
TEST_P(SenseCases, DriveAnswersWithTheSenseOfItsSituation) {
    const SenseCase& c = GetParam();
    Host host;
    CdDrive& d = host.add('E');
    switch (c.situation) {
        case Situation::no_disc:
            break;
        case Situation::tray_open:
            d.open_tray();
            break;
        case Situation::spinning_up:
            d.open_tray();
            d.put_disc(sample_disc("data").value());
            d.close_tray();
            // One millisecond short of ready, the last moment at which the drive must still answer
            // that it is becoming ready.
            host.advance(d.config().spin_up_ms - 1);
            break;
        case Situation::just_changed:
            d.open_tray();
            d.put_disc(sample_disc("data").value());
            d.close_tray();
            // Ready to the millisecond, but no command has been sent yet, so the one under test is
            // the first to meet the medium change.
            host.advance(d.config().spin_up_ms);
            break;
        case Situation::ready:
            // Unlike the case above, no medium change is left pending, so the command's own answer
            // is seen.
            host.insert_ready(d, "data");
            break;
    }
    std::vector<uint8_t> buf;
    Exec r;
    switch (c.command) {
        case SenseCase::key_page:
            r = host.read_page(d, 0x00, buf, 20);
            break;
        case SenseCase::toc:
            r = host.read_toc(d, buf);
            break;
        case SenseCase::sector16:
            r = host.read_sector16(d, buf);
            break;
        case SenseCase::idle_write:
            buf.assign(16, 0);
            // A valid idle timer page with multiplier 12 and the drive's own 60 and 75, so an
            // error can only come from the drive's situation.
            buf[8] = 0x0D, buf[9] = 6, buf[11] = 12, buf[13] = 60, buf[15] = 75;
            r = host.write_page(d, buf);
            break;
        case SenseCase::unknown_page:
            r = host.read_page(d, 0x1A, buf, 20);
            break;
        case SenseCase::unknown_opcode:
            r = host.run(d, {0xBE}, 12, 0, {});
            break;
    }
    // The request itself is accepted even when the command fails; the failure shows in the sense,
    // the service's status and the target status.
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.sense, c.sense);
    EXPECT_EQ(r.status(), c.status);
    // Any sense comes with SCSI status 2, CHECK CONDITION; success is 0, GOOD.
    EXPECT_EQ(r.srb.target_status, c.sense.key == 0 ? 0 : 2);
}

// The key page answers without a disc and with the tray open, so keys can be polled on an empty
// drive, while the idle timer write needs a medium. A pending medium change stops both. The
// unknown page and opcode are tried on a ready drive, so that no medium state can answer in their
// place. The row's name becomes part of the test name, so it must be unique and hold only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Drive, SenseCases,
    ::testing::Values(SenseCase{"NoDiscToc",
                                Situation::no_disc,
                                SenseCase::toc,
                                {SENSE_NOT_READY, ASC_NO_MEDIUM_TRAY_CLOSED},
                                DRV_NO_MEDIUM},
                      SenseCase{"TrayOpenRead",
                                Situation::tray_open,
                                SenseCase::sector16,
                                {SENSE_NOT_READY, ASC_NO_MEDIUM_TRAY_OPEN},
                                DRV_NO_MEDIUM},
                      SenseCase{"NoDiscIdleWrite",
                                Situation::no_disc,
                                SenseCase::idle_write,
                                {SENSE_NOT_READY, ASC_NO_MEDIUM_TRAY_CLOSED},
                                DRV_NO_MEDIUM},
                      SenseCase{"SpinningUpToc",
                                Situation::spinning_up,
                                SenseCase::toc,
                                {SENSE_NOT_READY, ASC_BECOMING_READY},
                                DRV_NOT_READY},
                      SenseCase{"JustChangedKeyPage",
                                Situation::just_changed,
                                SenseCase::key_page,
                                {SENSE_UNIT_ATTENTION, ASC_MEDIUM_MAY_HAVE_CHANGED},
                                DRV_MEDIUM_CHANGED},
                      SenseCase{"JustChangedIdleWrite",
                                Situation::just_changed,
                                SenseCase::idle_write,
                                {SENSE_UNIT_ATTENTION, ASC_MEDIUM_MAY_HAVE_CHANGED},
                                DRV_MEDIUM_CHANGED},
                      SenseCase{"UnknownPage",
                                Situation::ready,
                                SenseCase::unknown_page,
                                {SENSE_ILLEGAL_REQUEST, ASC_INVALID_FIELD_IN_CDB},
                                DRV_UNSUPPORTED},
                      SenseCase{"UnknownCommand",
                                Situation::ready,
                                SenseCase::unknown_opcode,
                                {SENSE_ILLEGAL_REQUEST, ASC_INVALID_OPCODE},
                                DRV_UNSUPPORTED},
                      SenseCase{"KeyPageWithoutDisc", Situation::no_disc, SenseCase::key_page, {}, DRV_OK},
                      SenseCase{"KeyPageTrayOpen", Situation::tray_open, SenseCase::key_page, {}, DRV_OK},
                      SenseCase{"ReadyIdleWrite", Situation::ready, SenseCase::idle_write, {}, DRV_OK}),
    [](const ::testing::TestParamInfo<SenseCase>& info) { return std::string(info.param.name); });

TEST(UnitAttention, ReportedOnceAndNotToInquiry) {
    Host host;
    CdDrive& d = host.add('E');
    d.open_tray();
    d.put_disc(sample_disc("audio").value());
    d.close_tray();
    host.advance(d.config().spin_up_ms);
    std::vector<uint8_t> inq(36);
    // INQUIRY succeeds although the change is pending and does not use it up: the next command
    // still reports it.
    EXPECT_EQ(host.run(d, {0x12, 0, 0, 0, 0x24, 0}, 6, SRB_DIR_IN, inq).status(), DRV_OK);
    std::vector<uint8_t> buf;
    EXPECT_EQ(host.read_toc(d, buf).status(), DRV_MEDIUM_CHANGED);
    EXPECT_TRUE(std::all_of(buf.begin(), buf.end(), [](uint8_t b) { return b == 0; }));  // not executed
    // The same command again now runs, because the refused one cleared the condition.
    EXPECT_EQ(host.read_toc(d, buf).status(), DRV_OK);
    // Opening the tray before the disc was ready leaves nothing to report.
    d.open_tray();
    // The audio disc is still in the tray, but no time passes before the tray opens again, so its
    // spin-up never ends and no change is raised.
    d.close_tray();
    d.open_tray();
    EXPECT_EQ(host.read_page(d, 0x00, buf, 20).status(), DRV_OK);
}

TEST(ModeSelect, RefusesPagesItCannotTake) {
    Host host;
    CdDrive& d = host.add('E');
    std::vector<uint8_t> key(20, 0);
    // The length 10 is right for the key page, so the refusal is about the page, which can only be
    // read.
    key[8] = 0x00, key[9] = 10;
    EXPECT_EQ(host.write_page(d, key).sense, (Sense{SENSE_ILLEGAL_REQUEST, ASC_INVALID_FIELD_IN_PARAMETERS}));
    std::vector<uint8_t> wrong_length(38, 0);
    // The list has the full 38 bytes and only the page length is wrong, 27 where the setup page
    // has 28.
    wrong_length[8] = 0x20, wrong_length[9] = 27;
    EXPECT_EQ(host.write_page(d, wrong_length).sense,
              (Sense{SENSE_ILLEGAL_REQUEST, ASC_INVALID_FIELD_IN_PARAMETERS}));
    std::vector<uint8_t> cut(30, 0);  // header and page header say 28 bytes follow; 20 do
    cut[8] = 0x20, cut[9] = 28;
    // Code and length are those of a valid setup page, so the drive reports the short list with a
    // sense of its own and not as an invalid field.
    EXPECT_EQ(host.write_page(d, cut).sense, (Sense{SENSE_ILLEGAL_REQUEST, ASC_PARAMETER_LIST_LENGTH}));
    EXPECT_FALSE(d.programmed());
    // A field the drive cannot change keeps its value: 60 and 75 stay whatever the host writes there.
    host.insert_ready(d, "data");
    std::vector<uint8_t> idle(16, 0);
    // Asks for multiplier 13 and a timer of 99. The write succeeds as a whole, but only the
    // multiplier is taken.
    idle[8] = 0x0D, idle[9] = 6, idle[11] = 13, idle[13] = 99;
    EXPECT_EQ(host.write_page(d, idle).status(), DRV_OK);
    std::vector<uint8_t> back;
    host.read_page(d, 0x0D, back, 16);
    EXPECT_EQ(back[11], 13);
    EXPECT_EQ(back[13], 60);
}

}  // namespace
}  // namespace orvix::drive::test
