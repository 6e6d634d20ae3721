#include "tests/platform/desktop/form_demo.h"

#include <memory>
#include <string>

#include "platform/commctl/commctl_codes.h"
#include "platform/controls/control_codes.h"
#include "platform/core/machine.h"
#include "platform/resources/resources.h"
#include "tests/platform/desktop/form_demo_ids.h"

namespace orvix {

const ResourceSet& form_demo_resources();  // written by orvix-rc

namespace {

std::string item_text(Hwnd dialog, int id, uint32_t get_current, uint32_t get_text) {
    Dialogs& d = sys().dialogs();
    const Lresult index = d.send_dlg_item_message(dialog, id, get_current, 0, 0);
    if (index < 0) return "nothing";
    char text[64] = {};
    d.send_dlg_item_message(dialog, id, get_text, static_cast<Wparam>(index), reinterpret_cast<Lparam>(text));
    return text;
}

intptr_t form_proc(std::string& summary, Hwnd dialog, uint32_t msg, Wparam wp, Lparam) {
    Dialogs& d = sys().dialogs();
    if (msg == WM_INITDIALOG) {
        for (const char* track : {"Track 1", "Track 2", "Track 3"})
            d.send_dlg_item_message(dialog, IDC_TRACKS, LB_ADDSTRING, 0, reinterpret_cast<Lparam>(track));
        for (const char* drive : {"Drive D:", "Drive E:"})
            d.send_dlg_item_message(dialog, IDC_DRIVE, CB_ADDSTRING, 0, reinterpret_cast<Lparam>(drive));
        d.check_radio_button(dialog, IDC_RED, IDC_OFF, IDC_RED);
        for (const char* page : {"First", "Second", "Third"}) {
            TCITEM tab;
            tab.mask = TCIF_TEXT;
            tab.pszText = const_cast<char*>(page);
            d.send_dlg_item_message(dialog, IDC_TABS, TCM_INSERTITEM, 99, reinterpret_cast<Lparam>(&tab));
        }
        d.send_dlg_item_message(dialog, IDC_VOLUME, TBM_SETRANGE, 1, static_cast<Lparam>(0 | 10 << 16));
        d.send_dlg_item_message(dialog, IDC_VOLUME, TBM_SETPOS, 1, 2);
        return 1;
    }
    if (msg == WM_COMMAND && (wp & 0xFFFF) == IDOK) {
        const char* lamps[] = {"Red", "Green", "Off"};
        std::string lamp = "no lamp";
        for (int id = IDC_RED; id <= IDC_OFF; ++id)
            if (d.is_dlg_button_checked(dialog, id)) lamp = lamps[id - IDC_RED];
        summary = d.get_dlg_item_text(dialog, IDC_NAME) + ", loop " +
                  (d.is_dlg_button_checked(dialog, IDC_LOOP) ? "on" : "off") + ", " + lamp + ", " +
                  item_text(dialog, IDC_TRACKS, LB_GETCURSEL, LB_GETTEXT) + ", " +
                  item_text(dialog, IDC_DRIVE, CB_GETCURSEL, CB_GETLBTEXT) + ", tab " +
                  std::to_string(d.send_dlg_item_message(dialog, IDC_TABS, TCM_GETCURSEL, 0, 0)) +
                  ", volume " + std::to_string(d.send_dlg_item_message(dialog, IDC_VOLUME, TBM_GETPOS, 0, 0));
        d.end_dialog(dialog, IDOK);
        return 1;
    }
    if (msg == WM_COMMAND && (wp & 0xFFFF) == IDC_LATER) {  // disabled: a person cannot press it
        d.end_dialog(dialog, IDC_LATER);
        return 1;
    }
    if (msg == WM_COMMAND && (wp & 0xFFFF) == IDCANCEL) {
        d.end_dialog(dialog, IDCANCEL);
        return 1;
    }
    return 0;
}

int form_demo_main(const StartInfo&) {
    auto summary = std::make_shared<std::string>();
    const ModuleHandle module = sys().modules().get_module_handle("");
    const intptr_t answer = sys().dialogs().dialog_box_param(
        module, IDD_FORM, 0,
        [summary](Hwnd h, uint32_t m, Wparam wp, Lparam lp) { return form_proc(*summary, h, m, wp, lp); }, 0);
    if (answer == IDOK) sys().dialogs().message_box(0, *summary, "Form demo", MB_OK);
    return static_cast<int>(answer);
}

}  // namespace

void add_form_demo(Machine& machine) {
    Program program{"FORMDEMO.EXE", "formdemo", "C:\\TEST", {}, form_demo_main};
    program.resources = std::shared_ptr<const ResourceSet>(&form_demo_resources(), [](const ResourceSet*) {});
    machine.add_program(std::move(program));
}

}  // namespace orvix
