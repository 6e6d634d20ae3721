// The settings sheet against a service of the test's making: answers the real service never gives (an idle
// timer beyond the box, a refused one, a voice without a file) and every capability the pages set, in order.
// A small host program opens the sheet with the control panel's own code and resources; a scenario drives it
// as a person would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "detector/detector.h"
#include "detector/detector_state.h"
#include "detector/settings_sheet.h"
#include "platform/core/machine.h"
#include "tools/orvix/scenario.h"

namespace orvix::detector {
namespace {

// The handle that the host puts into the state. The fake functions compare each call's id with it
// and so notice a call made with a different handle.
constexpr uint32_t kHook = 7;

// One call to fake_set_cap. The text is copied during the call, so the record does not depend on
// the caller's buffer afterwards.
struct SetCall {
    uint16_t capability;
    uintptr_t value;
    std::string data;
};

// What the fake service answers, and what it was told.
struct FakeService {
    uint32_t idle_status = rclk::RCLK_OK;
    uint32_t idle_value = 0;
    uint32_t speed = 5;
    // No voice has the number -1, so by default each voice gets a path.
    int voice_without_file = -1;
    std::vector<SetCall> sets;
    bool foreign_id = false;  // a call with another handle than the hook's
};

// The fake functions have no parameter through which a test could hand them its own object, so
// they and the tests share this one. Each test that opens the sheet first assigns a fresh
// FakeService, which clears the recorded calls and the answers of the test before.
FakeService& fake() {
    static FakeService f;
    return f;
}

// Answers as the service would, with the meaning of the two pointers depending on the capability.
// The caller owns the buffers that are written to.
uint32_t fake_get_cap(uint32_t id, uint16_t capability, void* out1, void* out2) {
    FakeService& f = fake();
    if (id != kHook) f.foreign_id = true;
    switch (capability) {
        case rclk::CAP_IDLE_TIMER:
            *static_cast<uint32_t*>(out1) = f.idle_value;
            // The value has been written even when the status is a refusal, so a page that looked
            // at the value and not at the status would show a selection in the refused case.
            return f.idle_status;
        case rclk::CAP_MOUSE_INTERVAL:
            *static_cast<uint32_t*>(out1) = f.speed;
            return rclk::RCLK_OK;
        case rclk::CAP_DRIVE:
            std::strcpy(static_cast<char*>(out1), "E:");
            std::strcpy(static_cast<char*>(out2), "E");
            return rclk::RCLK_OK;
        case rclk::CAP_VOICE:
            *static_cast<uint32_t*>(out1) = 1;
            return rclk::RCLK_OK;
        case rclk::CAP_VOICE_PATH: {
            // For this capability the first pointer is not an address: it carries the voice number
            // itself. The path goes to the second one, so voice 175 gives C:\V\175.wav.
            const auto n = static_cast<int>(reinterpret_cast<uintptr_t>(out1));
            const std::string path = n == f.voice_without_file ? "" : "C:\\V\\" + std::to_string(n) + ".wav";
            std::strcpy(static_cast<char*>(out2), path.c_str());
            return rclk::RCLK_OK;
        }
        default:
            return rclk::RCLK_ERR_UNSUPPORTED;
    }
}

uint32_t fake_set_cap(uint32_t id, uint16_t capability, uintptr_t value, void* data) {
    FakeService& f = fake();
    if (id != kHook) f.foreign_id = true;
    // Calls are kept in the order they arrive, which the order tests rely on. A null pointer is
    // recorded as an empty text and cannot be told apart from one.
    f.sets.push_back({capability, value, data ? static_cast<const char*>(data) : ""});
    return rclk::RCLK_OK;
}

// Opens the sheet as the control panel does, with the fake service behind it.
int sheet_host_main(const StartInfo&) {
    // Everything the pages use has to be in the state before settings_command: the resources, the
    // hook handle, the two service functions and the owner window.
    DetectorState& s = state();
    s.resources = sys().modules().load_library(kResourceLibrary);
    s.texts.caption = "Sheet host";
    s.hook = kHook;
    s.service.get_cap = fake_get_cap;
    s.service.set_cap = fake_set_cap;
    // A hidden owner, as the control panel's menu window is while the launcher does not show.
    Windows& win = sys().windows();
    win.register_class(WindowClass{"SheetHostClass", [](Hwnd h, uint32_t m, Wparam wp, Lparam lp) {
                                       return sys().windows().def_window_proc(h, m, wp, lp);
                                   }});
    CreateWindowArgs args;
    args.class_name = "SheetHostClass";
    args.title = "Sheet host";
    args.style = WS_POPUP;
    s.menu = win.create_window(args);
    // Returns once the sheet is closed. The program then ends, which is what "expect exit" in the
    // scripts waits for.
    settings_command();
    return 0;
}

struct HostRun {
    int status;
    std::string out, err;
};

// Starts the host, which opens the sheet at once, and then plays the steps on it. The fake service
// must be set up before the call, because the pages ask for their values while they open.
HostRun run_host(const std::string& steps) {
    std::ostringstream out, err;
    ScenarioOptions options;
    options.install = [](Machine& m) {
        m.add_program(Program{"SHEETHOST.EXE", "sheethost", "C:\\ORVIX", {}, sheet_host_main});
    };
    Scenario scenario(out, err, options);
    const std::string text =
        "file C:\\ORVIX\\SHEETHOST.EXE \"a test program\"\nrun C:\\ORVIX\\SHEETHOST.EXE\nwait 500\n" + steps;
    const int status = scenario.run_text("host.scn", text);
    return {status, out.str(), err.str()};
}

// Picks out the calls for one capability and keeps their order, so a test can compare the values
// told over time.
std::vector<SetCall> sets_of(uint16_t capability) {
    std::vector<SetCall> found;
    for (const SetCall& c : fake().sets)
        if (c.capability == capability) found.push_back(c);
    return found;
}

TEST(SettingsSheet, TheIdleTimerBoxFollowsTheServicesAnswer) {
    struct Case {
        uint32_t status, value;
        const char* box;  // the box's record as dumped
        bool reset;       // the service told 0 when the page showed
        int applied;      // the value OK sets, -1: none
    } const cases[] = {
        {rclk::RCLK_OK, 3, "ComboBox \"After a very long while\" visible enabled selected=#3", false, 3},
        {rclk::RCLK_OK, 7, "ComboBox \"After a short while\" visible enabled selected=#0", true, 0},
        {rclk::RCLK_ERR_REFUSED, 2, "ComboBox \"\" visible disabled", false, -1},
    };
    for (const Case& c : cases) {
        fake() = FakeService{};
        fake().idle_status = c.status;
        fake().idle_value = c.value;
        const HostRun run =
            run_host("dump window \"Orvix Detector Settings\"\nexpect control 1006 " + std::string(c.box) +
                     "\npress \"Orvix Detector Settings\" OK\nwait 500\nexpect exit\n");
        EXPECT_EQ(run.status, 0) << c.value << run.err << run.out;
        const auto idle = sets_of(rclk::CAP_IDLE_TIMER);
        std::vector<uintptr_t> told;
        for (const SetCall& s : idle) told.push_back(s.value);
        // The reset comes before the value set by OK, so the case with 7 expects {0, 0} and the
        // case with 3 expects {3}.
        std::vector<uintptr_t> expected;
        if (c.reset) expected.push_back(0);
        if (c.applied >= 0) expected.push_back(static_cast<uintptr_t>(c.applied));
        EXPECT_EQ(told, expected) << c.value;
        EXPECT_FALSE(fake().foreign_id);
    }
}

TEST(SettingsSheet, TheSpeedArrowsTellTheServiceAtOnceAndStopAtTheEnds) {
    fake() = FakeService{};
    // One step below the upper end: the first press up reaches 10, and the second stays at 10 but
    // is still told to the service. The expected calls are therefore {10, 10}.
    fake().speed = 9;
    const HostRun run = run_host(
        "select \"Orvix Detector Settings\" #12320 Remote\n"
        "slide \"Orvix Detector Settings\" #1129 up\n"
        "slide \"Orvix Detector Settings\" #1129 up\n"
        "press \"Orvix Detector Settings\" Cancel\nwait 500\nexpect exit\n");
    EXPECT_EQ(run.status, 0) << run.err << run.out;
    // The arrows have already told the service their values when Cancel is pressed, and no further
    // call follows to restore the 9.
    std::vector<uintptr_t> told;
    for (const SetCall& s : sets_of(rclk::CAP_MOUSE_INTERVAL)) told.push_back(s.value);
    EXPECT_EQ(told, (std::vector<uintptr_t>{10, 10}));
    // Cancel hands over nothing else.
    EXPECT_TRUE(sets_of(rclk::CAP_SETTINGS).empty());
    EXPECT_TRUE(sets_of(rclk::CAP_DRIVE).empty());
}

// A typed speed, unlike one set with the arrows, reaches the service only with OK: an earlier call
// would put the mouse interval ahead of the drive in the recorded order.
TEST(SettingsSheet, OkHandsOverTheRemoteSettingsInOrder) {
    fake() = FakeService{};
    const HostRun run = run_host(
        "select \"Orvix Detector Settings\" #12320 Remote\n"
        "type \"Orvix Detector Settings\" #1128 \"\"\n"
        "type \"Orvix Detector Settings\" #1128 \"4\"\n"
        "press \"Orvix Detector Settings\" OK\nwait 500\nexpect exit\n");
    EXPECT_EQ(run.status, 0) << run.err << run.out;
    std::vector<uint16_t> order;
    // The idle timer belongs to a different page and is also set by OK, so it is left out to
    // compare the order of the remote settings alone.
    for (const SetCall& s : fake().sets)
        if (s.capability != rclk::CAP_IDLE_TIMER) order.push_back(s.capability);
    EXPECT_EQ(order, (std::vector<uint16_t>{rclk::CAP_DRIVE, rclk::CAP_MOUSE_INTERVAL, rclk::CAP_SETTINGS}));
    // The drive goes over as the code of its letter, here the E that the fake service gave as its
    // answer. The at() calls throw if there was no such call, which fails the test instead of
    // reading past the end.
    EXPECT_EQ(sets_of(rclk::CAP_DRIVE).at(0).value, uintptr_t{'E'});
    EXPECT_EQ(sets_of(rclk::CAP_MOUSE_INTERVAL).at(0).value, 4u);
}

TEST(SettingsSheet, AVoiceWithoutAFileIsMarkedAndPlaysNothing) {
    fake() = FakeService{};
    fake().voice_without_file = 128;  // "Welcome", the first line of the greetings
    const HostRun run = run_host(
        "select \"Orvix Detector Settings\" #12320 Voices\n"
        "select \"Orvix Detector Settings\" #1082 Greetings\n"
        "press \"Orvix Detector Settings\" #1089\n"
        "mark\ndump window \"Orvix Detector Settings\"\n"
        "expect control 1085 Edit \"\" visible enabled\n"
        "expect control 1089 Button \"\" visible enabled\n"
        "expect control 1090 Button \"\" visible disabled\n"
        "expect-not voice\n"
        "press \"Orvix Detector Settings\" OK\nwait 500\nexpect exit\n");
    EXPECT_EQ(run.status, 0) << run.err << run.out;
    // OK hands every voice over, the empty one too, after the prompts' switch.
    const auto paths = sets_of(rclk::CAP_VOICE_PATH);
    // One call for each of the voices 0 to 175. This must stop the test when it fails, because the
    // checks below index up to 175 and take the position in the list as the voice number.
    ASSERT_EQ(paths.size(), 176u);
    EXPECT_EQ(paths[128].value, 128u);
    EXPECT_EQ(paths[128].data, "");
    EXPECT_EQ(paths[175].data, "C:\\V\\175.wav");
    // Gives the position of the first call for a capability, or the number of all calls if there
    // was none. A missing CAP_VOICE call would thus count as later than every path and fail the
    // comparison.
    const auto first = [](uint16_t capability) {
        const auto& sets = fake().sets;
        return std::find_if(sets.begin(), sets.end(),
                            [&](const SetCall& c) { return c.capability == capability; }) -
               sets.begin();
    };
    EXPECT_LT(first(rclk::CAP_VOICE), first(rclk::CAP_VOICE_PATH));
}

TEST(SettingsRules, VoiceLinesAreLabelledByTheNumberRules) {
    struct Case {
        int tab, line;
        std::vector<int> strings;
    } const cases[] = {
        {0, 0, {2400}},        {0, 18, {2418}},  {0, 19, {2419}},
        {0, 20, {2420, 2400}}, {0, 29, {2421}},  {0, 98, {2434, 2408}},
        {0, 99, {2435}},       {0, 116, {2452}}, {0, 117, {}},
        {1, 18, {2518}},       {2, 8, {2608}},   {3, 0, {2701}},
        {4, 6, {2807}},        {4, 7, {}},       {5, 0, {}},
        {-1, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(voice_label_strings(c.tab, c.line), c.strings) << c.tab << "/" << c.line;
}

// Counts how often each voice number appears over all tabs. The tabs hold 117 + 33 + 9 + 2 + 7 =
// 168 lines, which are the 176 voices less the 8 listed as unused.
TEST(SettingsRules, TheTabsHoldEachVoiceOnceAndLeaveOutTheUnusedOnes) {
    std::vector<int> seen(176, 0);
    size_t lines = 0;
    for (const VoiceTab& tab : voice_tabs()) {
        lines += tab.voices.size();
        for (uint16_t v : tab.voices) {
            // Checked before the number is used as an index, since a larger one would write
            // outside `seen`.
            ASSERT_LT(v, 176);
            ++seen[v];
        }
    }
    EXPECT_EQ(lines, 117u + 33 + 9 + 2 + 7);
    const std::vector<int> unused = {124, 125, 130, 131, 132, 134, 137, 163};
    for (int v = 0; v < 176; ++v) {
        const bool left_out = std::find(unused.begin(), unused.end(), v) != unused.end();
        EXPECT_EQ(seen[v], left_out ? 0 : 1) << v;
    }
    EXPECT_EQ(voice_tabs()[1].voices[18], 175);   // "Previous file"
    EXPECT_EQ(voice_tabs()[0].voices[100], 108);  // "One hundred and ..."
}

TEST(SettingsRules, IdleTimerAndSpeedRules) {
    // The last argument is the number of lines in the box. With 4 lines the value 3 is the last
    // valid one, and 4 already asks for the reset to 0.
    EXPECT_EQ(idle_timer_view(rclk::RCLK_OK, 3, 4).selection, 3);
    EXPECT_TRUE(idle_timer_view(rclk::RCLK_OK, 4, 4).reset_to_zero);
    EXPECT_FALSE(idle_timer_view(rclk::RCLK_ERR_REFUSED, 0, 4).enabled);
    // Accepted are whole numbers from 1 to 10, also with blanks around them or zeros in front. All
    // else gives -1, including an empty text, trailing letters and a number too large for 32 bits,
    // which must not wrap round into the valid range.
    const struct {
        const char* text;
        int speed;
    } speeds[] = {{"1", 1}, {"10", 10}, {" 7 ", 7}, {"0", -1},    {"11", -1},
                  {"", -1}, {"-3", -1}, {"5x", -1}, {"0010", 10}, {"99999999999", -1}};
    for (const auto& s : speeds) EXPECT_EQ(parse_mouse_speed(s.text), s.speed) << s.text;
}

// The autoplay page has the service save its settings when OK writes the options, and not on Cancel.
TEST(SettingsSheet, TheAutoplayPageHasTheServiceSaveOnOkOnly) {
    // The Remote page, whose OK also ends with CAP_SETTINGS, is not opened here, so the single
    // call counted after OK comes from the Autoplay page.
    for (const char* button : {"OK", "Cancel"}) {
        fake() = FakeService{};
        const HostRun run = run_host(
            "select \"Orvix Detector Settings\" #12320 Autoplay\n"
            "press \"Orvix Detector Settings\" #1023\n"
            "press \"Orvix Detector Settings\" " +
            std::string(button) + "\nwait 500\nexpect exit\n");
        EXPECT_EQ(run.status, 0) << run.err << run.out;
        EXPECT_EQ(sets_of(rclk::CAP_SETTINGS).size(), std::string(button) == "OK" ? 1u : 0u) << button;
    }
}

}  // namespace
}  // namespace orvix::detector
