#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "deck/command_line.h"
#include "deck/deck_ids.h"
#include "deck/device_change.h"
#include "deck/mdeck.h"
#include "deck/service_link.h"
#include "platform/core/machine.h"
#include "platform/media/device_notices.h"
#include "platform/resources/resource_types.h"
#include "service/rclkapi.h"

namespace orvix {
const ResourceSet& mdeckres_resources();
}

namespace orvix::deck {
namespace {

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
    auto volume = [](uint32_t mask, uint16_t flags, uint32_t type = DBT_DEVTYP_VOLUME) {
        DevBroadcastVolume v;
        v.dbcv_unitmask = mask;
        v.dbcv_flags = flags;
        v.dbcv_devicetype = type;
        return v;
    };
    const uint32_t e = 1u << 4;
    struct Case {
        const char* what;
        Wparam event;
        DevBroadcastVolume record;
        bool closes;
    };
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
    EXPECT_FALSE(closes_deck(DBT_DEVICEREMOVECOMPLETE, 0, "E:"));
    const DevBroadcastVolume removed = volume(e, DBTF_MEDIA);
    EXPECT_FALSE(closes_deck(DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<Lparam>(&removed), ""));
}

// The library and the program must agree on every number the program asks for.
TEST(DeckResources, LibraryHoldsWhatTheProgramAsksFor) {
    const ResourceSet& set = mdeckres_resources();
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
    for (int id : messages) EXPECT_FALSE(set.strings.count(id) == 0 || set.strings.at(id).empty()) << id;
    for (int kind = 1; kind <= 13; ++kind) EXPECT_TRUE(set.strings.count(kind + 10)) << kind;
    for (const char* line : {"/play /cdi E:", "/play /mix E:", "/play /cda E:", "/play /cde E:",
                             "/play /pre E:", "/play /dat E:", "/play /vmcd E:"}) {
        auto command = parse_command_line(line);
        ASSERT_TRUE(command) << line;
        EXPECT_TRUE(set.strings.count(command->message)) << line;
    }
}

// The deck on a machine that lacks its resource library ends at once, shows nothing and leaves no window.
TEST(DeckApp, MissingResourceLibraryEndsSilently) {
    Machine m;
    // The service's library as a bare name: the deck ends before it would call it.
    Library service;
    service.name = rclk::kLibraryName;
    m.add_library(std::move(service));
    m.add_program(mdeck_program());
    ASSERT_TRUE(m.shell_execute("C:\\ORVIX\\MDECK.EXE /play /cda E:"));
    m.run_for(1000);
    std::string seen;
    for (const std::string& line : m.transcript().lines()) seen += line + "\n";
    EXPECT_NE(seen.find("exit 1 mdeck 0"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("msgbox"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("dialog"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("title"), std::string::npos) << seen;
}

}  // namespace
}  // namespace orvix::deck
