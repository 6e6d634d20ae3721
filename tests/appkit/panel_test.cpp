// A panel of bitmap buttons with tooltips that refuses Enter and Escape, and answers messages from its
// message table.
#include <gtest/gtest.h>

#include <fstream>

#include "appkit/app.h"
#include "appkit/bitmap_button.h"
#include "appkit/dialog.h"
#include "appkit/tool_tip.h"
#include "platform/controls/control_codes.h"
#include "platform/core/keyboard.h"
#include "platform/dialogs/dialog_codes.h"
#include "tests/appkit/appkit_demo_ids.h"
#include "tests/appkit/appkit_pc.h"

namespace orvix::appkit {
namespace {

using test::AppPc;

constexpr Lresult kPingAnswer = 1234;

// Filled in by the dialog while it runs and read by the test bodies afterwards. The window handles
// are copied once, in on_init_dialog, so the tests can use them without reaching into the dialog
// object.
struct PanelLog {
    Hwnd dialog = 0;
    Hwnd play = 0;
    Hwnd stop = 0;
    bool play_loaded = false;
    bool stop_loaded = false;
    int oks = 0;
    int cancels = 0;
    int tools = 0;
};

class PanelDialog : public Dialog {
  public:
    explicit PanelDialog(PanelLog& log) : Dialog(IDD_PANEL), log_(log) {
        // Both handlers are entered in the table by the constructor, before do_modal is called, so
        // they are in place from the window's first message.
        messages().add(WM_NCHITTEST, this, &PanelDialog::on_hit_test);
        // The number of a registered message is known only at run time. Registering the same name
        // again gives the same number, which is how the test finds it.
        messages().add(sys().windows().register_window_message("APPKIT_PING"), this, &PanelDialog::on_ping);
    }

  protected:
    // Attaches the bitmaps before anything that depends on them: size_to_content needs the loaded
    // picture, and the tooltip needs the buttons' window handles.
    bool on_init_dialog() override {
        log_.dialog = hwnd();
        log_.play_loaded = play_.attach(*this, IDC_PLAY, "Play");  // names ignore case
        log_.stop_loaded = stop_.attach(*this, IDC_STOP, "STOP");
        play_.size_to_content();
        stop_.size_to_content();
        log_.play = play_.hwnd();
        log_.stop = stop_.hwnd();
        play_.set_cursor(sys().windows().system_cursor(IDC_HAND));
        tips_.create(hwnd());
        tips_.add_tool(play_.hwnd(), "Play");
        // This tip is given as a string resource id instead of a literal; the tooltip test sees it
        // as "Stop playing".
        tips_.add_tool(stop_.hwnd(), IDS_STOP_TIP);
        tips_.activate(true);
        log_.tools = tips_.tool_count();
        // The check box has the focus, so Enter means the dialog's OK.
        sys().windows().send_message(hwnd(), WM_NEXTDLGCTL, item(IDC_LOOP), 1);
        // False tells the dialog manager that the focus has been placed here. True would let it
        // move the focus to its own default control.
        return false;
    }
    // The base class is deliberately not called: counting is all that happens, so the dialog stays
    // open. on_cancel works the same way.
    void on_ok() override { ++log_.oks; }
    void on_cancel() override { ++log_.cancels; }
    // Only IDC_POWER ends the modal loop. The other commands must go on to the base class.
    bool on_command(int id, int code) override {
        if (id == IDC_POWER) {
            end_dialog(7);
            return true;
        }
        return Dialog::on_command(id, code);
    }

  private:
    // The panel is dragged by any point that is not a control.
    Reply on_hit_test(Wparam wp, Lparam lp) {
        // The default answer is asked for first so that borders, caption and close box keep their
        // own codes. Only HTCLIENT is turned into HTCAPTION, which makes the system start a window
        // move there.
        const Lresult hit = sys().windows().def_window_proc(hwnd(), WM_NCHITTEST, wp, lp);
        return hit == HTCLIENT ? HTCAPTION : hit;
    }
    Reply on_ping(Wparam, Lparam) { return kPingAnswer; }

