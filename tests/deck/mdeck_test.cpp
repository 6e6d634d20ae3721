/*
 * Checks what the deck program takes from its surroundings: drive names, device notices, its
 * resource library and a start on an emulated machine. The drive and device tests call plain
 * functions with hand-made values. The resource tests look up in the library the numbers and names
 * the program's headers and command-line parser use, so a change on one side alone shows up here.
 * The last test runs the whole program and judges it by the machine's transcript.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "deck/command_line.h"
#include "deck/deck_ids.h"
#include "deck/device_change.h"
#include "deck/mdeck.h"
#include "deck/panel/panel_layout.h"
#include "deck/service_link.h"
#include "platform/core/machine.h"
#include "platform/gdi/dib.h"
#include "platform/media/device_notices.h"
#include "platform/resources/resource_types.h"
#include "service/rclkapi.h"

namespace orvix {
// It lives in orvix, outside deck, so the declaration has to stand before the inner namespace
// opens.
const ResourceSet& mdeckres_resources();
}

namespace orvix::deck {
namespace {

// An empty name matches nothing, not even another empty one; otherwise a missing service drive
// would count as equal to a missing drive in the request.
TEST(ServiceLink, DrivesCompareByFirstLetterInEitherCase) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"E:", "E:", true},  {"e:", "E:", true},
        {"E:", "F:", false}, {"E", "E:\\", true},  // only the letter counts
        {"", "E:", false},                         // no drive reported matches nothing
        {"", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(same_first_letter(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST(DeviceChange, OnlyMediaLeavingTheServiceDriveClosesTheDeck) {
    // Builds the record a device notice points to. The type defaults to a volume, so only the "not
    // a volume" case has to name one.
    auto volume = [](uint32_t mask, uint16_t flags, uint32_t type = DBT_DEVTYP_VOLUME) {
        DevBroadcastVolume v;
        v.dbcv_unitmask = mask;
        v.dbcv_flags = flags;
        v.dbcv_devicetype = type;
        return v;
    };
    // Bit 0 of the unit mask is drive A:, so E: is bit 4 and Z: is bit 25. Bit 26 in the table is
    // therefore no drive at all.
    const uint32_t e = 1u << 4;
    struct Case {
        const char* what;
        Wparam event;
        DevBroadcastVolume record;
        bool closes;
    };
    // The event, the record type, the media flag and the drive must all fit before the deck
    // closes. When the mask names several drives only the lowest bit is used: bits 3 and 4
    // together mean D:, so a deck on E: stays open.
    const Case cases[] = {
        {"removed", DBT_DEVICEREMOVECOMPLETE, volume(e, DBTF_MEDIA), true},
        {"query remove", DBT_DEVICEQUERYREMOVE, volume(e, DBTF_MEDIA), true},
        {"remove pending", DBT_DEVICEREMOVEPENDING, volume(e, DBTF_MEDIA), true},
        {"arrival", DBT_DEVICEARRIVAL, volume(e, DBTF_MEDIA), false},
        {"another drive", DBT_DEVICEREMOVECOMPLETE, volume(1u << 5, DBTF_MEDIA), false},
        {"lowest bit counts", DBT_DEVICEREMOVECOMPLETE, volume(e | 1u << 3, DBTF_MEDIA), false},
        {"not media", DBT_DEVICEREMOVECOMPLETE, volume(e, 0), false},
        {"not a volume", DBT_DEVICEREMOVECOMPLETE, volume(e, DBTF_MEDIA, 5), false},
        {"beyond Z", DBT_DEVICEREMOVECOMPLETE, volume(1u << 26, DBTF_MEDIA), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(closes_deck(c.event, reinterpret_cast<Lparam>(&c.record), "E:"), c.closes) << c.what;
    // A notice may come without a record, so a zero parameter must be turned down before anything
    // is read through it.
    EXPECT_FALSE(closes_deck(DBT_DEVICEREMOVECOMPLETE, 0, "E:"));
    const DevBroadcastVolume removed = volume(e, DBTF_MEDIA);
    // With no service drive known, even a complete removal of media closes nothing.
    EXPECT_FALSE(closes_deck(DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<Lparam>(&removed), ""));
}

// The library and the program must agree on every number the program asks for.
TEST(DeckResources, LibraryHoldsWhatTheProgramAsksFor) {
    const ResourceSet& set = mdeckres_resources();
    // This has to be an ASSERT, because at() below would throw if the template were missing.
    ASSERT_TRUE(set.dialogs.count(ResourceName(static_cast<uint16_t>(kPanelTemplate))));
    EXPECT_TRUE(set.icons.count(ResourceName(static_cast<uint16_t>(kPanelIcon))));

    const DialogTemplate& panel = set.dialogs.at(ResourceName(static_cast<uint16_t>(kPanelTemplate)));
    auto has_control = [&](uint32_t id) {
        return std::any_of(panel.controls.begin(), panel.controls.end(),
                           [id](const DialogControl& c) { return c.id == id; });
    };
    for (uint32_t id = 1002; id <= 1013; ++id) EXPECT_TRUE(has_control(id)) << id;
    for (uint32_t id = 1040; id <= 1049; ++id) EXPECT_TRUE(has_control(id)) << id;
    for (uint32_t id = 1060; id <= 1064; ++id) EXPECT_TRUE(has_control(id)) << id;
    EXPECT_TRUE(has_control(1015));
    // Enter and Escape must not find a button to press.
    EXPECT_FALSE(has_control(IDOK));
    EXPECT_FALSE(has_control(IDCANCEL));

    // The start-up messages, those of the switches among them, and every kind's name (kind k is string k +
    // 10).
    const int messages[] = {kStrErrorCaption,
                            kStrNoTimer,
                            kStrRegisterFailed,
                            kStrNoDriveInfo,
                            kStrTitle,
                            kStrNoDisc,
                            kMsgUnknownSwitch,
                            44,
                            52,
                            53,
                            54,
                            55,
                            90,
                            91};
    // The count is tested first, so at() is not reached for a missing string. An empty string
    // fails too, since a message box with no text would be no better than a missing one.
    for (int id : messages) EXPECT_FALSE(set.strings.count(id) == 0 || set.strings.at(id).empty()) << id;
    // Kinds 1 to 13 use strings 11 to 23.
    for (int kind = 1; kind <= 13; ++kind) EXPECT_TRUE(set.strings.count(kind + 10)) << kind;
    for (const char* line : {"/play /cdi E:", "/play /mix E:", "/play /cda E:", "/play /cde E:",
                             "/play /pre E:", "/play /dat E:", "/play /vmcd E:"}) {
        // The number comes from the parser itself and not from the list above, so a switch whose
        // message changes is still checked against the library.
        auto command = parse_command_line(line);
        ASSERT_TRUE(command) << line;
        EXPECT_TRUE(set.strings.count(command->message)) << line;
    }
}

// Every picture the panel asks for is there, of the size the layout gives its control: the keys' four faces,
// the face, the strips (frames of 33 × 9), the hand cursor; and the about and play-list dialogs with the
// controls the program talks to.
TEST(DeckResources, PanelPicturesFitTheirPlaces) {
    const ResourceSet& set = mdeckres_resources();
    // A missing picture gives 0 by 0 and an unreadable one -1 by -1. Neither can equal a size from
    // the layout, and the failure message tells the two apart. The height is taken without its
    // sign because a DIB stored top-down has a negative one.
    auto size_of = [&](const ResourceName& name) -> std::pair<int, int> {
        const auto it = set.bitmaps.find(name);
        if (it == set.bitmaps.end()) return {0, 0};
        const auto dib = parse_packed_dib(it->second);
        if (!dib) return {-1, -1};
        return {dib->info.bmiHeader.biWidth, std::abs(dib->info.bmiHeader.biHeight)};
    };
    auto upper = [](std::string_view text) {
        std::string out;
        // toupper is undefined for negative values other than EOF, so the character goes through
        // unsigned char first.
        for (char c : text) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return out;
    };
    for (const KeySpec& key : kKeys)
        for (const char* face : {"U", "D", "F", "X"}) {
            // The picture's name is the key's name in capitals followed by the letter of the face,
            // and each of the four faces must fill the key's box exactly.
            const auto size = size_of(ResourceName(upper(key.name) + face));
            EXPECT_EQ(size, std::make_pair(key.box.w, key.box.h)) << key.name << face;
        }
    auto numbered = [](int n) { return ResourceName(static_cast<uint16_t>(n)); };
    EXPECT_EQ(size_of(numbered(kBackgroundBitmap)), std::make_pair(kFaceWidth, kFaceHeight));
    // The frames of a strip lie side by side, so only the width grows with their number: two
    // frames for these strips, kKindFrames for the one below.
    for (const StripSpec* strip : {&kPlayModeStrip, &kMuteStrip})
        EXPECT_EQ(size_of(numbered(strip->bitmap)), std::make_pair(2 * kStripFrameWidth, kStripHeight));
    EXPECT_EQ(size_of(numbered(kKindStrip.bitmap)),
              std::make_pair(kKindFrames * kStripFrameWidth, kStripHeight));
    EXPECT_TRUE(set.cursors.count(numbered(kHandCursor)));
    // Every tooltip has its text.
    for (const KeySpec& key : kKeys) EXPECT_TRUE(set.strings.count(key.tooltip)) << key.name;
    for (int id : {kPlayModeStrip.tooltip, kKindStrip.tooltip, kMuteStrip.tooltip, kPositionBar.tooltip,
                   kVolumeBar.tooltip})
        EXPECT_TRUE(set.strings.count(id)) << id;

    ASSERT_TRUE(set.dialogs.count(numbered(210)));
    // Both dialogs are asserted before at() is used on 224, which would throw if it were missing.
    ASSERT_TRUE(set.dialogs.count(numbered(224)));
    const DialogTemplate& editor = set.dialogs.at(numbered(224));
    for (uint32_t id :
         {1u, 2u, 1016u, 1017u, 1028u, 1031u, 1032u, 1033u, 1034u, 1035u, 1036u, 1037u, 1038u, 1039u})
        EXPECT_TRUE(std::any_of(editor.controls.begin(), editor.controls.end(), [id](const DialogControl& c) {
            return c.id == id;
        })) << id;
}

// The deck on a machine that lacks its resource library ends at once, shows nothing and leaves no window.
TEST(DeckApp, MissingResourceLibraryEndsSilently) {
    // The machine gets the service's library and the program but not the deck's resource library,
    // so that is the one thing the start can fail on.
    Machine m;
    // The service's library as a bare name: the deck ends before it would call it.
    Library service;
    service.name = rclk::kLibraryName;
    m.add_library(std::move(service));
    m.add_program(mdeck_program());
    // The launch itself must succeed; the failure is expected later, inside the running program,
    // and shows only in the transcript.
    ASSERT_TRUE(m.shell_execute("C:\\ORVIX\\MDECK.EXE /play /cda E:"));
    m.run_for(1000);
    // The lines are joined so that one search covers the whole run, and the same text serves as
    // the failure message.
    std::string seen;
    for (const std::string& line : m.transcript().lines()) seen += line + "\n";
    // The exit line proves that the program ran and ended. Without it, the three checks for absent
    // text below would also pass if nothing had started.
    EXPECT_NE(seen.find("exit 1 mdeck 0"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("msgbox"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("dialog"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("title"), std::string::npos) << seen;
}

}  // namespace
}  // namespace orvix::deck
