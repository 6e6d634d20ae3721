// A whole PC with the standard controls installed and one program, CTLTEST, whose window "Controls" holds the
// controls a test builds. The window logs what its controls tell it (WM_COMMAND, WM_HSCROLL, WM_VSCROLL,
// WM_DRAWITEM); a test sends messages from outside the program (as another thread would) and reads the log.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/control_codes.h"
#include "platform/controls/controls.h"
#include "platform/core/keyboard.h"
#include "platform/core/machine.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/resource_types.h"
#include "platform/storage/file_system.h"
#include "tools/orvix/pc.h"

namespace orvix::test {

struct Told {
    uint32_t message;  // WM_COMMAND, WM_HSCROLL, WM_VSCROLL or WM_DRAWITEM
    int id;            // the control's id
    uint32_t code;     // the notification or scroll code; for WM_DRAWITEM the item state
    int pos;           // a scroll message's position
};

inline Lparam text_arg(const char* text) {
    return reinterpret_cast<Lparam>(text);
}

class ControlHost {
  public:
    // `build` runs in the program, with the host window, to create the controls.
    explicit ControlHost(std::function<void(Hwnd host)> build,
                         std::shared_ptr<const ResourceSet> resources = {}) {
        PcConfig config;
        config.machine.screen_width = 640;
        config.machine.screen_height = 480;
        auto booted = Pc::boot(config);
        EXPECT_TRUE(booted) << booted.error();
        pc = std::move(*booted);
        install_controls(pc->machine());
        Machine& m = pc->machine();
        Program program{
            "CTLTEST.EXE", "ctltest", "C:\\TEST", {}, [this, build](const StartInfo&) { return run(build); }};
        program.resources = std::move(resources);
        m.add_program(std::move(program));
        m.run_task(
            "install",
            [] {
                sys().files().create_directory("C:\\TEST", "C:\\");
                write_file(sys().files(), "C:\\TEST\\CTLTEST.EXE", "C:\\", "x");
            },
            10);
        m.shell_execute("C:\\TEST\\CTLTEST.EXE");
        m.run_for(200);
    }

    Machine& machine() { return pc->machine(); }
    Hwnd control(int id) const {
        for (Hwnd h : children)
            if (ids.at(h) == id) return h;
        return 0;
    }

    // Runs `fn` on a thread outside the program, the way another program would talk to the controls.
    void outside(const std::function<void()>& fn) {
        EXPECT_TRUE(machine().run_task("probe", fn, 2000));
        machine().run_for(50);
    }
    Lresult send(int id, uint32_t msg, Wparam wp = 0, Lparam lp = 0) {
        Lresult r = 0;
        outside([&] { r = sys().windows().send_message(control(id), msg, wp, lp); });
        return r;
    }
    std::string text(int id) {
        std::string t;
        outside([&] { t = sys().windows().get_window_text(control(id)); });
        return t;
    }
    // The codes control `id` told with `message` since the log was last cleared.
    std::vector<uint32_t> codes(int id, uint32_t message = WM_COMMAND) const {
        std::vector<uint32_t> out;
        for (const Told& t : told)
            if (t.id == id && t.message == message) out.push_back(t.code);
        return out;
    }
    // A point of the host's client area inside control `id`, `dx`/`dy` from its top-left corner.
    Point at(int id, int dx, int dy) {
        Point p{dx, dy};
        outside([&] { sys().windows().map_window_points(control(id), host, &p, 1); });
        return p;
    }
    void click(int id, int dx, int dy, bool twice = false) {
        const Point p = at(id, dx, dy);
        machine().click_window("Controls", p.x, p.y, twice);
        machine().run_for(50);
    }
    void key(uint8_t vk) {
        machine().key_to_window("Controls", vk);
        machine().run_for(50);
    }
    // Types unshifted characters as key presses into the focused window.
    void type(std::string_view text) {
        for (char c : text) {
            const auto stroke = key_for_char(c);
            EXPECT_TRUE(stroke && !stroke->shift) << c;
            if (stroke) machine().key_to_window("Controls", stroke->vk);
        }
        machine().run_for(50);
    }
    void focus(int id) {
        outside([&] { sys().windows().set_focus(control(id)); });
    }

