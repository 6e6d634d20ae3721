// The panel as a person sees it on a booted PC: the counter read back from the panel's pixels, the digit
// drawing's exact shape, and the panel's face under its controls.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "deck/panel/digit_display.h"
#include "deck/panel/panel_layout.h"
#include "platform/controls/control_codes.h"
#include "platform/core/machine.h"
#include "platform/gdi/gdi.h"
#include "tools/orvix/pc.h"

namespace orvix::deck {
namespace {

constexpr const char* kPanelTitle = "oRVIX Multimedia Deck";

class PanelPc : public ::testing::Test {
  protected:
    void SetUp() override {
        auto booted = Pc::boot({});
        ASSERT_TRUE(booted) << booted.error();
        pc = std::move(*booted);
        Machine& m = pc->machine();
        m.shell_execute("C:\\ORVIX\\RCLKMON.EXE");
        m.run_for(3000);
        ASSERT_TRUE(pc->bay().insert('E', "audio"));
        m.run_for(5000);
        m.shell_execute("C:\\ORVIX\\MDECK.EXE /play /cda E:");
        m.run_for(1000);
        run([&] { panel = sys().windows().find_window("#32770", kPanelTitle); });
        ASSERT_NE(panel, 0u);
    }
    void run(const std::function<void()>& fn) {
        ASSERT_TRUE(pc->machine().run_task("test", fn, 1000));
        pc->machine().run_for(1);
    }
    // A person clicks the key `id` of the panel.
    void click_key(int id) {
        for (const KeySpec& k : kKeys) {
            if (k.id != id) continue;
            ASSERT_TRUE(
                pc->machine().click_window(kPanelTitle, k.box.x + k.box.w / 2, k.box.y + k.box.h / 2, false));
        }
        pc->machine().run_for(50);
    }
    // The counter as the panel shows it, read from its pixels: each segment is lit when the first pixel of
    // its first line is cyan. '?' for a pattern that is no digit.
    std::string counter_shown() {
        std::string shown;
        run([&] {
            Gdi& gdi = sys().gdi();
            const Hdc hdc = gdi.get_dc(panel);
            for (int left : kDigitLefts) {
                uint8_t mask = 0;
                uint8_t seen = 0;
                for (const SegmentLine& line : segment_lines(kDigitWidth, kDigitHeight)) {
                    if (seen & line.bit) continue;
                    seen |= line.bit;
                    if (gdi.get_pixel(hdc, left + line.x1, kDigitTop + line.y1) == kLitSegment)
                        mask |= line.bit;
                }
                char c = '?';
                for (int d = 0; d <= 9; ++d)
                    if (segment_mask(d) == mask) c = static_cast<char>('0' + d);
                shown += c;
            }
            gdi.release_dc(panel, hdc);
        });
        return shown;
    }

