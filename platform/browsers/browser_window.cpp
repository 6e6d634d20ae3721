// The browser's windows: a frame with a tool bar and a location line, the view that shows the page's title
// and links, the keystroke commands, and the Save As and Print dialogs (modal, owned by the frame).
#include <algorithm>
#include <string>
#include <utility>

#include "platform/browsers/browser_app.h"
#include "platform/controls/control_codes.h"
#include "platform/core/keyboard.h"
#include "platform/core/machine.h"
#include "platform/dialogs/dialog_codes.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_types.h"
#include "platform/resources/resource_types.h"
#include "platform/storage/file_system.h"

namespace orvix::browsers {

namespace {

// Draws the browser and turns keys and clicks into navigation. create_windows makes the frame and
// its child view; the frame paints the tool bar and location line, the view paints the title and
// links, both from the shared App. Keys from either window go through on_key to carry_out, which
// opens the dialogs itself and hands the other commands to run_command. After navigate has stored
// a page it calls page_changed, which sets the caption and asks both windows to repaint. URLs
// queued from DDE arrive at the frame as WM_BROWSER_NAVIGATE messages.
constexpr int kToolBarHeight = 26;
constexpr int kLocationHeight = 22;
constexpr int kBandHeight = kToolBarHeight + kLocationHeight;
constexpr int kMargin = 12;
constexpr int kTitleHeight = 30;
constexpr int kLinkHeight = 20;
constexpr uint16_t kEditAtom = 0x81, kButtonAtom = 0x80, kStaticAtom = 0x82;
constexpr int kNameId = 1001;
constexpr int kTypeId = 1002;
constexpr const char* kToolBar[] = {"Back", "Forward", "Reload", "Home", "Print", "Stop"};

std::string caption() {
    const App& a = app();
    if (a.page.title.empty()) return a.traits->caption_suffix;
    return a.page.title + " - " + a.traits->caption_suffix;
}

// Covers the top 48 pixels of the frame; the view child fills the rest. begin_paint and end_paint
// must stay paired, or the area stays invalid and WM_PAINT keeps coming.
void paint_band(Hwnd hwnd) {
    Windows& w = sys().windows();
    Gdi& gdi = sys().gdi();
    const App& a = app();
    PaintStruct ps;
    const Hdc hdc = w.begin_paint(hwnd, &ps);
    const Rect client = w.get_client_rect(hwnd);
    gdi.fill_rect(hdc, Rect{0, 0, client.right, kBandHeight}, gdi.get_sys_color_brush(COLOR_BTNFACE));
    gdi.set_bk_mode(hdc, TRANSPARENT);
    gdi.select_object(hdc, gdi.get_stock_object(DEFAULT_GUI_FONT));
    int x = 6;
    for (const char* label : kToolBar) {
        // Buttons are 58 wide and start 62 apart: Back spans 6 to 64, Forward 68 to 126.
        Rect button{x, 3, x + 58, kToolBarHeight - 3};
        Rect edge = button;
        gdi.draw_edge(hdc, &edge, EDGE_RAISED, BF_RECT);
        gdi.draw_text(hdc, label, &button, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        x += 62;
    }
    Rect line{0, kToolBarHeight, client.right, kToolBarHeight + 1};
    gdi.draw_edge(hdc, &line, EDGE_ETCHED, BF_BOTTOM);
    Rect label{6, kToolBarHeight, 70, kBandHeight};
    gdi.draw_text(hdc, "Location:", &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    Rect field{72, kToolBarHeight + 3, client.right - 6, kBandHeight - 2};
    gdi.fill_rect(hdc, field, gdi.get_sys_color_brush(COLOR_WINDOW));
    Rect sunk = field;
    gdi.draw_edge(hdc, &sunk, EDGE_SUNKEN, BF_RECT);
    Rect text{field.left + 4, field.top, field.right - 4, field.bottom};
    gdi.draw_text(hdc, a.page.url, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    w.end_paint(hwnd, ps);
}

// Painting and mouse hits both use this, so a row is clickable where it is drawn. The first link
// starts at 12 + 30 + 8 = 50 and ends at 70, where the second starts.
Rect link_rect(const Rect& client, size_t index) {
    const int top = kMargin + kTitleHeight + 8 + static_cast<int>(index) * kLinkHeight;
    return Rect{kMargin + 16, top, client.right - kMargin, top + kLinkHeight};
}

void paint_page(Hwnd hwnd) {
    Windows& w = sys().windows();
    Gdi& gdi = sys().gdi();
    const App& a = app();
    PaintStruct ps;
    const Hdc hdc = w.begin_paint(hwnd, &ps);
    const Rect client = w.get_client_rect(hwnd);
    gdi.fill_rect(hdc, client, gdi.get_sys_color_brush(COLOR_WINDOW));
    gdi.set_bk_mode(hdc, TRANSPARENT);
    const Hfont title_font = gdi.create_font(22, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Sans Serif");
    const Hfont link_font = gdi.create_font(15, 0, 0, 0, FW_NORMAL, 0, 1, 0, 0, 0, 0, 0, 0, "Sans Serif");
    const Hgdiobj old = gdi.select_object(hdc, title_font);
    Rect title{kMargin, kMargin, client.right - kMargin, kMargin + kTitleHeight};
    // A page with source but no title gets an empty title line, not this text.
    const bool empty = a.page.title.empty() && a.page.source.empty();
    gdi.draw_text(hdc, empty ? std::string("(no page)") : a.page.title, &title,
                  DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS);
    gdi.select_object(hdc, link_font);
    gdi.set_text_color(hdc, rgb(0, 0, 204));
    for (size_t i = 0; i < a.links.size(); ++i) {
        Rect r = link_rect(client, i);
        // Rows go downwards, so the first one below the client area ends the drawing.
        if (r.top > client.bottom) break;
        const std::string text = a.links[i].text.empty() ? a.links[i].href : a.links[i].text;
        gdi.draw_text(hdc, text, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        if (static_cast<int>(i) == a.focus)
            gdi.draw_focus_rect(hdc, Rect{r.left - 3, r.top, r.right, r.bottom});
    }
    // The fonts must be out of the device context before they are deleted.
    gdi.select_object(hdc, old);
    gdi.delete_object(title_font);
    gdi.delete_object(link_font);
    w.end_paint(hwnd, ps);
}

// The Save As dialog's name: what the page's URL ends with, or "page.htm".
std::string proposed_name(const std::string& url) {
    // Without a separator find_last_of gives npos, and npos + 1 is 0, so the whole text is kept.
    // "docs/a.htm?x=1" becomes "a.htm?x=1" here and "a.htm" on the next line; a URL ending in a
    // slash leaves nothing and gets the default.
    std::string name = url.substr(url.find_last_of("/\\|:") + 1);
    name = name.substr(0, name.find_first_of("?#"));
    return name.empty() ? "page.htm" : name;
}

DialogControl control(uint16_t atom, std::string text, int id, uint32_t style, int x, int y, int cx, int cy) {
    DialogControl c;
    c.class_name = atom;
    c.text = std::move(text);
    c.id = static_cast<uint32_t>(id);
    c.style = WS_CHILD | WS_VISIBLE | style;
    c.x = x, c.y = y, c.cx = cx, c.cy = cy;
    return c;
}

// The frame of the browser's small modal dialogs, in dialog units.
DialogTemplate modal_template(std::string caption, int cx, int cy) {
    DialogTemplate t;
    t.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.cx = cx, t.cy = cy;
    t.caption = std::move(caption);
    t.font_size = 8;
    t.font_face = "Sans Serif";
    return t;
}

// Save As: a name (typed names replace the proposed one), the type, Save and Cancel. Save writes the page's
// source to the name (a bare name goes to C:\).
void save_as_dialog() {
    App& a = app();
    DialogTemplate t = modal_template("Save As", 220, 70);
    t.controls = {
        control(kStaticAtom, "File &name:", -1, 0, 6, 8, 50, 10),
        control(kEditAtom, proposed_name(a.page.url), kNameId, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 60, 6,
                150, 12),
        control(kStaticAtom, "Save as &type:", -1, 0, 6, 26, 50, 10),
        control(kEditAtom, "HTML Files", kTypeId, WS_TABSTOP | WS_BORDER | ES_READONLY, 60, 24, 150, 12),
        control(kButtonAtom, "&Save", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 106, 48, 50, 14),
        control(kButtonAtom, "Cancel", IDCANCEL, WS_TABSTOP, 160, 48, 50, 14),
    };
    // A copy, because a queued navigation can replace the page while the dialog is open; Save then
    // still writes the page the dialog was opened on.
    const std::string source = a.page.source;
    sys().dialogs().dialog_box_indirect_param(
        t, a.frame,
        [source](Hwnd dlg, uint32_t msg, Wparam wp, Lparam) -> intptr_t {
            DialogManager& d = sys().dialogs();
            if (msg == WM_INITDIALOG) return TRUE;
            if (msg != WM_COMMAND) return FALSE;
            const int id = static_cast<int>(wp & 0xFFFF);
            if (id == IDOK) {
                std::string name = d.get_dlg_item_text(dlg, kNameId);
                if (name.empty()) return TRUE;
                // "notes" becomes "notes.htm" and then "C:\notes.htm"; a name with a colon, such
                // as "D:\a.txt", is used as it stands.
                if (name.find('.') == std::string::npos) name += ".htm";
                const std::string path = name.find(':') == std::string::npos ? "C:\\" + name : name;
                write_file(sys().files(), path, "C:\\", source);
                d.end_dialog(dlg, IDOK);
            } else if (id == IDCANCEL) {
                d.end_dialog(dlg, IDCANCEL);
            }
            return TRUE;
        },
        0);
}

void print_dialog() {
    App& a = app();
    DialogTemplate t = modal_template("Print", 180, 56);
    t.controls = {
        control(kStaticAtom, "Printer: the default printer", -1, 0, 6, 8, 168, 10),
        control(kButtonAtom, "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 66, 34, 50, 14),
        control(kButtonAtom, "Cancel", IDCANCEL, WS_TABSTOP, 122, 34, 50, 14),
    };
    sys().dialogs().dialog_box_indirect_param(
        t, a.frame,
        [](Hwnd dlg, uint32_t msg, Wparam wp, Lparam) -> intptr_t {
            if (msg == WM_INITDIALOG) return TRUE;
            if (msg != WM_COMMAND) return FALSE;
            const int id = static_cast<int>(wp & 0xFFFF);
            if (id == IDOK || id == IDCANCEL) sys().dialogs().end_dialog(dlg, id);
            return TRUE;
        },
        0);
}

void follow_focused_link() {
    App& a = app();
    // The focus is -1 after each page change, so Enter does nothing until Tab has chosen a link.
    if (a.focus < 0 || a.focus >= static_cast<int>(a.links.size())) return;
    // The address is worked out into its own string first, since navigate replaces both the page
    // and its links.
    const std::string url = resolve_url(a.page.url, a.links[static_cast<size_t>(a.focus)].href);
    navigate(url, true);
}

void carry_out(Command command) {
    if (command != Command::save_as && command != Command::print) {
        run_command(command);
        return;
    }
    if (command == Command::save_as) {
        save_as_dialog();
    } else {
        print_dialog();
    }
    // The dialog took the keys released while it was open.
    App& a = app();
    // If alt stayed set, the next plain key, such as Tab, would be taken for a menu key.
    a.alt = a.ctrl = false;
    a.menu_keys.clear();
}

Lresult frame_proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) {
    Windows& w = sys().windows();
    App& a = app();
    switch (msg) {
        case WM_SIZE:
            // WM_SIZE can arrive while the frame is being created, before there is a view.
            if (a.view) {
                const Rect c = w.get_client_rect(hwnd);
                w.move_window(a.view, 0, kBandHeight, c.right, std::max(0, c.bottom - kBandHeight), true);
            }
            return 0;
        case WM_PAINT:
            paint_band(hwnd);
            return 0;
        case WM_SETFOCUS:
            if (a.view) w.set_focus(a.view);
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
            if (on_key(msg, static_cast<uint8_t>(wp))) return 0;
            return w.def_window_proc(hwnd, msg, wp, lp);
        // These follow from translate_message for keys on_key has already seen; the default
        // handling of WM_SYSCHAR would look for a menu and beep.
        case WM_SYSCHAR:
        case WM_CHAR:
            return 0;
        case WM_BROWSER_NAVIGATE:
            if (!a.pending_urls.empty()) {
                // Copied and removed before navigating, so the entry is off the queue if another
                // navigation message is handled meanwhile.
                const std::string url = a.pending_urls.front();
                a.pending_urls.pop_front();
                navigate(url, true);
            }
            return 0;
        case WM_DESTROY:
            a.frame = a.view = 0;
            w.post_quit_message(0);
            return 0;
        default:
            return w.def_window_proc(hwnd, msg, wp, lp);
    }
}

Lresult view_proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) {
    Windows& w = sys().windows();
    App& a = app();
    switch (msg) {
        case WM_PAINT:
            paint_page(hwnd);
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
            if (on_key(msg, static_cast<uint8_t>(wp))) return 0;
            return w.def_window_proc(hwnd, msg, wp, lp);
        case WM_SYSCHAR:
        case WM_CHAR:
            return 0;
        case WM_LBUTTONDOWN: {
            w.set_focus(hwnd);
            // The high word is y, signed. x is not tested, so a click anywhere along a row follows
            // its link.
            const int y = static_cast<int16_t>((lp >> 16) & 0xFFFF);
            const Rect c = w.get_client_rect(hwnd);
            for (size_t i = 0; i < a.links.size(); ++i) {
                const Rect r = link_rect(c, i);
                if (y >= r.top && y < r.bottom) {
                    a.focus = static_cast<int>(i);
                    follow_focused_link();
                    // The loop must stop here: navigate has replaced the links it runs over.
                    break;
                }
            }
            return 0;
        }
        default:
            return w.def_window_proc(hwnd, msg, wp, lp);
    }
}

}  // namespace

bool create_windows(int show) {
    Windows& w = sys().windows();
    App& a = app();
    const Traits& t = *a.traits;
    // Both class names depend on App's traits, and the view's also on the newer flag, so
    // browser_main sets these before calling.
    WindowClass frame{t.frame_class, frame_proc};
    // Win32 takes a system colour as a class background in the form index + 1, so that index 0 is
    // not mistaken for no brush.
    frame.background = COLOR_BTNFACE + 1;
    WindowClass view{a.newer ? t.view_class_newer : t.view_class_older, view_proc};
    view.background = COLOR_WINDOW + 1;
    w.register_class(frame);
    w.register_class(view);
    CreateWindowArgs args;
    args.class_name = frame.name;
    args.title = t.caption_suffix;
    // WS_CLIPCHILDREN keeps the frame's own painting off the view.
    args.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    // The two browsers side by side a little, so one does not hide the other.
    const bool second = t.kind == Kind::iexplore;
    args.x = second ? 120 : 60;
    args.y = second ? 80 : 40;
    args.width = 640;
    args.height = 480;
    a.frame = w.create_window(args);
    if (!a.frame) return false;
    const Rect c = w.get_client_rect(a.frame);
    CreateWindowArgs child;
    child.class_name = view.name;
    child.style = WS_CHILD | WS_VISIBLE;
    child.parent = a.frame;
    child.x = 0;
    child.y = kBandHeight;
    child.width = c.right;
    child.height = std::max(0, c.bottom - kBandHeight);
    a.view = w.create_window(child);
    if (!a.view) return false;
    // Shown last, when the view exists to take its size and the focus.
    w.show_window(a.frame, show);
    w.set_focus(a.view);
    return true;
}

void page_changed() {
    Windows& w = sys().windows();
    App& a = app();
    if (!a.frame) return;
    const std::string text = caption();
    // Tab also calls this to move the focus rectangle, with the caption unchanged; the window text
    // is then left alone.
    if (w.get_window_text(a.frame) != text) w.set_window_text(a.frame, text);
    w.invalidate_rect(a.frame, nullptr, true);
    if (a.view) w.invalidate_rect(a.view, nullptr, true);
}

bool on_key(uint32_t msg, uint8_t vk) {
    App& a = app();
    const bool down = msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN;
    if (vk == VK_MENU) {
        // Pressing or releasing Alt empties the collected keys, so a sequence such as G, H has to
        // fall within one hold of Alt.
        a.alt = down;
        a.menu_keys.clear();
        return true;
    }
    if (vk == VK_CONTROL) {
        a.ctrl = down;
        return true;
    }
    // Shift is swallowed both ways; of the other releases, WM_SYSKEYUP is swallowed and WM_KEYUP
    // goes to the default handling.
    if (vk == VK_SHIFT || !down) return vk == VK_SHIFT || msg == WM_SYSKEYUP;
    const Modifier modifier = a.alt ? Modifier::alt : a.ctrl ? Modifier::ctrl : Modifier::none;
    if (modifier == Modifier::alt && vk == VK_F4) {
        // The menu keys are the browser's own, but Alt F4 still closes the window, as everywhere.
        sys().windows().post_message(a.frame, WM_CLOSE, 0, 0);
        return true;
    }
    if (modifier == Modifier::alt) {
        // In Netscape, Alt with G finds no command but a prefix, so G is kept; H then completes
        // Home. Had X come instead, both would be dropped and the next key would start a new
        // sequence.
        a.menu_keys.push_back(vk);
        bool prefix = false;
        const auto command =
            command_for(a.traits->kind, a.newer, modifier, a.menu_keys.data(), a.menu_keys.size(), &prefix);
        // Cleared before the command runs, because carry_out can open a dialog that handles
        // messages of its own.
        if (command || !prefix) a.menu_keys.clear();
        if (command) carry_out(*command);
        return true;
    }
    uint8_t key = vk;
    if (const auto command = command_for(a.traits->kind, a.newer, modifier, &key, 1, nullptr)) {
        carry_out(*command);
        return true;
    }
    // Unmatched Ctrl keys go to the default handling, while unmatched Alt keys were swallowed
    // above.
    if (modifier != Modifier::none) return false;
    if (vk == VK_TAB && !a.links.empty()) {
        // From -1 the first Tab gives 0; with three links the focus goes 0, 1, 2 and back to 0.
        a.focus = (a.focus + 1) % static_cast<int>(a.links.size());
        page_changed();
        return true;
    }
    if (vk == VK_RETURN) {
        follow_focused_link();
        return true;
    }
    return false;
}

}  // namespace orvix::browsers
