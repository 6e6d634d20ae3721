/*
 * Boots a simulated machine, installs a small program on it and drives the property sheet that the
 * program opens. start() reads the public settings, so tests must fill them in first. The
 * program's entry builds the pages, calls property_sheet and then pumps messages until its owner
 * window is destroyed. Meanwhile page_proc hears the pages, records what arrives and answers from
 * the refusal settings. The input helpers find their target through sheet() and item(), then let
 * virtual time run so that the program can react before they return.
 */
#include "tests/platform/commctl/sheet_pc.h"

#include "platform/commctl/commctl.h"
#include "platform/core/keyboard.h"
#include "platform/core/machine.h"
#include "platform/gdi/gdi_types.h"
#include "platform/resources/resources.h"
#include "platform/storage/file_system.h"
#include "tests/platform/commctl/sheet_test_ids.h"

namespace orvix {

const ResourceSet& sheet_test_resources();  // written by orvix-rc

namespace test {

namespace {

struct CodeName {
    uint32_t code;
    const char* name;
};
// Codes missing here are not logged, but page_proc still answers them and notes them in notifiers.
constexpr CodeName kCodes[] = {
    {PSN_SETACTIVE, "SETACTIVE"}, {PSN_KILLACTIVE, "KILLACTIVE"},   {PSN_APPLY, "APPLY"},
    {PSN_RESET, "RESET"},         {PSN_QUERYCANCEL, "QUERYCANCEL"}, {PSN_HELP, "HELP"},
};

}  // namespace

intptr_t SheetPc::page_proc(Hwnd h, uint32_t m, Wparam, Lparam lp) {
    Windows& win = sys().windows();
    if (m == WM_INITDIALOG) {
        // A page learns its place here, because later messages bring only its window; page_of
        // carries the place over to them.
        const int index = static_cast<int>(reinterpret_cast<const PROPSHEETPAGE*>(lp)->lParam);
        page_of[h] = index;
        log.push_back("INIT " + std::to_string(index));
        return TRUE;
    }
    if (m == WM_HELP) {
        // Copied whole, because the pointer need not outlive the message and tests read help
        // later.
        help = *reinterpret_cast<const HELPINFO*>(lp);
        help_page = page_of[h];
        return TRUE;
    }
    if (m != WM_NOTIFY) return FALSE;
    const auto* n = reinterpret_cast<const PSHNOTIFY*>(lp);
    const int index = page_of[h];
    notifiers.push_back(n->hdr.idFrom == 0 ? n->hdr.hwndFrom : 0);
    for (const CodeName& c : kCodes)
        if (c.code == n->hdr.code) log.push_back(std::string(c.name) + " " + std::to_string(index));
    intptr_t answer = 0;
    // operator[] adds a zero entry for a page that no test configured, so by default a page lets
    // itself be left and answers PSN_APPLY with 0, PSNRET_NOERROR.
    if (n->hdr.code == PSN_KILLACTIVE) answer = refuse_kill[index];
    if (n->hdr.code == PSN_APPLY) answer = apply_answer[index];
    if (n->hdr.code == PSN_QUERYCANCEL) answer = refuse_cancel;
    // A dialog procedure's return value only says that the message was handled; the sheet takes
    // the real answer from DWL_MSGRESULT. It is written for every notification, so an earlier
    // refusal cannot linger.
    win.set_window_long(h, DWL_MSGRESULT, answer);
    return TRUE;
}

void SheetPc::start() {
    PcConfig config;
    config.machine.screen_width = 640;
    config.machine.screen_height = 480;
    auto booted = Pc::boot(config);
    // A failed ASSERT leaves only this function, with pc_ still null, so machine() must not be
    // used after it.
    ASSERT_TRUE(booted) << booted.error();
    pc_ = std::move(*booted);
    install_common_controls(machine());
    // The entry and the page procedures capture this, so the SheetPc must stay at the same address
    // while the program runs.
    Program program{
        "SHEETTEST.EXE", "sheettest", "C:\\TEST", {}, [this](const StartInfo&) {
            Windows& win = sys().windows();
            win.register_class(WindowClass{"SheetOwner",
                                           [](Hwnd h, uint32_t m, Wparam wp, Lparam lp) -> Lresult {
                                               if (m == WM_DESTROY) sys().windows().post_quit_message(0);
                                               return sys().windows().def_window_proc(h, m, wp, lp);
                                           },
                                           0, static_cast<uintptr_t>(COLOR_APPWORKSPACE + 1)});
            CreateWindowArgs a;
            a.class_name = "SheetOwner";
            a.title = "Owner";
            a.style = WS_OVERLAPPEDWINDOW | (hidden_owner ? 0u : WS_VISIBLE);
            a.width = 640;
            a.height = 440;
            owner = win.create_window(a);
            const ModuleHandle module = sys().modules().get_module_handle("");
            // Three entries are filled whatever pages says, so page_flags needs at least three
            // values and pages must not exceed 3.
            std::vector<PROPSHEETPAGE> psp(3);
            for (int i = 0; i < 3; ++i) {
                psp[i].dwFlags = page_flags[static_cast<size_t>(i)];
                psp[i].hInstance = module;
                // Relies on the IDD_ ids being consecutive: i = 2 gives 3, IDD_ADVANCED.
                psp[i].pszTemplate = static_cast<uint16_t>(IDD_GENERAL + i);
                psp[i].pszTitle = static_cast<uint16_t>(IDS_ADVANCED);
                psp[i].pfnDlgProc = [this](Hwnd h, uint32_t m, Wparam wp, Lparam lp) {
                    return page_proc(h, m, wp, lp);
                };
                psp[i].lParam = i;
            }
            // The last page the sheet will take is changed: with pages = 2 that is psp[1]. The
            // test for 0 keeps the unsigned subtraction from wrapping.
            if (missing_template && pages > 0) psp[pages - 1].pszTemplate = missing_template;
            for (const PROPSHEETPAGE& page : psp)
                if (use_handles) handles.push_back(create_property_sheet_page(page));
            PROPSHEETHEADER header;
            header.dwFlags = (use_handles ? 0 : PSH_PROPSHEETPAGE) | flags;
            header.phpage = handles.data();
            if (!start_title.empty()) {
                header.dwFlags |= PSH_USEPSTARTPAGE;
                header.pStartPage = start_title;
            }
            header.hwndParent = owner;
            header.hInstance = module;
            header.pszCaption = static_cast<uint16_t>(IDS_CAPTION);
            header.nPages = pages;
            header.nStartPage = start_page;
            header.ppsp = psp.data();
            // A modal sheet holds the program here until it closes; with PSH_MODELESS the call
            // returns the sheet's window and the loop below serves it.
            result = property_sheet(header);
            returned = true;
            for (HPROPSHEETPAGE h : handles) destroyed.push_back(destroy_property_sheet_page(h));
            // The first handle is destroyed a second time, so three handles leave four answers in
            // destroyed.
            if (use_handles) destroyed.push_back(destroy_property_sheet_page(handles.front()));
            Msg msg;
            while (win.get_message(&msg)) {
                // A modeless sheet has no loop of its own, so it is offered each message first;
                // one it takes must not be dispatched again.
                if (result > 0 && (flags & PSH_MODELESS) &&
                    win.send_message(static_cast<Hwnd>(result), PSM_ISDIALOGMESSAGE, 0,
                                     reinterpret_cast<Lparam>(&msg)))
                    continue;
                win.translate_message(msg);
                win.dispatch_message(msg);
            }
            return 0;
        }};
    // The resource set is held by reference and not owned here, hence the deleter that does
    // nothing.
    program.resources =
        std::shared_ptr<const ResourceSet>(&sheet_test_resources(), [](const ResourceSet*) {});
    machine().add_program(std::move(program));
    machine().run_task(
        "install",
        [] {
            sys().files().create_directory("C:\\TEST", "C:\\");
            write_file(sys().files(), "C:\\TEST\\SHEETTEST.EXE", "C:\\", "x");
        },
        10);
    machine().shell_execute("C:\\TEST\\SHEETTEST.EXE");
    machine().run_for(100);
}

Hwnd SheetPc::sheet() {
    return machine().find_top_level("Sheet test");
}

// Only direct children of the sheet count, since the enumeration also reaches controls inside the
// pages, whose ids could clash. Gives 0 when nothing matches.
Hwnd SheetPc::item(int id) {
    Hwnd found = 0;
    const Hwnd s = sheet();
    for (Hwnd h : machine().windows().enum_child_windows(s))
        if (machine().windows().get_parent(h) == s && machine().windows().get_window_long(h, GWL_ID) == id)
            found = h;
    return found;
}

// Pages enter page_of at WM_INITDIALOG, so one not yet made gives 0. Entries are not removed when
// a page's window goes.
Hwnd SheetPc::page(int index) {
    for (const auto& [h, i] : page_of)
        if (i == index) return h;
    return 0;
}

Lresult SheetPc::send(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) {
    Lresult answer = 0;
    EXPECT_TRUE(machine().run_task(
        "send", [&] { answer = sys().windows().send_message(hwnd, msg, wp, lp); }, 1000));
    machine().run_for(1);
    return answer;
}

Rect SheetPc::in_sheet(Hwnd hwnd) {
    Rect r = machine().windows().get_client_rect(hwnd);
    Point corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    machine().windows().map_window_points(hwnd, sheet(), corners, 2);
    return Rect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void SheetPc::click(Point p) {
    EXPECT_TRUE(machine().click_window(sheet(), p.x, p.y, false));
    machine().run_for(10);
}

void SheetPc::click_tab(int index) {
    const Hwnd tabs = item(IDC_SHEET_TABS);
    Rect r;
    send(tabs, TCM_GETITEMRECT, static_cast<Wparam>(index), reinterpret_cast<Lparam>(&r));
    const Rect at = in_sheet(tabs);
    // The tab's rectangle is relative to the tab control, so the control's origin is added: a tab
    // from 2 to 50 in a control at 6 is clicked at x = 32.
    click(Point{at.left + (r.left + r.right) / 2, at.top + (r.top + r.bottom) / 2});
}

void SheetPc::click_item(int id) {
    const Rect r = in_sheet(item(id));
    click(Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

void SheetPc::key(uint8_t vk, bool shift) {
    EXPECT_TRUE(machine().key_to_window(sheet(), vk, shift));
    machine().run_for(10);
}

// Control has to be down while Tab arrives, so the whole sequence is queued before time runs, with
// the keys released in reverse order.
void SheetPc::ctrl_tab(bool shift) {
    const Lparam up = static_cast<Lparam>(0xC0000001u);
    machine().queue_input(WM_KEYDOWN, VK_CONTROL, 1);
    if (shift) machine().queue_input(WM_KEYDOWN, VK_SHIFT, 1);
    machine().queue_input(WM_KEYDOWN, VK_TAB, 1);
    machine().queue_input(WM_KEYUP, VK_TAB, up);
    if (shift) machine().queue_input(WM_KEYUP, VK_SHIFT, up);
    machine().queue_input(WM_KEYUP, VK_CONTROL, up);
    machine().run_for(10);
}

std::vector<std::string> SheetPc::take_log() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
}

std::vector<std::string> SheetPc::records(const std::string& kind) {
    std::vector<std::string> out;
    for (const auto& line : machine().transcript().lines()) {
        // Drops the line's first word. Without a space, npos + 1 wraps to 0 and the whole line is
        // kept.
        const std::string rest = line.substr(line.find(' ') + 1);
        // The added space makes kind match a whole word: for "tooltip", a rest of "tooltip a b"
        // yields "a b".
        if (rest.rfind(kind + " ", 0) == 0) out.push_back(rest.substr(kind.size() + 1));
    }
    return out;
}

}  // namespace test
}  // namespace orvix
