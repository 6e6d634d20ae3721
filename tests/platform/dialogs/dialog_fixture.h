// A machine with the dialog manager, stand-ins for the standard controls (registered by the test program as
// its own classes, so these tests need no real controls), and a program APP.EXE whose window "Main" opens a
// modal dialog "Pick" built in code.
//
// Pick's controls, in order: a label "&Name:", an edit (101), the radio group &Red (201, the group's tab
// stop), &Green (202), &Blue (203), Gr&ay (204, disabled), then OK (the default push button), Cancel, a
// hidden button (300) and a disabled one (301), both tab stops. Its procedure ends the dialog on IDOK with
// the checked colour's id, on IDCANCEL with IDCANCEL unless told to refuse.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/keyboard.h"
#include "platform/core/machine.h"
#include "platform/dialogs/dialog_codes.h"
#include "platform/dialogs/emulated_dialogs.h"
#include "platform/resources/resources.h"
#include "test_programs.h"

namespace orvix::test {

inline constexpr int kEditId = 101;
inline constexpr int kRedId = 201, kGreenId = 202, kBlueId = 203, kGrayId = 204;
inline constexpr int kHiddenId = 300, kDisabledId = 301;
inline constexpr uint32_t WM_ASK = WM_USER + 7;  // Pick answers it with 42 through DWLP_MSGRESULT
inline constexpr uint32_t WM_END = WM_USER + 8;  // Pick ends with wParam as its result

inline DialogControl control(uint16_t atom, std::string text, int id, uint32_t style, int x, int y, int cx,
                             int cy) {
    DialogControl c;
    c.class_name = atom;
    c.text = std::move(text);
    c.id = static_cast<uint32_t>(id);
    c.style = WS_CHILD | style;
    c.x = x, c.y = y, c.cx = cx, c.cy = cy;
    return c;
}

inline DialogTemplate pick_template() {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    t.x = 10, t.y = 20, t.cx = 200, t.cy = 100;
    t.caption = "Pick";
    constexpr uint32_t V = WS_VISIBLE;
    t.controls = {
        control(kStaticAtom, "&Name:", -1, V | WS_GROUP, 7, 9, 30, 8),
        control(kEditAtom, "", kEditId, V | WS_TABSTOP | WS_GROUP, 40, 7, 100, 12),
        control(kButtonAtom, "&Red", kRedId, V | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 7, 25, 50, 10),
        control(kButtonAtom, "&Green", kGreenId, V | BS_AUTORADIOBUTTON, 7, 37, 50, 10),
        control(kButtonAtom, "&Blue", kBlueId, V | BS_AUTORADIOBUTTON, 7, 49, 50, 10),
        control(kButtonAtom, "Gr&ay", kGrayId, V | WS_DISABLED | BS_AUTORADIOBUTTON, 7, 61, 50, 10),
        control(kButtonAtom, "OK", IDOK, V | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 140, 80, 50, 14),
        control(kButtonAtom, "Cancel", IDCANCEL, V | WS_TABSTOP | BS_PUSHBUTTON, 80, 80, 50, 14),
        control(kButtonAtom, "Hidden", kHiddenId, WS_TABSTOP | BS_PUSHBUTTON, 20, 80, 50, 14),
        control(kButtonAtom, "Off", kDisabledId, V | WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON, 20, 80, 50,
                14),
    };
    return t;
}

class DialogTest : public ::testing::Test {
  protected:
    // What the stand-in controls and Pick's procedure saw.
    struct Seen {
        std::map<Hwnd, uint32_t> checks;
        std::vector<int> commands;                     // WM_COMMAND ids Pick's procedure got
        std::vector<std::pair<int, Wparam>> restyled;  // BM_SETSTYLE: (control id, style)
        std::string typed;                             // characters the edit got
        int sets_selected = 0;                         // EM_SETSEL the edit got
        std::map<Hwnd, Wparam> fonts;                  // WM_SETFONT each control got
        std::vector<HELPINFO> helps;                   // WM_HELP Pick's procedure got
    };