    // Held by reference, so the log must outlive the dialog; the fixture owns it.
    PanelLog& log_;
    BitmapButton play_;
    BitmapButton stop_;
    ToolTip tips_;
};

// The deck's way: the panel is the program's only window, run modally from init_instance; its end code is
// the program's exit code.
class PanelApp : public App {
  public:
    explicit PanelApp(PanelLog& log) : App("Panel test"), log_(log) {}
    // do_modal returns only when the dialog has ended, so nothing is left to run and the answer is
    // false. The end code waits in result_ until exit_instance hands it on.
    bool init_instance() override {
        PanelDialog panel(log_);
        result_ = panel.do_modal();
        return false;
    }
    int exit_instance() override { return static_cast<int>(result_); }

  private:
    PanelLog& log_;
    intptr_t result_ = 0;
};

// Starts the panel program on an emulated PC before each test body. In the bodies, sys() is called
// only inside pc_.run.
class PanelTest : public ::testing::Test {
  protected:
    PanelTest()
        : pc_([this](const StartInfo& start) {
              PanelApp app(log_);
              return app.main(start);
          }) {
        pc_.start();
    }
    // Waits first so that a pending repaint can reach the screen, then samples the middle pixel,
    // whose colour tells the faces apart.
    art::Rgb centre(Hwnd button) {
        pc_.wait(50);
        return test::pixel_of(pc_, button, test::kFaceWidth / 2, test::kFaceHeight / 2);
    }
    void send(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp = 0) {
        pc_.run([&] { sys().windows().send_message(hwnd, msg, wp, lp); });
    }

