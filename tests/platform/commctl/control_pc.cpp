/*
 * Boots a small PC and runs a program in it whose frame window is the parent for the controls
 * under test. The caller's setup creates the controls inside that program, and the frame's window
 * procedure turns their notifications and scroll messages into entries in events. The methods act
 * on the controls from outside the program and then let the machine run a little further, so that
 * a test can look at events right after a call. frame_ and controls_ are filled in by the program
 * as it starts.
 */
#include "tests/platform/commctl/control_pc.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gdi/gdi_types.h"
#include "platform/storage/file_system.h"

namespace orvix::test {

namespace {

// Copies what a test needs out of the message while it is being handled, since the structure
// behind lp belongs to the sender and may be gone afterwards. What a, b and c hold depends on the
// control's class and the code.
Event event_of(uint32_t msg, Wparam wp, Lparam lp) {
    Event e;
    e.message = msg;
    if (msg != WM_NOTIFY) {
        // Scroll messages pack two values into wp: 0x00320005 gives code 5 and position 50. The
        // position is read as signed, so 0xFFFF becomes -1. The control's handle is in lp.
        e.code = static_cast<uint32_t>(wp & 0xFFFF);
        e.a = static_cast<int16_t>((wp >> 16) & 0xFFFF);
        e.from = static_cast<Hwnd>(lp);
        return e;
    }
    const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
    e.from = hdr->hwndFrom;
    e.code = hdr->code;
    const std::string cls = sys().windows().get_class_name(hdr->hwndFrom);
    if (cls == "SysTreeView32" && e.code == TVN_KEYDOWN) {
        e.a = reinterpret_cast<const NMTVKEYDOWN*>(lp)->wVKey;
    } else if (cls == "SysTreeView32" && e.code != NM_CLICK && e.code != NM_DBLCLK && e.code != NM_SETFOCUS &&
               e.code != NM_KILLFOCUS && e.code != NM_RCLICK) {
        // The NM_ codes ruled out above come with a bare NMHDR, so reading the larger structure
        // for them would run past its end.
        const auto* nm = reinterpret_cast<const NMTREEVIEW*>(lp);
        e.a = static_cast<intptr_t>(nm->itemOld.hItem);
        e.b = static_cast<intptr_t>(nm->itemNew.hItem);
        e.c = nm->action;
    } else if (cls == "SysListView32" && e.code == LVN_KEYDOWN) {
        e.a = reinterpret_cast<const NMLVKEYDOWN*>(lp)->wVKey;
    } else if (cls == "SysListView32" &&
               (e.code == LVN_ITEMCHANGING || e.code == LVN_ITEMCHANGED || e.code == LVN_DELETEITEM)) {
        const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lp);
        e.a = nm->iItem;
        e.b = nm->uOldState;
        e.c = nm->uNewState;
    } else if (e.code == UDN_DELTAPOS) {
        const auto* nm = reinterpret_cast<const NMUPDOWN*>(lp);
        e.a = nm->iPos;
        e.b = nm->iDelta;
    }
    return e;
}

}  // namespace

