// A dialog on a machine that draws: a template from the program's resources, its font given to every
// control, and the dialog's face painted in the button-face colour.
#include "dialog_fixture.h"
#include "platform/desktop/desktop.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/emulated_resources.h"
#include "platform/shell/emulated_shell.h"

namespace orvix::test {
namespace {

// Adds a shell, a desktop and resources to the base fixture's machine. Members are initialised in
// the order of declaration, so the shell has to stay above the desktop that is built from it.
class DrawnDialogTest : public DialogTest {
  protected:
    EmulatedShell& shell = install_shell(machine);
    Desktop& desktop = install_desktop(machine, shell);
    EmulatedResources& resources = install_resources(machine);
};

// The template is stored as resource 7 and opened by that number, so the font settings have to
// survive the way through the program's resources.
TEST_F(DrawnDialogTest, AResourceTemplatesFontReachesEveryControlAndTheFaceIsButtonFace) {
    DialogTemplate t = pick_template();
    t.style |= DS_SETFONT;
    t.font_size = 8;
    t.font_face = "MS Sans Serif";
    start_app(t, 7);
    ASSERT_NE(pick, 0u) << "dialog 7 of the program's resources";
    Windows& win = machine.windows();
    std::vector<Hwnd> children;
    for (Hwnd c : win.enum_child_windows(pick)) children.push_back(c);
    ASSERT_EQ(children.size(), t.controls.size());
    const Wparam font = seen.fonts[children.front()];
    // Without this check, controls that were all left without a font would compare equal to each
    // other and pass.
    EXPECT_NE(font, 0u);
    for (Hwnd c : children) EXPECT_EQ(seen.fonts[c], font) << "control " << win.get_window_long(c, GWL_ID);

    machine.run_for(50);   // painted
    Point corner{295, 3};  // the client area's top right, clear of the controls
    // The composed picture covers the whole desktop, so the client point has to be turned into
    // screen coordinates before its pixel is read.
    win.client_to_screen(pick, &corner);
    EXPECT_EQ(desktop.compose().pixel(corner.x, corner.y), make_pixel(192, 192, 192));
}

// Each message is sent straight to the dialog with a null control handle, so the answer can depend
// on the message alone. Both halves of it are checked: the returned brush and the background
// colour left in the device context.
TEST_F(DrawnDialogTest, ControlsAskingForColoursGetTheWindowColourForTextAndTheFaceForTheRest) {
    start_app();
    ASSERT_NE(pick, 0u);
    struct Case {
        uint32_t msg;
        int background;
    };
    const Case cases[] = {{WM_CTLCOLORSTATIC, COLOR_BTNFACE},
                          {WM_CTLCOLORBTN, COLOR_BTNFACE},
                          {WM_CTLCOLORDLG, COLOR_BTNFACE},
                          {WM_CTLCOLOREDIT, COLOR_WINDOW},
                          {WM_CTLCOLORLISTBOX, COLOR_WINDOW}};
    for (const Case& c : cases) {
        Lresult brush = 0;
        uintptr_t expected = 0;
        COLORREF back = 0;
        ASSERT_TRUE(machine.run_task(
            "colour",
            [&] {
                Gdi& gdi = sys().gdi();
                const Hdc dc = gdi.get_dc(pick);
                brush = sys().windows().send_message(pick, c.msg, dc, 0);
                // Setting a colour returns the previous one, so this reads what the message put
                // into the device context. It has to come before the context is released.
                back = gdi.set_bk_color(dc, 0);
                expected = gdi.get_sys_color_brush(c.background);
                gdi.release_dc(pick, dc);
            },
            100));
        EXPECT_EQ(static_cast<uintptr_t>(brush), expected) << std::hex << c.msg;
        EXPECT_EQ(back, get_sys_color(c.background)) << std::hex << c.msg;
    }
}

TEST_F(DrawnDialogTest, AMissingResourceTemplateFailsTheModalCall) {
    start_app(pick_template(), 0);  // the indirect call works …
    ASSERT_NE(pick, 0u);
    // Starting from 0 makes sure that the -1 checked below came from the call. The task also has
    // to finish within its time, so the call may not wait in a modal loop.
    intptr_t missing = 0;
    ASSERT_TRUE(machine.run_task(
        "missing", [&] { missing = sys().dialogs().dialog_box_param(0, 99, 0, {}, 0); }, 100));
    EXPECT_EQ(missing, -1);  // … a template that is not there does not
}

}  // namespace
}  // namespace orvix::test
