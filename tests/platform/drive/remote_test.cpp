// The remote's button codes, the model button files, and the scenario commands with their records.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "platform/drive/drive_commands.h"
#include "platform/drive/text_util.h"
#include "tests/platform/drive/host.h"

namespace orvix::drive::test {
namespace {

// A value is two hexadecimal digits of mode mask, two of code length, then up to six code bytes.
// "0402A1B2" gives mask 0x04, length 2 and the code A1 B2, with the unused bytes left 0. The
// length is taken as written even if fewer code bytes follow, as the "0106A1ZZC3" case shows.
TEST(MappingValue, ReadAsTheButtonFileFormatSays) {
    struct Case {
        const char* value;
        uint8_t mask, length;
        IrCode code;
    } cases[] = {
        {"0402A1B2", 0x04, 2, {0xA1, 0xB2, 0, 0, 0, 0}},
        {"1106a1b2c3d4e5f6", 0x11, 6, {0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6}},
        {"Unknown", 0, 0, {}},
        {"0106A1ZZC3", 0x01, 6, {0xA1, 0, 0xC3, 0, 0, 0}},  // a pair that is not hexadecimal reads 0
        {"0106A1B2C3D4E5F6FF", 0x01, 6, {0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6}},  // only 16 characters count
        {"010", 0x01, 0, {}},
    };
    for (const Case& c : cases) {
        const MappingValue m = parse_mapping_value(c.value);
        EXPECT_EQ(m.mode_mask, c.mask) << c.value;
        EXPECT_EQ(m.code_length, c.length) << c.value;
        EXPECT_EQ(m.code, c.code) << c.value;
    }
}

// A minimal reader of one section of an initialisation file, enough to check the installed files.
MappingSection read_section(const std::string& text, std::string_view section) {
    MappingSection out;
    std::istringstream in(text);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        // A view into `line`, which the next getline overwrites; that is why the pairs below are
        // copied into strings.
        const std::string_view l = trim(line);
        // Each header decides afresh whether the lines after it count, so the next section's
        // header ends the collecting.
        if (l.starts_with("[")) {
            inside = equals_no_case(l, "[" + std::string(section) + "]");
        } else if (inside && l.find('=') != std::string_view::npos) {
            // Splits at the first '=', so a later one stays in the value. Blanks next to the '='
            // are not removed.
            out.emplace_back(std::string(l.substr(0, l.find('='))), std::string(l.substr(l.find('=') + 1)));
        }
    }
    return out;
}

// A file that cannot be opened gives an empty string, which the button file test asserts against
// before it reads any section.
std::string read_data_file(const std::string& name) {
    std::ifstream in(std::string(ORVIX_DATA_DIR) + "/buttons/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The parameter is the name of a button file in the data directory.
class ButtonFiles : public ::testing::TestWithParam<const char*> {};

TEST_P(ButtonFiles, FortyNineButtonsInOrderWithTheirOwnCodes) {
    const std::string text = read_data_file(GetParam());
    ASSERT_FALSE(text.empty()) << GetParam();
    const MappingSection control = read_section(text, "Control");
    // This section is looked up by key, so a map will do; the Mapping section below stays a vector
    // because its order is checked.
    std::map<std::string, std::string> c(control.begin(), control.end());
    EXPECT_LE(c["Make"].size(), 10u);
    EXPECT_LE(c["Model"].size(), 15u);
    EXPECT_LE(c["Description"].size(), 40u);
    // 56 digits are the 28 data bytes of the setup page, and the 92 of RemoteMode the 46 of the
    // remote code page.
    EXPECT_EQ(c["StandardMode"].size(), 56u);
    EXPECT_EQ(c["RemoteMode"].size(), 92u);
    // Digits 2 and 3 are the second data byte, which lands in byte 11 of the code page when the
    // drive is programmed.
    EXPECT_EQ(c["RemoteMode"].substr(2, 2), "04");  // the code page marks the receiver active

    const MappingSection mapping = read_section(text, "Mapping");
    // Must stop the test on a mismatch, since the loop indexes `mapping` by button number.
    ASSERT_EQ(mapping.size(), kButtonCount);
    std::set<IrCode> codes;
    for (size_t i = 0; i < kButtonCount; ++i) {
        const std::string_view name = mapping_button_names()[i];
        EXPECT_EQ(mapping[i].first, name);
        // Two digits of mask, two of length and twelve for the six code bytes.
        EXPECT_EQ(mapping[i].second.size(), 16u) << name;
        const MappingValue m = parse_mapping_value(mapping[i].second);
        EXPECT_EQ(m.code_length, 6) << name;
        // Equal codes collapse in the set, so its final size equals the button count only if no
        // two buttons share a code.
        codes.insert(m.code);
        // Digits and media keys in normal mode, pointer keys in mouse mode, volume keys repeating.
        uint8_t want = m.mode_mask;
        // `want` starts as the file's own mask, so a button that none of these rules names passes
        // with any mask. A pointer key must have the mouse bit and lack the normal bit, while its
        // other bits stay free.
        if (name.starts_with("Mouse") && name != "MouseLock")
            want = (m.mode_mask & ~(kModeMouse | kModeNormal)) | kModeMouse;
        if (name.starts_with("Button") || name == "Play" || name == "Stop" || name == "Pause")
            want = kModeNormal;
        if (name.starts_with("Volume")) want = kModeNormal | kModeRepeat;
        if (name == "MouseLock") want = kModeEvery;
        EXPECT_EQ(m.mode_mask, want) << name;
    }
    EXPECT_EQ(codes.size(), kButtonCount);
}

INSTANTIATE_TEST_SUITE_P(Models, ButtonFiles, ::testing::Values("vt12x.rcb", "vt16x.rcb"));

TEST(ButtonFiles, EachModelNamesItsFile) {
    EXPECT_EQ(find_drive_model("KX3310B")->button_file, "vt12x.rcb");
    EXPECT_EQ(find_drive_model("KX3710B")->button_file, "vt16x.rcb");
    EXPECT_EQ(find_drive_model("KX9999Z"), nullptr);
}

// The code comes from the mapping passed in and not from the drive's own model, so the KX3310B
// gets the vt16x code too.
TEST(RemoteCommand, SendsTheButtonsCodeToEveryReceiver) {
    Host host;
    CdDrive& e = host.add('E');
    CdDrive& f = host.add('F', "KX3310B");
    const MappingSection mapping = read_section(read_data_file("vt16x.rcb"), "Mapping");
    // Given in lower case on purpose: button names match regardless of case.
    auto r = press_remote_button(host.drives, mapping, "button7", 400);
    ASSERT_TRUE(r) << r.error();
    EXPECT_TRUE(r->empty());
    // Index 21 relies on the fixed button order that the button file test checks.
    const IrCode want = parse_mapping_value(mapping[21].second).code;  // Button7
    for (CdDrive* d : {&e, &f}) {
        const auto page = d->key_page();
        EXPECT_EQ(page[10] >> 6, REPORT_IR);
        EXPECT_TRUE(std::equal(want.begin(), want.end(), page.begin() + 12));
    }

    // Two different failures: a name that the remote does not have, and below it a known button
    // whose value holds no code.
    EXPECT_FALSE(press_remote_button(host.drives, mapping, "Power", 100));
    MappingSection unassigned{{"Play", "Unknown"}};
    auto none = press_remote_button(host.drives, unassigned, "Play", 100);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error(), "the remote's button Play has no code");

    // No time has passed since button7 was pressed for 400 ms, so this code must replace one that
    // is still held.
    ASSERT_TRUE(press_remote_code(host.drives, "0a0B0c0D0e0F", 100));
    EXPECT_EQ(e.key_page()[12], 0x0A);
    EXPECT_EQ(e.key_page()[17], 0x0F);
    // Ten digits, a character that is not hexadecimal, and fourteen digits. A code given directly
    // must be exactly twelve digits; bad pairs are not read as 0 here as they are in a mapping
    // value.
    for (const char* bad : {"0A0B0C0D0E", "0A0B0C0D0E0G", "0A0B0C0D0E0F00"})
        EXPECT_FALSE(press_remote_code(host.drives, bad, 100)) << bad;
}

// For commands that succeeded only, as it takes the value without testing for an error.
std::vector<std::string> texts(const CommandRecords& r) {
    std::vector<std::string> out;
    for (const TranscriptRecord& t : r.value()) out.push_back(t.text());
    return out;
}

// The steps share one drive, and each starts from the tray and disc state that the one before it
// left.
TEST(DiscCommands, RecordsInTheOrderThingsHappen) {
    Host host;
    CdDrive& e = host.add('E');
    using V = std::vector<std::string>;

    EXPECT_EQ(texts(insert_disc(host.drives, 'E', sample_disc("audio").value())),
              (V{"tray E: open", "disc E: audio", "tray E: closed"}));
    // The lower-case letter finds the drive and is recorded as E. The old disc gets its own record
    // before the new one, because a disc is already in the drive.
    EXPECT_EQ(texts(insert_disc(host.drives, 'e', sample_disc("data").value())),
              (V{"tray E: open", "disc E: none", "disc E: data", "tray E: closed"}));
    // The tray is closed already; a command that changes nothing succeeds with no records.
    EXPECT_EQ(texts(move_tray(host.drives, 'E', false)), V{});
    EXPECT_EQ(texts(move_tray(host.drives, 'E', true)), V{"tray E: open"});
    EXPECT_EQ(texts(move_tray(host.drives, 'E', true)), V{});
    EXPECT_EQ(texts(remove_disc(host.drives, 'E')), V{"disc E: none"});
    EXPECT_EQ(texts(move_tray(host.drives, 'E', false)), V{"tray E: closed"});
    // The disc is gone by now, so only the opening of the tray is recorded. The tray stays open,
    // which is why the next insertion starts with its disc record.
    EXPECT_EQ(texts(remove_disc(host.drives, 'E')), V{"tray E: open"});
    EXPECT_TRUE(e.tray_is_open());
    EXPECT_EQ(e.disc(), nullptr);

    // A name containing a blank is put in quotes in the record.
    DiscImage spaced = sample_disc("vmcd").value();
    spaced.name = "/tmp/my disc";
    EXPECT_EQ(texts(insert_disc(host.drives, 'E', std::move(spaced))),
              (V{"disc E: \"/tmp/my disc\"", "tray E: closed"}));

    auto missing = move_tray(host.drives, 'Q', true);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "there is no CD-ROM drive Q:");
    EXPECT_FALSE(press_panel_key(host.drives, 'E', "Eject", 100));

    auto reader = make_host_folder_reader();
    // A sample name resolves without a folder on the host, while a path that does not exist is an
    // error.
    EXPECT_EQ(resolve_disc_image("cdextra", *reader).value().name, "cdextra");
    EXPECT_FALSE(resolve_disc_image("/nonexistent/orvix/image", *reader));
}

}  // namespace
}  // namespace orvix::drive::test
