/*
 * Gives the frame its place and size and passes window messages on to the application object. The
 * frame offers each message to WebNavApp first and falls back to the base class when there is no
 * reply. The view turns fetch requests, the refetch timer and a few test keys into calls on the
 * application or its current driver. Both look the application up through WebNavApp::nav() and do
 * without it when that is null.
 */
#include "webnav/webnav_windows.h"

#include "platform/core/metrics.h"
#include "platform/core/window_codes.h"
#include "platform/resources/resources.h"
#include "platform/shell/shell.h"
#include "webnav/browser_driver.h"
#include "webnav/texts.h"
#include "webnav/webnav_app.h"

namespace orvix::webnav {

namespace {

constexpr const char* kHelpFile = "mmdeck.hlp";
constexpr uint32_t HELP_FINDER = 0x000B;

// The help file in the program's own folder.
std::string help_path() {
    // For "C:\ORVIX\WEBNAV.EXE" the last backslash is at index 8, so the first 9 characters,
    // "C:\ORVIX\", are kept. A path without a backslash leaves the bare file name.
    std::string exe = sys().modules().get_module_file_name(0);
    size_t slash = exe.rfind('\\');
    return (slash == std::string::npos ? std::string() : exe.substr(0, slash + 1)) + kHelpFile;
}

}  // namespace

void MainFrame::pre_create(CreateWindowArgs& args) {
    Windows& w = sys().windows();
    WebNavApp* app = WebNavApp::nav();
    const Point at = app ? read_prev_position(app->value_names()) : Point{};
    set_title_mode(TitleMode::plain);
    args.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    args.x = at.x;
    args.y = at.y;
    args.width = kWidth;
    // With a caption of 19, a menu of 19 and a border of 3 pixels this gives 19 + 19 + 2 * 3 = 44.
    args.height = w.get_system_metrics(SM_CYCAPTION) + w.get_system_metrics(SM_CYMENU) +
                  2 * w.get_system_metrics(SM_CYDLGFRAME);
}

bool MainFrame::on_command(int id, int code) {
    switch (id) {
        case ID_HELP_FINDER:
            sys().shell().win_help(hwnd(), help_path(), HELP_FINDER, 0);
            return true;
        case ID_APP_ABOUT:
            sys().dialogs().dialog_box_param(
                appkit::App::current()->resources(), ResourceId(static_cast<uint16_t>(kAboutDialogId)),
                hwnd(),
                [](Hwnd dlg, uint32_t message, Wparam wp, Lparam) -> intptr_t {
                    // Returning 1 for WM_INITDIALOG lets Windows set the first focus; 0 leaves
                    // other messages to its default handling. The low word of wp is the control's
                    // id, and Esc arrives as IDCANCEL.
                    if (message != WM_COMMAND) return message == WM_INITDIALOG;
                    if ((wp & 0xFFFF) == IDOK || (wp & 0xFFFF) == IDCANCEL)
                        sys().dialogs().end_dialog(dlg, 1);
                    return 1;
                },
                0);
            return true;
        default:
            return FrameWindow::on_command(id, code);
    }
}

void MainFrame::on_close() {
    Windows& w = sys().windows();
    // A minimised window reports a parking place off the screen, which would put the frame out of
    // sight at the next start. The position is read before the base class closes the window.
    if (WebNavApp* app = WebNavApp::nav(); app && !w.is_iconic(hwnd())) {
        const Rect r = w.get_window_rect(hwnd());
        write_prev_position(app->value_names(), Point{r.left, r.top});
    }
    FrameWindow::on_close();
}

Lresult MainFrame::window_proc(uint32_t message, Wparam wp, Lparam lp) {
    WebNavApp* app = WebNavApp::nav();
    if (app) {
        // Tests whether there is a reply, not its value, so an answer of 0 also ends the handling
        // here. WM_SETFOCUS still goes on to the base class.
        if (auto reply = app->frame_message(message, wp, lp)) return *reply;
        if (message == WM_SETFOCUS) app->on_frame_focus();
    }
    return FrameWindow::window_proc(message, wp, lp);
}

bool WebNavView::on_command(int id, int code) {
    if (id == kCmdOpenPrevious) {
        if (WebNavApp* app = WebNavApp::nav()) app->refetch();
        return true;
    }
    return View::on_command(id, code);
}

Lresult WebNavView::window_proc(uint32_t message, Wparam wp, Lparam lp) {
    WebNavApp* app = WebNavApp::nav();
    if (app != nullptr) {
        switch (message) {
            case WM_FETCHPAGE:
                app->fetch(reinterpret_cast<const std::string*>(lp));
                return 0;
            case WM_TIMER:
                if (wp == FETCH_TIMER_ID) {
                    // A Windows timer repeats until killed, so this makes it fire once. Killing it
                    // before the refetch leaves alone a timer the refetch may set.
                    sys().windows().kill_timer(hwnd(), FETCH_TIMER_ID);
                    app->refetch();
                    return 0;
                }
                break;
            case WM_CHAR:
                // Without a driver, or for a character not listed, the key goes on to the base
                // view.
                if (BrowserDriver* d = app->current_driver()) {
                    switch (static_cast<char>(wp)) {
                        case '1':
                            d->run_slot(kSlotHome, false);
                            return 0;
                        case '3':
                            d->save_as(true);
                            return 0;
                        case '4':
                            d->run_slot(kSlotPrint, true);
                            return 0;
                        case '5':
                            d->run_slot(kSlotBack, true);
                            return 0;
                        default:
                            break;
                    }
                }
                break;
            default:
                break;
        }
    }
    return View::window_proc(message, wp, lp);
}

}  // namespace orvix::webnav
