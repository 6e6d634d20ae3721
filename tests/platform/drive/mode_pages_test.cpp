// Page reads and writes as the service performs them, checked byte by byte against the page layouts.
#include <gtest/gtest.h>

#include "tests/platform/drive/host.h"

namespace orvix::drive::test {
namespace {

class ModePages : public ::testing::Test {
  protected:
    Host host;
    CdDrive& drive = host.add('E');
    // Holds a whole mode parameter block: eight header bytes, then the page from byte 8 on, with
    // its code, its length and its data from byte 10.
    std::vector<uint8_t> buf;
};

TEST_F(ModePages, KeyPageHasTwentyBytesWithCodeLengthAndMediumByte) {
    auto r = host.read_page(drive, 0x00, buf, 20);
    ASSERT_EQ(r.status(), DRV_OK);
    // The length does not count its own two bytes: 20 - 2 = 18.
    EXPECT_EQ(buf[1], 18);        // mode data length
    EXPECT_EQ(buf[8] & 0x3F, 0);  // page code
    EXPECT_EQ(buf[9], 10);        // page length
    EXPECT_EQ(buf[10] >> 6, 0);   // front-panel report
    EXPECT_EQ(buf[11], 0xF1);     // no disc: hint 15, medium state 1 (tray closed)
    EXPECT_EQ(buf[13], 0);        // empty key mask
    EXPECT_EQ(buf[14] & 0x07, 0);
    EXPECT_EQ(buf[14] & kFlagProgrammed, 0);  // fresh from power-on
    EXPECT_NE(buf[14] & kFlagMixerRouted, 0);
    // Only this flag is changed between the two reads, so the cleared bit shows that the page is
    // built from the drive's current state.
    drive.set_mixer_routed(false);
    host.read_page(drive, 0x00, buf, 20);
    EXPECT_EQ(buf[14] & kFlagMixerRouted, 0);
}

TEST_F(ModePages, IdleTimerPageReadAndWrittenAsTheServiceDoes) {
    // The write further down needs a ready disc; an empty drive answers it with DRV_NO_MEDIUM.
    host.insert_ready(drive, "data");
    ASSERT_EQ(host.read_page(drive, 0x0D, buf, 16).status(), DRV_OK);
    EXPECT_EQ(buf[8], 0x0D);
    EXPECT_EQ(buf[9], 6);
    EXPECT_EQ(buf[11] & 0x0F, 0x0B);
    // Two-byte values are stored high byte first, and the shift binds tighter than the OR: 0 << 8
    // | 60 is 60.
    EXPECT_EQ(buf[12] << 8 | buf[13], 60);
    EXPECT_EQ(buf[14] << 8 | buf[15], 75);

    // Service: byte 8 := top bits | 0x0D, byte 9 := 6, page bytes 4..7 := 60 and 75, multiplier in byte 11.
    buf[8] = (buf[8] & 0xC0) | 0x0D;
    buf[9] = 6;
    // The multiplier is the low four bits; the high four go back as they were read.
    buf[11] = (buf[11] & 0xF0) | 14;
    buf[12] = 0, buf[13] = 60, buf[14] = 0, buf[15] = 75;
    ASSERT_EQ(host.write_page(drive, buf).status(), DRV_OK);
    EXPECT_EQ(drive.idle_multiplier(), 14);
    // Reading the page again checks the reported value as well as the drive's own state.
    host.read_page(drive, 0x0D, buf, 16);
    EXPECT_EQ(buf[11] & 0x0F, 14);
}

TEST_F(ModePages, AudioPageCarriesBothPortVolumes) {
    // 24 bytes are the header's 8, the page code and length, and 14 bytes of page data.
    ASSERT_EQ(host.read_page(drive, 0x0E, buf, 24).status(), DRV_OK);
    EXPECT_EQ(buf[8], 0x0E);
    EXPECT_EQ(buf[9], 14);
    // Both ports start at full volume, so the different values written below cannot pass by being
    // the defaults.
    EXPECT_EQ(buf[17], 0xFF);
    EXPECT_EQ(buf[19], 0xFF);

    buf[8] = (buf[8] & 0xC0) | 0x0E;
    buf[9] = 14;
    // Clears bit 1 and sets bit 2 while keeping the other bits, so the mask 0x06 must read back as
    // 0x04.
    buf[10] = static_cast<uint8_t>((buf[10] & ~0x02) | 0x04);
    buf[17] = 0x40;
    buf[19] = 0x7F;
    ASSERT_EQ(host.write_page(drive, buf).status(), DRV_OK);
    EXPECT_EQ(drive.port_volume(0), 0x40);
    EXPECT_EQ(drive.port_volume(1), 0x7F);
    host.read_page(drive, 0x0E, buf, 24);
    EXPECT_EQ(buf[17], 0x40);
    EXPECT_EQ(buf[19], 0x7F);
    EXPECT_EQ(buf[10] & 0x06, 0x04);
}

// The service's "program a drive": setup page bytes 10..37 from StandardMode, byte 11 enable and special
// bits, byte 13 = 1; then the remote code page with byte 11 marking the active drive.
TEST_F(ModePages, ProgrammingWritesBothVendorPagesAndTheyReadBack) {
    ASSERT_EQ(host.read_page(drive, 0x20, buf, 38).status(), DRV_OK);
    EXPECT_EQ(buf[8] & 0x3F, 0x20);
    EXPECT_EQ(buf[9], 28);

    // The sizes are header, page code and length, and data: 8 + 2 + 28 = 38 and 8 + 2 + 46 = 56.
    std::vector<uint8_t> setup(38, 0), code(56, 0);
    // Every data byte gets a different value, 0x30 to 0x4B, so a shifted or swapped byte would
    // show in the comparison after the read.
    for (int i = 0; i < 28; ++i) setup[10 + i] = static_cast<uint8_t>(0x30 + i);
    // Must follow the fill, which has put 0x31 and 0x33 in bytes 11 and 13, where the enable and
    // special bits and the 1 belong.
    setup[8] = 0x20, setup[9] = 28, setup[11] = 0x03, setup[13] = 1;
    for (int i = 0; i < 46; ++i) code[10 + i] = static_cast<uint8_t>(0x80 + i);
    // Also after its fill, since byte 11 held 0x81 until here.
    code[8] = 0x21, code[9] = 46, code[11] = 0x04;
    ASSERT_EQ(host.write_page(drive, setup).status(), DRV_OK);
    // The setup page alone does not make the drive programmed; that takes the remote code page as
    // well.
    EXPECT_FALSE(drive.programmed());
    ASSERT_EQ(host.write_page(drive, code).status(), DRV_OK);
    EXPECT_TRUE(drive.programmed());
    EXPECT_TRUE(drive.special_mode());
    EXPECT_TRUE(drive.reporting_on());

    host.read_page(drive, 0x20, buf, 38);
    // Compared from byte 10 on, which leaves out the header and the page's code and length bytes.
    EXPECT_TRUE(std::equal(setup.begin() + 10, setup.end(), buf.begin() + 10));
    host.read_page(drive, 0x21, buf, 56);
    EXPECT_EQ(buf[9], 46);
    EXPECT_TRUE(std::equal(code.begin() + 10, code.end(), buf.begin() + 10));

    host.read_page(drive, 0x00, buf, 20);
    EXPECT_EQ(buf[14] & (kFlagProgrammed | kFlagSpecialMode), kFlagProgrammed | kFlagSpecialMode);

    // Remote code page "off" (0x01) switches reporting off; a reset forgets the programming.
    code[11] = 0x01;
    host.write_page(drive, code);
    EXPECT_FALSE(drive.reporting_on());
    // Drives are numbered from A = 1, so E is 5. The result is 1 for a drive that was reset and 0
    // for F, which does not exist here.
    EXPECT_EQ(ResetDrive(host.drives, 'E' - 'A' + 1), 1);
    EXPECT_FALSE(drive.programmed());
    EXPECT_FALSE(drive.special_mode());
    EXPECT_TRUE(drive.reporting_on());  // power-on values: reporting on, so panel reports reach the host
    EXPECT_EQ(ResetDrive(host.drives, 'F' - 'A' + 1), 0);
}

TEST_F(ModePages, DefaultValuesAndTheModelThatAnswersOnlyThem) {
    // 0xA0 is 0x80 | 0x20: the top two bits choose the kind of values and the low six the page, so
    // byte 8 of the answer still shows page 0x20.
    ASSERT_EQ(host.read_page(drive, 0xA0, buf, 38).status(), DRV_OK);  // page control 10b: defaults
    EXPECT_EQ(buf[8] & 0x3F, 0x20);
    EXPECT_EQ(buf[9], 28);

    // With "105c" this model refuses the current values of page 0x20 and answers only its
    // defaults; with "106a" it answers the current ones too.
    CdDrive& old = host.add('F', "KX3310B", "105c");
    EXPECT_EQ(host.read_page(old, 0x20, buf, 38).status(), DRV_UNSUPPORTED);
    auto r = host.read_page(old, 0xA0, buf, 38);
    EXPECT_EQ(r.status(), DRV_OK);
    EXPECT_EQ(buf[8] & 0x3F, 0x20);
    EXPECT_EQ(buf[9], 28);
    CdDrive& newer = host.add('G', "KX3310B", "106a");
    EXPECT_EQ(host.read_page(newer, 0x20, buf, 38).status(), DRV_OK);

    // Changeable values mark what MODE SELECT can change; saved values are not kept.
    host.read_page(drive, 0x4D, buf, 16);
    // 0x4D asks for page 0x0D with page control 01b, and the answer is a bit mask: 0x0F marks the
    // four multiplier bits as changeable, and the 0 in byte 12 marks the timer's high byte as
    // fixed.
    EXPECT_EQ(buf[11], 0x0F);
    EXPECT_EQ(buf[12], 0);
    // Page control 11b on the same page 0x0D, so the refusal is about saved values and not about
    // the page.
    auto saved = host.read_page(drive, 0xCD, buf, 16);
    EXPECT_EQ(saved.sense, (Sense{SENSE_ILLEGAL_REQUEST, ASC_SAVING_NOT_SUPPORTED}));
}

TEST_F(ModePages, PlainDriveHasNoVendorPages) {
    CdDrive& plain = host.add('F', "KX2400A");
    for (uint8_t page : {0x00, 0x20, 0x21}) {
        auto r = host.read_page(plain, page, buf, 38);
        // Widened to int so that a failure prints the page as a number and not as a character.
        EXPECT_EQ(r.sense, (Sense{SENSE_ILLEGAL_REQUEST, ASC_INVALID_FIELD_IN_CDB})) << int{page};
    }
    // The standard audio page still works, so the drive refuses only the vendor pages and not mode
    // sense as such.
    EXPECT_EQ(host.read_page(plain, 0x0E, buf, 24).status(), DRV_OK);
}

TEST_F(ModePages, InquiryAnswersIdentification) {
    std::vector<uint8_t> data(36, 0);
    // The fifth command byte is the allocation length, 0x24 = 36, and must agree with the size of
    // `data`.
    auto r = host.run(drive, {0x12, 0, 0, 0, 0x24, 0}, 6, SRB_DIR_IN, data);
    ASSERT_EQ(r.status(), DRV_OK);
    // Peripheral device type 5 is a CD-ROM device.
    EXPECT_EQ(data[0], 0x05);
    EXPECT_EQ(std::string(data.begin() + 8, data.begin() + 16), "VANTOREL");
    // The product field is always 16 characters, so the seven of the name are followed by nine
    // blanks.
    EXPECT_EQ(std::string(data.begin() + 16, data.begin() + 32), "KX3710B         ");
    EXPECT_EQ(std::string(data.begin() + 32, data.begin() + 36), "107a");
}

TEST_F(ModePages, TableOfContentsInMsfFromTrackOne) {
    host.insert_ready(drive, "mixed");
    ASSERT_EQ(host.read_toc(drive, buf).status(), DRV_OK);
    const DiscImage& disc = *drive.disc();
    const size_t n = disc.tracks.size();
    // Counts the two track-number bytes and eight bytes per descriptor, lead-out included, but not
    // the length field itself. Two tracks would give 2 + 8 * 3 = 26.
    EXPECT_EQ(buf[0] << 8 | buf[1], static_cast<int>(2 + 8 * (n + 1)));
    EXPECT_EQ(buf[2], 1);
    EXPECT_EQ(buf[3], n);
    for (size_t i = 0; i < n; ++i) {
        // Descriptors follow the four-byte header, so the one for track 2 starts at byte 12.
        const uint8_t* d = &buf[4 + 8 * i];
        // The high four bits are the ADR value 1; in the low four, 4 marks a data track and 0 an
        // audio track.
        EXPECT_EQ(d[1], disc.tracks[i].data ? 0x14 : 0x10);
        EXPECT_EQ(d[2], i + 1);
        EXPECT_EQ(d[5], disc.tracks[i].start.minute);
        EXPECT_EQ(d[6], disc.tracks[i].start.second);
        EXPECT_EQ(d[7], disc.tracks[i].start.frame);
    }
    const uint8_t* lead = &buf[4 + 8 * n];
    EXPECT_EQ(lead[2], 0xAA);
    EXPECT_EQ(lead[5], disc.leadout.minute);
    EXPECT_EQ(buf[4 + 8 * (n + 1)], 0);  // nothing after the lead-out descriptor
}

TEST_F(ModePages, SectorSixteenOfDataAndAudioDiscs) {
    host.insert_ready(drive, "data");
    ASSERT_EQ(host.read_sector16(drive, buf).status(), DRV_OK);
    // Sector 16 of an ISO 9660 disc is the primary volume descriptor: type 1, the identifier
    // CD001, and the volume name from byte 40.
    EXPECT_EQ(buf[0], 1);
    EXPECT_EQ(std::string(buf.begin() + 1, buf.begin() + 6), "CD001");
    EXPECT_EQ(std::string(buf.begin() + 40, buf.begin() + 49), "ORVIXDATA");

    host.insert_ready(drive, "audio");
    auto r = host.read_sector16(drive, buf);
    EXPECT_EQ(r.sense, (Sense{SENSE_ILLEGAL_REQUEST, ASC_ILLEGAL_MODE_FOR_TRACK}));
    // `buf` still held the data disc's sector before this call, so the zeros need both a buffer
    // cleared by `read_sector16` and a refused command that transfers nothing.
    EXPECT_TRUE(std::all_of(buf.begin(), buf.end(), [](uint8_t b) { return b == 0; }));
}

}  // namespace
}  // namespace orvix::drive::test
