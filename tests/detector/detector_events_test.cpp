// The control panel's answers to service events and the lamps they draw, seen on the composed screen: the
// events are sent to its hook window as the service sends them, with a state record of the test's making.
#include <gtest/gtest.h>

#include <cstring>

#include "data/art/detector_art.h"
#include "platform/desktop/desktop.h"
#include "platform/gdi/gdi_types.h"
#include "platform/storage/file_system.h"
#include "service/rclkapi.h"
#include "tests/detector/detector_pc.h"

namespace orvix::detector {
namespace {

// The screen pixel at the centre of a lamp's place, (x, y) the lamp rectangle's top left in the client.
Pixel lamp_centre(DetectorPc& d, int x, int y) {
    return d.pc->desktop().compose().pixel(d.status_rect.left + 1 + x + 16, d.status_rect.top + 1 + y + 16);
}

Pixel lit(art::Rgb c) {
    return make_pixel(c.r, c.g, c.b);
}
Pixel unlit(art::Rgb c) {
    return make_pixel(c.r / 3, c.g / 3, c.b / 3);
}

constexpr int kShift = 5, kMouse = 39, kActivity = 73;  // left edges of the lamps; all at top 3

TEST(DetectorEvents, LampsFollowShiftLockMouseModeAndActivity) {
    DetectorPc d;
    EXPECT_EQ(lamp_centre(d, kShift, 3), unlit(art::kLampAmber));
    EXPECT_EQ(lamp_centre(d, kMouse, 3), unlit(art::kLampBlue));
    EXPECT_EQ(lamp_centre(d, kActivity, 3), unlit(art::kLampGreen));

    rclk::StateRecord on{};
    on.shiftLock = 1;
    on.mouseMode = 1;
    EXPECT_EQ(d.event(rclk::EV_SHIFT_LOCK, on), 2);
    EXPECT_EQ(lamp_centre(d, kShift, 3), lit(art::kLampAmber));
    EXPECT_EQ(lamp_centre(d, kMouse, 3), unlit(art::kLampBlue));      // each lamp its own event
    EXPECT_EQ(lamp_centre(d, kActivity, 3), unlit(art::kLampGreen));  // shift lock is no activity
    EXPECT_EQ(d.event(rclk::EV_MOUSE_LOCK, on), 2);
    EXPECT_EQ(lamp_centre(d, kMouse, 3), lit(art::kLampBlue));
    EXPECT_EQ(lamp_centre(d, kActivity, 3), unlit(art::kLampGreen));

    rclk::StateRecord off{};
    EXPECT_EQ(d.event(rclk::EV_SHIFT_LOCK, off), 2);
    EXPECT_EQ(lamp_centre(d, kShift, 3), unlit(art::kLampAmber));
    EXPECT_EQ(lamp_centre(d, kMouse, 3), lit(art::kLampBlue));

    // The first front-panel key is no remote button; the last remote button is.
    EXPECT_EQ(d.event(1073), 2);
    EXPECT_EQ(lamp_centre(d, kActivity, 3), unlit(art::kLampGreen));
    EXPECT_EQ(d.event(rclk::EV_TAB), 2);
    EXPECT_EQ(lamp_centre(d, kActivity, 3), lit(art::kLampGreen));
    // "No event" puts it out and is the hook's alone.
    EXPECT_EQ(d.event(rclk::NoEvent), 1);
    EXPECT_EQ(lamp_centre(d, kActivity, 3), unlit(art::kLampGreen));
}

TEST(DetectorEvents, TheLampsSurviveARepaint) {
    DetectorPc d;
    rclk::StateRecord on{};
    on.shiftLock = 1;
    d.event(rclk::EV_SHIFT_LOCK, on);
    d.event(rclk::EV_PLAY);
    d.run([&] { sys().windows().invalidate_rect(d.status, nullptr, true); });
    d.pc->machine().run_for(100);
    EXPECT_EQ(lamp_centre(d, kShift, 3), lit(art::kLampAmber));
    EXPECT_EQ(lamp_centre(d, kMouse, 3), unlit(art::kLampBlue));
    EXPECT_EQ(lamp_centre(d, kActivity, 3), lit(art::kLampGreen));
}

TEST(DetectorEvents, WhileTheMenuShowsEveryEventIsHandled) {
    DetectorPc d;
    EXPECT_EQ(d.event(rclk::EV_PLAY), 2);
    EXPECT_EQ(d.event(rclk::EV_MENU), 1);  // it opens the menu, which then shows
    bool visible = false;
    d.run([&] { visible = sys().windows().is_window_visible(d.menu); });
    EXPECT_TRUE(visible);
    for (uint16_t code : {uint16_t{rclk::EV_PLAY}, uint16_t{rclk::EV_SHIFT_LOCK}, uint16_t{1073},
                          uint16_t{rclk::AnnounceMedia}})
        EXPECT_EQ(d.event(code), 1) << code;
    // Cancel closes it; after that events pass on again.
    EXPECT_EQ(d.event(rclk::EV_CANCEL), 2);
    EXPECT_EQ(d.event(rclk::EV_PLAY), 2);
    d.event(rclk::EV_MENU);
    EXPECT_EQ(d.event(rclk::EV_BUTTON0), 2);
    EXPECT_EQ(d.event(rclk::EV_PLAY), 2);
}

TEST(DetectorEvents, ARestartQuestionAnsweredCancelRestartsNothing) {
    // The event comes from the service's first tick after it switched a system setting; here it is sent
    // as the service sends it.
    const struct {
        int answer;
        bool reboot;
    } cases[] = {{IDCANCEL, false}, {IDOK, true}};
    for (const auto& c : cases) {
        DetectorPc d;
        d.pc->machine().queue_answer(c.answer);
        EXPECT_EQ(d.event(rclk::RestartNeeded), 1);
        EXPECT_TRUE(d.transcript_has("Restart Windows now?"));
        EXPECT_EQ(d.transcript_has("reboot"), c.reboot) << c.answer;
    }
}

}  // namespace
}  // namespace orvix::detector
