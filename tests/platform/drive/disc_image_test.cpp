// Disc-image manifests and folders: what a good one gives, and that a bad one is refused with a message that
// names the file and the problem.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/discs/sample_discs.h"
#include "platform/drive/disc_image.h"

namespace orvix::drive {
namespace {

namespace fs = std::filesystem;

// The text also holds a comment before the version line, a CRLF line ending and a serial in mixed
// case, all of which the parser must accept.
TEST(Manifest, GoodManifestGivesTocIdentityHintAndSector16) {
    const char* text =
        "# a test disc\n"
        "orvix-disc 1\n"
        "label My Disc 2\n"
        "serial 0a1B2c3D\n"
        "hint 5\r\n"
        "track 1 data 00:02:00\n"
        "track 2 audio 10:00:00\n"
        "leadout 20:30:74\n"
        "files files\n";
    auto m = parse_disc_manifest(text, "disc.txt");
    ASSERT_TRUE(m) << m.error();
    EXPECT_EQ(m->label, "My Disc 2");
    EXPECT_EQ(m->serial, 0x0A1B2C3Du);
    EXPECT_EQ(m->hint, 5);
    ASSERT_EQ(m->tracks.size(), 2u);
    EXPECT_TRUE(m->tracks[0].data);
    EXPECT_EQ(m->tracks[1].start, (Msf{10, 0, 0}));
    EXPECT_EQ(m->leadout, (Msf{20, 30, 74}));
    EXPECT_EQ(m->sector16, Sector16Kind::iso);  // block 16 is in the data track

    const DiscImage d = build_disc_image("x", *m, {});
    // An assertion rather than an expectation, because the next check reads bytes 40 to 48 of this
    // sector.
    ASSERT_EQ(d.sector16.size(), 2048u);
    // The ISO 9660 volume identifier starts at byte 40; the label appears there in upper case,
    // although the manifest keeps it as written.
    EXPECT_EQ(std::string(d.sector16.begin() + 40, d.sector16.begin() + 49), "MY DISC 2");
    EXPECT_EQ(d.track_of_lba(16)->number, 1);
    // The first block of track 2 already belongs to track 2, not to the end of track 1.
    EXPECT_EQ(d.track_of_lba(msf_to_lba({10, 0, 0}))->number, 2);
    // The lead-out is an exclusive end: the block at its address lies in no track.
    EXPECT_EQ(d.track_of_lba(msf_to_lba({20, 30, 74})), nullptr);
}

struct BadManifest {
    const char* text;
    // A fragment that begins with a number between colons, such as ":3:", also pins the line that
    // the message reports.
    const char* message;  // the whole message must contain this
};

class BadManifests : public ::testing::TestWithParam<BadManifest> {};

TEST_P(BadManifests, RefusedNamingFileLineAndProblem) {
    auto m = parse_disc_manifest(GetParam().text, "img/disc.txt");
    ASSERT_FALSE(m);
    EXPECT_NE(m.error().find("img/disc.txt"), std::string::npos) << m.error();
    EXPECT_NE(m.error().find(GetParam().message), std::string::npos) << m.error();
}

#define HEAD "orvix-disc 1\nhint 4\n"
// Several cases sit just outside a limit: second 60, frame 75, hint 16, a start one frame before
// 00:02:00, and a lead-out equal to the start of track 1.
INSTANTIATE_TEST_SUITE_P(
    Parser, BadManifests,
    ::testing::Values(
        BadManifest{"", "empty manifest"}, BadManifest{"hint 4\n", ":1: the first line must be"},
        BadManifest{"orvix-disc 2\n", "unknown manifest version"},
        BadManifest{HEAD "track 2 audio 00:02:00\nleadout 10:00:00\n", ":3: track 2 is out of order"},
        BadManifest{HEAD "track 1 audio 00:02:00\ntrack 2 audio 00:02:00\nleadout 10:00:00\n",
                    ":4: track 2 does not start after"},
        BadManifest{HEAD "track 1 audio 00:01:74\nleadout 10:00:00\n",
                    "track 1 cannot start before 00:02:00"},
        BadManifest{HEAD "track 1 audio 00:60:00\nleadout 10:00:00\n", "the start must be MM:SS:FF"},
        BadManifest{HEAD "track 1 audio 00:02:75\nleadout 10:00:00\n", "the start must be MM:SS:FF"},
        BadManifest{HEAD "track 1 video 00:02:00\nleadout 10:00:00\n", "the kind must be"},
        BadManifest{HEAD "track 1 audio 00:02:00\nleadout 00:02:00\n", "lead-out is not after"},
        BadManifest{HEAD "track 1 audio 00:02:00\n", "no \"leadout\" line"},
        BadManifest{"orvix-disc 1\ntrack 1 audio 00:02:00\nleadout 10:00:00\n", "no \"hint\" line"},
        BadManifest{HEAD "hint 3\n", ":3: \"hint\" given twice"},
        BadManifest{"orvix-disc 1\nhint 16\n", "hint must be a number from 0 to 15"},
        BadManifest{HEAD "serial 12345\n", "serial must be 8 hexadecimal digits"},
        BadManifest{HEAD "label \n", "label must have 1 to 32 characters"},
        BadManifest{HEAD "label A\"B\n", "label holds a character"},
        BadManifest{HEAD "colour blue\n", ":3: unknown keyword \"colour\""},
        BadManifest{HEAD "track 1 audio 00:02:00\nleadout 10:00:00\nsector16 zero\n",
                    "logical block 16 is not in a data track"},
        BadManifest{HEAD "track 1 audio 00:02:00\nleadout 10:00:00\nfiles files\n",
                    "the disc has no data track"},
        BadManifest{HEAD "files ../etc\n", "files names one folder"},
        BadManifest{HEAD "sector16 hex 0G\n", "not a hexadecimal digit"},
        BadManifest{HEAD "label \x01\n", ":3: a character other than printable ASCII"}));
#undef HEAD

class ImageFolder : public ::testing::Test {
  protected:
    // The test's name is part of the path, so the tests of this fixture do not share a folder.
    fs::path root =
        fs::path(::testing::TempDir()) /
        ("orvix_disc_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::unique_ptr<DiscFolderReader> reader = make_host_folder_reader();

    // Removes what an interrupted run may have left, then makes the folders, since write() opens
    // files but does not create directories.
    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root / "files" / "VCD");
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const fs::path& rel, std::string_view text) {
        // Binary mode keeps the bytes as given, and the temporary stream is closed at the end of
        // the statement, so the file is complete before the loader reads it.
        std::ofstream(root / rel, std::ios::binary) << text;
    }
};

TEST_F(ImageFolder, LoadsManifestAndFileTree) {
    write("disc.txt", "orvix-disc 1\nhint 9\ntrack 1 data 00:02:00\nleadout 30:00:00\nfiles files\n");
    // Nine bytes: the eight-character signature and one byte of value 2. A zero byte could not be
    // passed this way, because the string_view made from a literal ends at the first zero.
    write("files/VCD/INFO.VCD", "VIDEO_CD\x02");
    write("files/README.TXT", "hello");
    auto d = load_disc_image_folder(root.string(), *reader);
    ASSERT_TRUE(d) << d.error();
    EXPECT_EQ(d->name, root.string());
    // Two files and the folder VCD, which has an entry of its own; disc.txt lies outside the files
    // folder and is not counted.
    ASSERT_EQ(d->files.size(), 3u);
    EXPECT_EQ(d->files[0].path, "README.TXT");
    EXPECT_TRUE(d->files[1].directory);
    // Lookup ignores case, takes either kind of slash and, in the next check, accepts a leading
    // backslash.
    ASSERT_NE(d->find("vcd/info.vcd"), nullptr);
    EXPECT_EQ(d->find("\\VCD\\INFO.VCD")->bytes.size(), 9u);
}

// The steps share one folder and rewrite disc.txt as they go, so each must leave behind nothing
// that would make the next one fail for another reason.
TEST_F(ImageFolder, RefusesBadFoldersNamingThePath) {
    // No manifest.
    auto d = load_disc_image_folder(root.string(), *reader);
    // SetUp creates the folders but no disc.txt, so the loader fails on the manifest itself.
    ASSERT_FALSE(d);
    EXPECT_NE(d.error().find((root / "disc.txt").string() + ": no such file"), std::string::npos)
        << d.error();

    // A malformed manifest: the message names the file and the line.
    write("disc.txt", "orvix-disc 1\nhint 4\ntrack 1 data 00:02:00\nleadout 30:00:00\nfiles nowhere\n");
    // The manifest is well formed here; the refusal comes from the folder it names, and the
    // message gives that folder's path.
    d = load_disc_image_folder(root.string(), *reader);
    ASSERT_FALSE(d);
    EXPECT_NE(d.error().find((root / "nowhere").string() + ": no such folder"), std::string::npos)
        << d.error();

    // The lead-out has the letter O in place of a zero, on the fourth line of the manifest.
    write("disc.txt", "orvix-disc 1\nhint 4\ntrack 1 data 00:02:00\nleadout 3O:00:00\n");
    d = load_disc_image_folder(root.string(), *reader);
    ASSERT_FALSE(d);
    // Compares the whole message, so the path, the line number and the wording must match exactly.
    EXPECT_EQ(d.error(), (root / "disc.txt").string() + ":4: the lead-out must be MM:SS:FF");

    // A link could reach outside the image: refused.
    write("disc.txt", "orvix-disc 1\nhint 4\ntrack 1 data 00:02:00\nleadout 30:00:00\nfiles files\n");
    // The target need not exist, since creating a link does not open it; the loader must refuse
    // the link itself.
    fs::create_symlink("/etc/hostname", root / "files" / "LINK.TXT");
    d = load_disc_image_folder(root.string(), *reader);
    ASSERT_FALSE(d);
    EXPECT_NE(d.error().find("LINK.TXT: symbolic links are not followed"), std::string::npos) << d.error();
    // Without this the link would still be refused and could hide the result of the next step.
    fs::remove(root / "files" / "LINK.TXT");

    // Names that differ only in case cannot both be on a disc.
    write("files/a.txt", "1");
    // Needs a file system that tells case apart; elsewhere this would overwrite a.txt and leave a
    // single file with no clash.
    write("files/A.TXT", "2");
    d = load_disc_image_folder(root.string(), *reader);
    ASSERT_FALSE(d);
    EXPECT_NE(d.error().find("differ only in case"), std::string::npos) << d.error();
}

TEST(SampleDiscs, EveryNameLoadsAndUnknownNamesAreRefused) {
    for (std::string_view name : sample_disc_names()) {
        auto d = sample_disc(name);
        // Stops at the first sample that fails to load and prints its name and error, since the
        // checks below dereference d.
        ASSERT_TRUE(d) << name << ": " << d.error();
        EXPECT_EQ(d->name, name);
        EXPECT_FALSE(d->tracks.empty());
    }
    // An unknown name must come back as a failed result, not as an empty disc.
    EXPECT_FALSE(sample_disc("laserdisc"));
}

}  // namespace
}  // namespace orvix::drive