    std::unique_ptr<Pc> pc;
    Hwnd panel = 0;
};

TEST_F(PanelPc, TypedDigitsShowAsTheTrackUntilTheWaitRunsOut) {
    // The audio CD plays from track 1; the counter's time runs, its track stays.
    auto track = [&] { return counter_shown().substr(0, 3); };
    EXPECT_EQ(track(), "001");
    for (int key : {1040, 1041, 1042, 1043}) click_key(key);  // 1 2 3 4
    pc->machine().run_for(400);                               // the next poll shows them
    EXPECT_EQ(track(), "234");
    pc->machine().run_for(3500);
    EXPECT_EQ(track(), "234");  // not yet five seconds after the first digit
    pc->machine().run_for(1500);
    EXPECT_EQ(track(), "001");
    // A repaint of the whole panel draws the counter again over the face.
    run([&] { sys().windows().invalidate_rect(panel, nullptr, true); });
    pc->machine().run_for(50);
    EXPECT_EQ(counter_shown().find('?'), std::string::npos) << counter_shown();
    EXPECT_EQ(track(), "001");
    click_key(1047);  // 8
    pc->machine().run_for(400);
    EXPECT_EQ(track(), "008");
}

// The play-list editor's OK starts the deck again at the new order's first entry: track 2 after lines 2
// and 5 were added to an emptied list; with every line removed it stops with the time at zero.
TEST_F(PanelPc, EditorOkStartsAgainAtTheNewFirstEntry) {
    auto edit = [&](const std::function<void(Hwnd)>& steps) {
        click_key(1003);
        pc->machine().run_for(300);
        Hwnd editor = 0;
        // The editor in front (a closed one may linger hidden until its loop lets it go).
        run([&] {
            const Hwnd front = sys().windows().get_foreground_window();
            if (sys().windows().get_window_text(front) == "Play List") editor = front;
        });
        ASSERT_NE(editor, 0u);
        run([&] {
            steps(editor);
            // Posted, as a click is: a message sent from outside would not wake the dialog's loop.
            sys().windows().post_message(sys().dialogs().get_dlg_item(editor, IDOK), BM_CLICK, 0, 0);
        });
        pc->machine().run_for(1500);  // the player reaches its new place
    };
    auto click = [](Hwnd editor, int id) {
        sys().dialogs().send_dlg_item_message(editor, id, BM_CLICK, 0, 0);
    };
    auto choose_source = [](Hwnd editor, int index) {
        sys().dialogs().send_dlg_item_message(editor, 1038, LB_SETSEL, 0, -1);
        sys().dialogs().send_dlg_item_message(editor, 1038, LB_SETSEL, 1, index);
    };
    EXPECT_EQ(counter_shown().substr(0, 3), "001");
    edit([&](Hwnd editor) {
        click(editor, 1037);  // Remove All
        choose_source(editor, 1);
        click(editor, 1034);  // Add
        choose_source(editor, 4);
        click(editor, 1034);
    });
    EXPECT_EQ(counter_shown().substr(0, 3), "002");
    edit([&](Hwnd editor) { click(editor, 1037); });
    EXPECT_EQ(counter_shown(), "00200000");
}

// One digit drawn into a box of the counter's size: lit segments cyan, unlit ones dark cyan, lines without
// their end points, so the upper and lower segments never touch.
TEST_F(PanelPc, DigitShape) {
    std::vector<std::string> rows;
    run([&] {
        Gdi& gdi = sys().gdi();
        const Hdc screen = gdi.get_dc(panel);
        const Hdc memory = gdi.create_compatible_dc(screen);
        const Hbitmap bitmap = gdi.create_compatible_bitmap(screen, kDigitWidth, kDigitHeight);
        const Hgdiobj old = gdi.select_object(memory, bitmap);
        draw_digit(memory, 7, 0, 0, kDigitWidth, kDigitHeight);
        for (int y = 0; y < kDigitHeight; ++y) {
            std::string r;
            for (int x = 0; x < kDigitWidth; ++x) {
                const COLORREF c = gdi.get_pixel(memory, x, y);
                r += c == kLitSegment ? '#' : c == kDimSegment ? '+' : c == kDisplayBackground ? '.' : '?';
            }
            rows.push_back(r);
        }
        gdi.select_object(memory, old);
        gdi.delete_object(bitmap);
        gdi.delete_dc(memory);
        gdi.release_dc(panel, screen);
    });
    // 7 lights the top and both right segments (mask 0x38).
    const std::vector<std::string> expected = {
        ".............",  //
        ".+.#######.#.",  // top (3..9), upper left and upper right columns
        ".++.#####.##.",  //
        ".++.......##.",  //
        ".++.......##.",  //
        ".++.......##.",  //
        ".++.......##.",  //
        ".++.......##.",  //
        ".++.......##.",  //
        ".++.......##.",  //
        ".+.+++++++.#.",  // middle, upper line; the upper left and right end above row 11
        "..+++++++++..",  // middle, centre line
        ".+.+++++++.#.",  // middle, lower line; lower segments start at row 12
        ".++.......##.",  //
        ".++.......##.",  //
        ".++.......##.",  //
        ".++.......##.",  //
        ".++.......##.",  //
        ".++.......##.",  //
        ".++.+++++.##.",  // bottom, inner line
        ".+.+++++++.#.",  // bottom, outer line
        ".............",  //
    };
    EXPECT_EQ(rows, expected);
}

}  // namespace
}  // namespace orvix::deck