    // Declared before pc_ so that it is built first and destroyed last; the program started
    // through pc_ writes to it.
    PanelLog log_;
    AppPc pc_;
};

// Walks the buttons through up, disabled, focused and pressed. The order matters: the focus starts
// on the check box, so the first samples show the plain up face.
TEST_F(PanelTest, BitmapButtonsDrawTheFaceOfTheirState) {
    ASSERT_TRUE(log_.play_loaded);
    ASSERT_TRUE(log_.stop_loaded);
    // Sized to the up bitmap, not to the template's 30 × 16 pixels.
    Rect r;
    pc_.run([&] { r = sys().windows().get_window_rect(log_.play); });
    EXPECT_EQ(r.width(), test::kFaceWidth);
    EXPECT_EQ(r.height(), test::kFaceHeight);

    EXPECT_EQ(centre(log_.play), test::kPlayUp);
    EXPECT_EQ(centre(log_.stop), test::kStopUp);
    pc_.run([&] {
        sys().windows().enable_window(log_.play, false);
        sys().windows().enable_window(log_.stop, false);
    });
    EXPECT_EQ(centre(log_.play), test::kPlayDisabled);
    EXPECT_EQ(centre(log_.stop), test::kStopUp) << "without an X bitmap a disabled button shows U";
    pc_.run([&] {
        sys().windows().enable_window(log_.play, true);
        sys().windows().enable_window(log_.stop, true);
    });
    // With a nonzero last argument, WM_NEXTDLGCTL takes the handle of the control to focus, not a
    // direction.
    send(log_.dialog, WM_NEXTDLGCTL, log_.play, 1);
    EXPECT_EQ(centre(log_.play), test::kPlayFocused);
    // BM_SETSTATE presses the button without clicking it, so no command is sent. The button still
    // has the focus here, which shows that the down face wins over the focused one.
    send(log_.play, BM_SETSTATE, 1);
    EXPECT_EQ(centre(log_.play), test::kPlayDown);
    send(log_.play, BM_SETSTATE, 0);
    EXPECT_EQ(centre(log_.play), test::kPlayFocused);
    send(log_.dialog, WM_NEXTDLGCTL, log_.stop, 1);
    EXPECT_EQ(centre(log_.play), test::kPlayUp);
    EXPECT_EQ(centre(log_.stop), test::kStopUp) << "without an F bitmap a focused button shows U";
    send(log_.stop, BM_SETSTATE, 1);
    EXPECT_EQ(centre(log_.stop), test::kStopDown);

    // A picture of the panel for a person to look at (kept out of the sources).
    const std::vector<uint8_t> png = pc_.pc().desktop().snapshot_png();
    std::ofstream(std::string(ORVIX_TEST_OUTPUT_DIR) + "/appkit_panel.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// Enter is counted once as OK. Escape and WM_CLOSE both arrive as cancel, hence two cancels, and
// the program must still be running after all three.
TEST_F(PanelTest, EnterEscapeAndTheCloseBoxAreRefused) {
    pc_.machine().key_to_window("Appkit panel", VK_RETURN);
    pc_.machine().key_to_window("Appkit panel", VK_ESCAPE);
    pc_.wait(100);
    send(log_.dialog, WM_CLOSE, 0);
    EXPECT_EQ(log_.oks, 1);
    EXPECT_EQ(log_.cancels, 2);
    EXPECT_FALSE(pc_.exit_code().has_value());
    // Its own button ends it, with the code it chose.
    pc_.run([&] { sys().windows().post_message(log_.dialog, WM_COMMAND, IDC_POWER, 0); });
    // The command was posted, not sent, so the modal loop takes it from the queue later; this
    // gives it time to end the program.
    pc_.wait(100);
    // The 7 passes from end_dialog through do_modal and result_ to exit_instance.
    EXPECT_EQ(pc_.exit_code(), 7);
    EXPECT_TRUE(pc_.saw("dialog akdemo close \"Appkit panel\""));
}

TEST_F(PanelTest, TheMessageTableAnswersFirst) {
    Lresult answer = 0;
    pc_.run([&] {
        answer = sys().windows().send_message(log_.dialog,
                                              sys().windows().register_window_message("APPKIT_PING"), 0, 0);
    });
    EXPECT_EQ(answer, kPingAnswer);
    // Dragged by its background (a point between the controls), the panel moves.
    Rect before, after;
    pc_.run([&] { before = sys().windows().get_window_rect(log_.dialog); });
    // From (4, 50) to (54, 80) is 50 right and 30 down, the same shift expected of the window. It
    // works only because on_hit_test reports the background as caption.
    ASSERT_TRUE(pc_.machine().drag_window("Appkit panel", 4, 50, 54, 80));
    pc_.wait(50);
    pc_.run([&] { after = sys().windows().get_window_rect(log_.dialog); });
    EXPECT_EQ(after.left - before.left, 50);
    EXPECT_EQ(after.top - before.top, 30);
}

TEST_F(PanelTest, TooltipsAndCursorsOfTheButtons) {
    EXPECT_EQ(log_.tools, 2);
    Point play{0, 0}, stop{0, 0};
    pc_.run([&] {
        // Maps each button's top left corner into the dialog's coordinates, so the hover points, 5
        // pixels further in, follow the buttons wherever the template puts them.
        sys().windows().map_window_points(log_.play, log_.dialog, &play, 1);
        sys().windows().map_window_points(log_.stop, log_.dialog, &stop, 1);
    });
    ASSERT_TRUE(pc_.machine().hover_window("Appkit panel", play.x + 5, play.y + 5));
    // A tip appears only after the pointer has rested for a while, so the wait must outlast that
    // delay.
    pc_.wait(700);
    EXPECT_TRUE(pc_.saw("tooltip akdemo \"Play\"")) << pc_.transcript();
    // The button's own cursor, which the dialog gives it as the pointer passes.
    uintptr_t cursor = 0, hand = 0;
    pc_.run([&] {
        cursor = sys().windows().get_cursor();
        hand = sys().windows().system_cursor(IDC_HAND);
    });
    EXPECT_EQ(cursor, hand);
    ASSERT_TRUE(pc_.machine().hover_window("Appkit panel", stop.x + 5, stop.y + 5));
    pc_.wait(700);
    EXPECT_TRUE(pc_.saw("tooltip akdemo \"Stop playing\"")) << pc_.transcript();
}

}  // namespace
}  // namespace orvix::appkit
