// The sample discs, checked against the disc-type rules the service applies: the hint of the key page, then
// the characteristic files, the table of contents and data sector 16, all as the drive reports them.
#include <gtest/gtest.h>

#include "platform/drive/text_util.h"
#include "tests/platform/drive/host.h"

namespace orvix::drive::test {
namespace {

// The disc-type rules, written out for the check: hint row, tests in order, fallback.
struct Classifier {
    Host& host;
    // Has to be one of host's own drives: the key page, table of contents and sector 16 are read
    // through host.aspi at this drive's address, while files are looked up directly in its image.
    CdDrive& drive;

    // Needs a disc in the drive, so a test inserts one before it calls classify().
    const DiscImage& disc() { return *drive.disc(); }
    bool file(std::string_view p) { return disc().find(p) && !disc().find(p)->directory; }
    bool folder(std::string_view p) { return disc().find(p) && disc().find(p)->directory; }
    bool begins(std::string_view p, std::string_view head) {
        const DiscEntry* e = disc().find(p);
        // The size is compared before the bytes, since std::equal would run past the end of a file
        // shorter than head.
        return e && !e->directory && e->bytes.size() >= head.size() &&
               std::equal(head.begin(), head.end(), e->bytes.begin());
    }

    // When vcd\info.vcd is there, it decides alone, even if its contents are wrong; the folder
    // test below is reached only without it.
    bool video_cd() {
        if (const DiscEntry* info = disc().find("vcd\\info.vcd")) {
            const auto& b = info->bytes;
            // The two bytes after the eight-character signature must be 2,0 or 1,1, and the size
            // test keeps b[8] and b[9] inside the file.
            return begins("vcd\\info.vcd", "VIDEO_CD") && b.size() >= 10 &&
                   ((b[8] == 2 && b[9] == 0) || (b[8] == 1 && b[9] == 1));
        }
        if (!folder("cdi") || !folder("MPEGAV")) return false;
        for (const DiscEntry& e : disc().files) {
            // The length 19 leaves three free characters between the 12 of the head and the 4 of
            // the ending, as in MPEGAV\MUSIC001.DAT; those three are not checked.
            const std::string up = to_upper(e.path);
            if (up.size() == 19 && up.starts_with("MPEGAV\\MUSIC") && up.ends_with(".DAT")) return true;
        }
        return false;
    }
    bool photo_cd() {
        const DiscEntry* e = disc().find("photo_cd\\info.pcd");
        return e && e->bytes.size() >= 170 && begins("photo_cd\\info.pcd", "PHOTO_CD");
    }
    // Both files must be there, but one of the four folders is enough.
    bool vmcd() {
        return file("disc_id.inf") && file("contents.inf") &&
               (folder("wave") || folder("midi") || folder("avi") || folder("rmid"));
    }
    bool data_at_sector16() {
        std::vector<uint8_t> buf;
        // read_sector16 zeroes the buffer before the command, so a read that writes nothing gives
        // false here.
        host.read_sector16(drive, buf);
        return std::any_of(buf.begin(), buf.end(), [](uint8_t b) { return b != 0; });
    }
    bool pregap() {
        std::vector<uint8_t> buf;
        host.read_toc(drive, buf);
        // Skips the 4-byte header and takes the minute and second of the first descriptor. A start
        // of 00:02:00 gives false and 00:04:00 gives true; the frame is not compared.
        return !(buf[4 + 5] == 0 && buf[4 + 6] == 2);
    }

    // Takes the hint from the drive, then runs the tests of that hint's row; the first match wins,
    // so the order within a row matters.
    int classify() {
        std::vector<uint8_t> page;
        EXPECT_EQ(host.read_page(drive, 0x00, page, 20).status(), DRV_OK);
        // The page starts after the 8-byte mode header, so this is the high half of its byte 3:
        // 0x50 gives hint 5.
        const int h = page[11] >> 4;
        switch (h) {
            case 0:
            case 9:
                return video_cd() ? 9 : photo_cd() ? 1 : vmcd() ? 12 : 0;
            case 1:
                return photo_cd() ? 1 : vmcd() ? 12 : 0;
            case 2:
                return vmcd() ? 12 : 0;
            case 4:
                return pregap() ? 7 : 4;
            case 5:
                return photo_cd() ? 1 : 5;
            case 7:
                return data_at_sector16() || pregap() ? 7 : 4;
            default:
                // A hint without a row is itself the disc type, as with 3, 6 and 8 in the tests.
                return h;
        }
    }
};

struct SampleType {
    const char* name;
    int disc_type;
};

class SampleClassification : public ::testing::TestWithParam<SampleType> {};

TEST_P(SampleClassification, RulesGiveTheSamplesKind) {
    Host host;
    CdDrive& d = host.add('E');
    host.insert_ready(d, GetParam().name);
    Classifier c{host, d};
    EXPECT_EQ(c.classify(), GetParam().disc_type);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleClassification,
                         ::testing::Values(SampleType{"audio", 4}, SampleType{"mixed", 5},
                                           SampleType{"cdextra", 6}, SampleType{"pregap", 7},
                                           SampleType{"cdi", 8}, SampleType{"videocd", 9},
                                           SampleType{"photocd", 1}, SampleType{"vmcd", 12},
                                           SampleType{"data", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SampleClassification, DataDiscCarriesAutorun) {
    auto d = sample_disc("data");
    ASSERT_TRUE(d);
    ASSERT_NE(d->find("autorun.inf"), nullptr);
    EXPECT_TRUE(std::string(d->find("AUTORUN.INF")->bytes.begin(), d->find("AUTORUN.INF")->bytes.end())
                    .starts_with("[autorun]"));
}

// Images written for the boundary cases of the rules, to show the format and the drive carry them.
TEST(ImageClassification, FirstTrackStartAndSectorSixteenDecide) {
    // With hint 4 the start of track 1 decides between 4 and 7. With hint 7 a plain start gives 4,
    // and in the fourth case the single 01 byte in sector 16 gives 7 although track 1 starts at
    // 00:02:00.
    struct Case {
        const char* manifest;
        int disc_type;
    } cases[] = {
        {"orvix-disc 1\nhint 4\ntrack 1 audio 00:02:00\nleadout 30:00:00\n", 4},
        {"orvix-disc 1\nhint 4\ntrack 1 audio 00:04:00\nleadout 30:00:00\n", 7},
        {"orvix-disc 1\nhint 7\ntrack 1 audio 00:02:00\nleadout 30:00:00\n", 4},
        {"orvix-disc 1\nhint 7\ntrack 1 data 00:02:00\ntrack 2 audio 05:00:00\nleadout 30:00:00\nsector16 "
         "hex 01\n",
         7},
        {"orvix-disc 1\nhint 3\ntrack 1 data 00:02:00\nleadout 30:00:00\n", 3},
    };
    for (const Case& c : cases) {
        Host host;
        CdDrive& d = host.add('E');
        auto m = parse_disc_manifest(c.manifest, "disc.txt");
        ASSERT_TRUE(m) << m.error();
        // The image gets no files, so the outcome rests on the hint, the table of contents and
        // sector 16.
        host.insert_ready(d, build_disc_image("t", *m, {}));
        Classifier k{host, d};
        EXPECT_EQ(k.classify(), c.disc_type) << c.manifest;
    }
}

}  // namespace
}  // namespace orvix::drive::test