// Returns with the program started and its controls in place. The program's lambdas hold this
// object's address, so it has to stay where it is for as long as the PC runs.
ControlPc::ControlPc(std::function<void(Hwnd, std::map<std::string, Hwnd>&)> setup) {
    PcConfig config;
    config.machine.screen_width = 640;
    config.machine.screen_height = 480;
    auto booted = Pc::boot(config);
    EXPECT_TRUE(booted) << booted.error();
    pc_ = std::move(*booted);
    // Comes before the program starts, because setup creates windows of the classes registered
    // here.
    install_common_controls(pc_->machine());
    pc_->machine().add_program(Program{
        "CTLTEST.EXE", "ctltest", "C:\\TEST", {}, [this, setup](const StartInfo&) {
            Windows& win = sys().windows();
            win.register_class(WindowClass{
                "CtlTestFrame",
                [this](Hwnd h, uint32_t m, Wparam wp, Lparam lp) -> Lresult {
                    if (m == WM_DESTROY) {
                        // Ends the message loop below, and with it the program, once the frame is
                        // destroyed.
                        sys().windows().post_quit_message(0);
                        return 0;
                    }
                    // A program with tooltips relays its mouse messages to them.
                    if ((m == WM_MOUSEMOVE || m == WM_LBUTTONDOWN) && controls_.count("tip")) {
                        Msg relayed{h, m, wp, lp, 0};
                        // Sent and not posted: the tooltip gets a pointer to a local, which is
                        // valid only until this call returns. The mouse message itself still goes
                        // on to the default handling.
                        sys().windows().send_message(controls_.at("tip"), TTM_RELAYEVENT, 0,
                                                     reinterpret_cast<Lparam>(&relayed));
                    }
                    if (m == WM_NOTIFY || m == WM_HSCROLL || m == WM_VSCROLL) {
                        events.push_back(event_of(m, wp, lp));
                        const uint32_t code = events.back().code;
                        // For notifications that ask permission, such as LVN_ITEMCHANGING, a
                        // result of 1 forbids the change. The event has been recorded by then, so
                        // a test sees refused notifications too.
                        if (m == WM_NOTIFY && std::find(refuse.begin(), refuse.end(), code) != refuse.end())
                            return 1;
                        return 0;
                    }
                    return sys().windows().def_window_proc(h, m, wp, lp);
                },
                0, static_cast<uintptr_t>(COLOR_BTNFACE + 1)});
            CreateWindowArgs a;
            a.class_name = "CtlTestFrame";
            a.title = "Controls";
            a.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
            a.x = 0;
            a.y = 0;
            a.width = 640;
            a.height = 440;
            frame_ = win.create_window(a);
            setup(frame_, controls_);
            Msg msg;
            while (win.get_message(&msg)) {
                win.translate_message(msg);
                win.dispatch_message(msg);
            }
            return 0;
        }});
    pc_->machine().run_task(
        "install",
        [] {
            sys().files().create_directory("C:\\TEST", "C:\\");
            write_file(sys().files(), "C:\\TEST\\CTLTEST.EXE", "C:\\", "x");
        },
        10);
    pc_->machine().shell_execute("C:\\TEST\\CTLTEST.EXE");
    pc_->machine().run_for(100);
    // Drops what the controls sent while they were being created, so a test starts with an empty
    // list.
    events.clear();
}

// Capturing the result by reference works because run returns only after the task has been run.
Lresult ControlPc::send(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) {
    Lresult result = 0;
    run([&] { result = sys().windows().send_message(hwnd, msg, wp, lp); });
    return result;
}

// Calls that use sys() have to go through here, as they need a task in the emulated PC. The extra
// run_for lets the program handle messages that fn has posted.
void ControlPc::run(const std::function<void()>& fn) {
    EXPECT_TRUE(machine().run_task("test", fn, 1000));
    machine().run_for(1);
}

Point ControlPc::in_frame(Hwnd control, Point p) {
    run([&] { sys().windows().map_window_points(control, frame_, &p, 1); });
    return p;
}

// The point is relative to the control, while the click is addressed to the frame by its title, so
// it is converted first.
void ControlPc::click(Hwnd control, Point p, bool double_click) {
    const Point at = in_frame(control, p);
    EXPECT_TRUE(machine().click_window("Controls", at.x, at.y, double_click));
    machine().run_for(1);
}

void ControlPc::key(uint8_t vk) {
    EXPECT_TRUE(machine().key_to_window("Controls", vk));
    machine().run_for(1);
}

// Scroll messages are left out because their small codes are numbered separately from notification
// codes.
std::vector<Event> ControlPc::of(uint32_t code) const {
    std::vector<Event> out;
    for (const auto& e : events)
        if (e.code == code && (e.message == WM_NOTIFY)) out.push_back(e);
    return out;
}

// The rectangle is in the parent's client coordinates, and its edges become a position and a size:
// left 10, top 20, right 110, bottom 45 give a window of 100 by 25 at (10, 20). It uses sys(), so
// call it from setup or inside run.
Hwnd make_child(Hwnd parent, const char* cls, uint32_t style, Rect r, uintptr_t id,
                const std::string& title) {
    CreateWindowArgs a;
    a.class_name = cls;
    a.title = title;
    a.style = WS_CHILD | WS_VISIBLE | style;
    a.x = r.left;
    a.y = r.top;
    a.width = r.width();
    a.height = r.height();
    a.parent = parent;
    a.id = id;
    return sys().windows().create_window(a);
}

}  // namespace orvix::test
