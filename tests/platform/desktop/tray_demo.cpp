/*
 * Runs one window together with a notification area icon that reports to it. The main function
 * loads the resources into a shared Demo, creates the window, adds the icon and then pumps
 * messages. The window procedure paints from that Demo and takes commands from both the menu bar
 * and the icon's menu in one place. Destroying the window removes the icon and posts the quit
 * message that ends the loop.
 */
#include "tests/platform/desktop/tray_demo.h"

#include <memory>
#include <string>

#include "platform/core/machine.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/resources.h"
#include "platform/shell/shell.h"
#include "tests/platform/desktop/tray_demo_ids.h"

namespace orvix {

const ResourceSet& tray_demo_resources();  // written by orvix-rc

namespace {

// Lies in the range from WM_USER up, which is left to a window class's own messages, so it cannot
// be mistaken for a system message.
constexpr uint32_t kTrayMessage = WM_USER + 1;
constexpr uint32_t kIconId = 1;

struct Demo {
    ModuleHandle module = 0;
    uintptr_t icon = 0;
    Hbitmap panel = 0;
};

Lresult demo_proc(Demo& demo, Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) {
    Windows& w = sys().windows();
    Gdi& gdi = sys().gdi();
    Shell& shell = sys().shell();
    switch (msg) {
        case WM_PAINT: {
            PaintStruct ps;
            const Hdc hdc = w.begin_paint(hwnd, &ps);
            // A bitmap can only be copied from a device context it is selected into, hence the
            // memory one.
            const Hdc memory = gdi.create_compatible_dc(hdc);
            const Hgdiobj old = gdi.select_object(memory, demo.panel);
            BITMAP bm{};
            gdi.get_object(demo.panel, sizeof bm, &bm);
            const Rect client = w.get_client_rect(hwnd);
            // Leaves a margin of 8 pixels on each side: a client area of 300 by 200 gets a picture
            // of 284 by 184.
            gdi.stretch_blt(hdc, 8, 8, client.right - 16, client.bottom - 16, memory, 0, 0, bm.bmWidth,
                            bm.bmHeight, SRCCOPY);
            // The panel is needed again at the next paint, so the memory context gives it up
            // before being deleted.
            gdi.select_object(memory, old);
            gdi.delete_dc(memory);
            w.end_paint(hwnd, ps);
            return 0;
        }
        case kTrayMessage:
            // For the icon's callback message, lParam holds the mouse message that happened over
            // the icon.
            if (lp == WM_RBUTTONUP) {
                const Hmenu menu = sys().resources().load_menu(demo.module, IDM_TRAY);
                // The window must come to the foreground before the menu opens, or a click
                // elsewhere would not close the menu.
                w.set_foreground_window(hwnd);
                const Point at = w.get_cursor_pos();
                // A loaded menu is a bar, which cannot pop up itself, so its first submenu is
                // shown. The choice comes back to this procedure as WM_COMMAND.
                shell.track_popup_menu(shell.get_sub_menu(menu, 0), TPM_RIGHTBUTTON, at.x, at.y, hwnd);
                shell.destroy_menu(menu);
            }
            return 0;
        case WM_COMMAND:
            // The command id is the low word of wParam; the high word tells where the command came
            // from and is masked off.
            if ((wp & 0xFFFF) == ID_HELLO) w.set_window_text(hwnd, "Tray demo says hello");
            if ((wp & 0xFFFF) == ID_EXIT) w.destroy_window(hwnd);
            if ((wp & 0xFFFF) == ID_HELP_CONTENTS && !shell.win_help(hwnd, "TRAYDEMO.HLP", HELP_CONTENTS, 0))
                shell.message_beep(0);
            return 0;
        case WM_DESTROY: {
            // The window and id together name the icon, so they must match the pair used when it
            // was added.
            NotifyIconData icon;
            icon.hwnd = hwnd;
            icon.id = kIconId;
            shell.notify_icon(NIM_DELETE, icon);
            w.post_quit_message(0);
            return 0;
        }
        default:
            return w.def_window_proc(hwnd, msg, wp, lp);
    }
}

int tray_demo_main(const StartInfo&) {
    Windows& w = sys().windows();
    Resources& resources = sys().resources();
    auto demo = std::make_shared<Demo>();
    demo->module = sys().modules().get_module_handle("");
    demo->icon = resources.load_icon(demo->module, IDI_DEMO, 16);
    demo->panel = static_cast<Hbitmap>(resources.load_bitmap(demo->module, IDB_PANEL));
    WindowClass wc{"TrayDemoClass", [demo](Hwnd h, uint32_t m, Wparam wp, Lparam lp) {
                       return demo_proc(*demo, h, m, wp, lp);
                   }};
    // A class background given as a system colour is the colour's index plus one, so that index 0
    // differs from no background.
    wc.background = COLOR_BTNFACE + 1;
    wc.icon = resources.load_icon(demo->module, IDI_DEMO, 32);
    wc.icon_small = demo->icon;
    w.register_class(wc);
    CreateWindowArgs args;
    args.class_name = "TrayDemoClass";
    args.title = "Tray demo";
    args.style = WS_OVERLAPPEDWINDOW;
    args.x = 120;
    args.y = 90;
    args.width = 360;
    args.height = 240;
    const Hwnd hwnd = w.create_window(args);
    sys().shell().set_menu(hwnd, resources.load_menu(demo->module, IDM_BAR));
    // The size passed on limits the loaded text to this buffer, including its terminator.
    char tip[64] = {};
    resources.load_string(demo->module, IDS_TIP, tip, sizeof tip);
    NotifyIconData icon;
    icon.hwnd = hwnd;
    icon.id = kIconId;
    icon.flags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    icon.callback_message = kTrayMessage;
    icon.icon = demo->icon;
    icon.tip = tip;
    sys().shell().notify_icon(NIM_ADD, icon);
    w.show_window(hwnd, SW_SHOWNORMAL);
    Msg msg;
    while (w.get_message(&msg)) {
        w.translate_message(msg);
        w.dispatch_message(msg);
    }
    // The quit message carries the value given to post_quit_message, so Exit ends the program with
    // 0.
    return static_cast<int>(msg.wparam);
}

}  // namespace

void add_tray_demo(Machine& machine) {
    Program program{"TRAYDEMO.EXE", "traydemo", "C:\\TEST", {}, tray_demo_main};
    program.resources = std::shared_ptr<const ResourceSet>(&tray_demo_resources(), [](const ResourceSet*) {});
    machine.add_program(std::move(program));
}

}  // namespace orvix