    std::unique_ptr<Pc> pc;
    Hwnd host = 0;
    std::vector<Hwnd> children;
    std::map<Hwnd, int> ids;
    std::vector<Told> told;
    std::map<int, COLORREF> colours;  // the background the host gives a control when asked (WM_CTLCOLOR*)

  private:
    std::map<int, Hbrush> brushes;

    int run(const std::function<void(Hwnd)>& build) {
        Windows& w = sys().windows();
        w.register_class(WindowClass{
            "CtlHost", [this](Hwnd h, uint32_t m, Wparam wp, Lparam lp) { return host_proc(h, m, wp, lp); },
            0, static_cast<uintptr_t>(COLOR_BTNFACE + 1)});
        CreateWindowArgs args;
        args.class_name = "CtlHost";
        args.title = "Controls";
        args.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        args.x = 20;
        args.y = 10;
        args.width = 600;
        args.height = 420;
        host = w.create_window(args);
        build(host);
        for (Hwnd h : w.enum_child_windows(host)) {
            children.push_back(h);
            ids[h] = static_cast<int>(w.get_window_long(h, GWL_ID));
        }
        Msg msg;
        while (w.get_message(&msg)) {
            w.translate_message(msg);
            w.dispatch_message(msg);
        }
        return 0;
    }

    Lresult host_proc(Hwnd h, uint32_t m, Wparam wp, Lparam lp) {
        Windows& w = sys().windows();
        switch (m) {
            case WM_DESTROY:
                w.post_quit_message(0);
                return 0;
            case WM_COMMAND:
                told.push_back({m, static_cast<int>(wp & 0xFFFF), static_cast<uint32_t>(wp >> 16), 0});
                return 0;
            case WM_HSCROLL:
            case WM_VSCROLL:
                told.push_back({m, static_cast<int>(w.get_window_long(static_cast<Hwnd>(lp), GWL_ID)),
                                static_cast<uint32_t>(wp & 0xFFFF), static_cast<int16_t>(wp >> 16)});
                return 0;
            case WM_CTLCOLOREDIT:
            case WM_CTLCOLORSTATIC:
            case WM_CTLCOLORBTN:
            case WM_CTLCOLORLISTBOX: {
                // Controls the test gave a colour get a brush of it.
                const int id = static_cast<int>(w.get_window_long(static_cast<Hwnd>(lp), GWL_ID));
                auto colour = colours.find(id);
                if (colour == colours.end()) return 0;
                if (!brushes.count(id)) brushes[id] = sys().gdi().create_solid_brush(colour->second);
                sys().gdi().set_bk_color(static_cast<Hdc>(wp), colour->second);
                return static_cast<Lresult>(brushes[id]);
            }
            case WM_DRAWITEM: {
                // Owner-drawn buttons are painted a plain blue, framed when selected.
                const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
                told.push_back({m, static_cast<int>(dis->CtlID), dis->itemState, 0});
                Gdi& gdi = sys().gdi();
                const Hbrush blue = gdi.create_solid_brush(0x00C00000);
                gdi.fill_rect(dis->hDC, dis->rcItem, blue);
                gdi.delete_object(blue);
                return 1;
            }
            default:
                return w.def_window_proc(h, m, wp, lp);
        }
    }
};

// Creates a control of `cls` in the host.
inline Hwnd make_control(Hwnd host, const char* cls, const char* text, uint32_t style, int id, int x, int y,
                         int w, int h, uint32_t ex_style = 0) {
    CreateWindowArgs a;
    a.class_name = cls;
    a.title = text;
    a.style = WS_CHILD | WS_VISIBLE | style;
    a.ex_style = ex_style;
    a.parent = host;
    a.id = static_cast<uintptr_t>(id);
    a.x = x;
    a.y = y;
    a.width = w;
    a.height = h;
    return sys().windows().create_window(a);
}

// One message to one control: what it answers and what its parent is told meanwhile.
struct Step {
    const char* what;
    int id;
    uint32_t msg;
    Wparam wp;
    Lparam lp;
    Lresult answer;
    std::vector<uint32_t> told;  // WM_COMMAND notification codes, in order
};

inline void run_steps(ControlHost& host, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        host.told.clear();
        EXPECT_EQ(host.send(s.id, s.msg, s.wp, s.lp), s.answer) << s.what;
        EXPECT_EQ(host.codes(s.id), s.told) << s.what;
    }
}

}  // namespace orvix::test