    static Lresult button_code(uint32_t style) {
        switch (style & BS_TYPEMASK) {
            case BS_PUSHBUTTON:
                return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
            case BS_DEFPUSHBUTTON:
                return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON:
                return DLGC_BUTTON | DLGC_RADIOBUTTON;
            case BS_GROUPBOX:
                return DLGC_STATIC;
            default:
                return DLGC_BUTTON;
        }
    }

    void register_stand_ins() {
        Windows& win = sys().windows();
        win.register_class(
            WindowClass{"Button", [this](Hwnd h, uint32_t m, Wparam wp, Lparam lp) -> Lresult {
                            Windows& w = sys().windows();
                            const auto style = static_cast<uint32_t>(w.get_window_long(h, GWL_STYLE));
                            const int id = static_cast<int>(w.get_window_long(h, GWL_ID));
                            switch (m) {
                                case WM_SETFONT:
                                    seen.fonts[h] = wp;
                                    return 0;
                                case WM_GETDLGCODE:
                                    return button_code(style);
                                case BM_GETCHECK:
                                    return seen.checks[h];
                                case BM_SETCHECK:
                                    seen.checks[h] = static_cast<uint32_t>(wp);
                                    return 0;
                                case BM_SETSTYLE:
                                    w.set_window_long(h, GWL_STYLE, (style & ~BS_TYPEMASK) | wp);
                                    seen.restyled.push_back({id, wp});
                                    return 0;
                                case BM_CLICK:
                                    if ((style & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
                                        for (Hwnd s : w.enum_child_windows(w.get_parent(h)))
                                            if (w.get_class_name(s) == "Button") seen.checks[s] = 0;
                                        seen.checks[h] = 1;
                                    }
                                    w.send_message(w.get_parent(h), WM_COMMAND, static_cast<Wparam>(id),
                                                   static_cast<Lparam>(h));
                                    return 0;
                                default:
                                    return w.def_window_proc(h, m, wp, lp);
                            }
                        }});
        win.register_class(WindowClass{"Edit", [this](Hwnd h, uint32_t m, Wparam wp, Lparam lp) -> Lresult {
                                           if (m == WM_GETDLGCODE)
                                               return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
                                           if (m == WM_CHAR) seen.typed += static_cast<char>(wp);
                                           if (m == EM_SETSEL) ++seen.sets_selected;
                                           if (m == WM_SETFONT) seen.fonts[h] = wp;
                                           return sys().windows().def_window_proc(h, m, wp, lp);
                                       }});
        win.register_class(
            WindowClass{"Static", [test = this](Hwnd h, uint32_t m, Wparam wp, Lparam lp) -> Lresult {
                            if (m == WM_GETDLGCODE) return DLGC_STATIC;
                            if (m == WM_SETFONT) test->seen.fonts[h] = wp;
                            return sys().windows().def_window_proc(h, m, wp, lp);
                        }});
    }

    // Pick's procedure.
    intptr_t pick_proc(Hwnd dlg, uint32_t m, Wparam wp, Lparam lp) {
        Dialogs& d = sys().dialogs();
        switch (m) {
            case WM_INITDIALOG:
                pick = dlg;
                if (on_init) on_init(dlg);
                return TRUE;
            case WM_ASK:
                sys().windows().set_window_long(dlg, DWLP_MSGRESULT, 42);
                return TRUE;
            case WM_END:
                d.end_dialog(dlg, static_cast<intptr_t>(wp));
                return TRUE;
            case WM_HELP:
                seen.helps.push_back(*reinterpret_cast<const HELPINFO*>(lp));
                return TRUE;
            case WM_COMMAND: {
                const int id = static_cast<int>(wp & 0xFFFF);
                seen.commands.push_back(id);
                if (id == IDOK) {
                    int colour = 0;
                    for (int c = kRedId; c <= kGrayId; ++c)
                        if (d.is_dlg_button_checked(dlg, c) == BST_CHECKED) colour = c;
                    d.end_dialog(dlg, colour);
                } else if (id == IDCANCEL && !refuse_cancel) {
                    d.end_dialog(dlg, IDCANCEL);
                }
                return TRUE;
            }
            default:
                return FALSE;
        }
    }

    // Starts APP.EXE, which shows Main and opens Pick over it at once: from the template given, or from its
    // own resources as dialog number `resource` when the template is to be found there.
    void start_app(DialogTemplate tmpl = pick_template(), int resource = 0) {
        Program app{"APP.EXE", "APP", "C:\\TEST", {}, [this, tmpl, resource](const StartInfo&) {
                        register_stand_ins();
                        if (before_dialog) before_dialog();
                        main = make_window("MainClass", "Main",
                                           proc_with([](Hwnd, uint32_t, Wparam, Lparam) { return -2; }));
                        sys().windows().move_window(main, 100, 100, 600, 400, false);
                        sys().windows().show_window(main, SW_SHOWNORMAL);
                        auto proc = [this](Hwnd h, uint32_t m, Wparam wp, Lparam lp) {
                            return pick_proc(h, m, wp, lp);
                        };
                        Dialogs& d = sys().dialogs();
                        result = resource ? d.dialog_box_param(0, resource, main, proc, 0)
                                          : d.dialog_box_indirect_param(tmpl, main, proc, 0);
                        returned = true;
                        return message_loop();
                    }};
        if (resource) {
            auto set = std::make_shared<ResourceSet>();
            set->dialogs[static_cast<uint16_t>(resource)] = tmpl;
            app.resources = set;
        }
        machine.add_program(std::move(app));
        machine.shell_execute("APP.EXE");
        machine.run_for(10);
    }

    void key(uint8_t vk) {
        machine.key_to_window("Pick", vk);
        machine.run_for(10);
    }
    // A key with a modifier held (Shift, or Alt as a system key).
    void key_with(uint8_t modifier, uint8_t vk) {
        const bool alt = modifier == VK_MENU;
        machine.queue_input(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, modifier, 1);
        machine.queue_input(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, alt ? 0x20000001 : 1);
        machine.queue_input(alt ? WM_SYSKEYUP : WM_KEYUP, vk, static_cast<Lparam>(0xC0000001u));
        machine.queue_input(WM_KEYUP, modifier, static_cast<Lparam>(0xC0000001u));
        machine.run_for(10);
    }

    // A message sent from a thread of the system's own, as another program's send would be.
    Lresult send(Hwnd to, uint32_t msg, Wparam wp = 0, Lparam lp = 0) {
        Lresult answer = -1;
        const bool ended = machine.run_task(
            "send", [&] { answer = sys().windows().send_message(to, msg, wp, lp); }, 1000);
        EXPECT_TRUE(ended) << "the send was never handled";
        return answer;
    }

    int focus_id() {
        Windows& win = machine.windows();
        return static_cast<int>(win.get_window_long(win.get_focus(), GWL_ID));
    }
    bool checked(int id) {
        for (const auto& [h, state] : seen.checks)
            if (state == BST_CHECKED && machine.windows().get_window_long(h, GWL_ID) == id) return true;
        return false;
    }

    // The transcript's records of one kind, without their times.
    std::vector<std::string> records(const std::string& kind) {
        std::vector<std::string> out;
        for (const auto& line : machine.transcript().lines()) {
            const std::string rest = line.substr(line.find(' ') + 1);
            if (rest.rfind(kind + " ", 0) == 0) out.push_back(rest.substr(kind.size() + 1));
        }
        return out;
    }

    Machine machine;
    EmulatedDialogs& dialogs = install_dialogs(machine);
    Seen seen;
    Hwnd main = 0;
    Hwnd pick = 0;
    bool refuse_cancel = false;
    std::function<void()> before_dialog;  // runs in APP.EXE before Pick is opened
    std::function<void(Hwnd)> on_init;    // runs in Pick's WM_INITDIALOG
    intptr_t result = -100;
    bool returned = false;
};

}  // namespace orvix::test
