/*
 * Shows a dialog with many kinds of control and reports their state as one line of text.
 * form_demo_main opens the dialog; form_proc fills the controls at WM_INITDIALOG, moves the
 * balance bar when it scrolls, and on OK reads the controls into a summary shared with
 * form_demo_main, which then shows it in a message box. The ranges and id order set up at the
 * start are relied on again when scrolling and reading.
 */
#include "tests/platform/desktop/form_demo.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/commctl/commctl_codes.h"
#include "platform/controls/control_codes.h"
#include "platform/core/machine.h"
#include "platform/resources/resources.h"
#include "tests/platform/desktop/form_demo_ids.h"

namespace orvix {

const ResourceSet& form_demo_resources();  // written by orvix-rc

namespace {

// Works for a list box and a combo box alike, as the caller passes the matching pair of messages:
// one for the current index, one for the text at an index.
std::string item_text(Hwnd dialog, int id, uint32_t get_current, uint32_t get_text) {
    Dialogs& d = sys().dialogs();
    const Lresult index = d.send_dlg_item_message(dialog, id, get_current, 0, 0);
    // Both kinds of control answer -1 when nothing is selected.
    if (index < 0) return "nothing";
    // The get-text messages carry no buffer size, so an item must fit in 63 characters and a zero.
    // The items added in form_proc are far shorter.
    char text[64] = {};
    d.send_dlg_item_message(dialog, id, get_text, static_cast<Wparam>(index), reinterpret_cast<Lparam>(text));
    return text;
}

// The tree's players under their disc types, the list's files in one column.
void fill_lists(Hwnd dialog) {
    Dialogs& d = sys().dialogs();
    const std::pair<const char*, std::vector<const char*>> types[] = {{"Audio CD", {"Deck", "Other player"}},
                                                                      {"Video CD", {"Deck"}}};
    for (const auto& [type, players] : types) {
        // One structure serves a disc type and then its players; just the parent and the text
        // change between inserts.
        TVINSERTSTRUCT insert;
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT;
        insert.item.pszText = const_cast<char*>(type);
        // The insert returns the new item's handle, which puts the players below under this type
        // and not at the root.
        const auto parent = static_cast<Htreeitem>(
            d.send_dlg_item_message(dialog, IDC_DISCS, TVM_INSERTITEM, 0, reinterpret_cast<Lparam>(&insert)));
        for (const char* player : players) {
            insert.hParent = parent;
            insert.item.pszText = const_cast<char*>(player);
            d.send_dlg_item_message(dialog, IDC_DISCS, TVM_INSERTITEM, 0, reinterpret_cast<Lparam>(&insert));
        }
    }
    LVCOLUMN column;
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 120;
    column.pszText = const_cast<char*>("File");
    d.send_dlg_item_message(dialog, IDC_FILES, LVM_INSERTCOLUMN, 0, reinterpret_cast<Lparam>(&column));
    int row = 0;
    for (const char* file : {"intro.avi", "theme.mid", "voice.wav"}) {
        LVITEM item;
        item.mask = LVIF_TEXT;
        // The position counts up from 0, so the files keep the order of the list above.
        item.iItem = row++;
        item.pszText = const_cast<char*>(file);
        d.send_dlg_item_message(dialog, IDC_FILES, LVM_INSERTITEM, 0, reinterpret_cast<Lparam>(&item));
    }
}

// The balance bar moves only as its parent answers the scroll, as on the platform.
void scroll_balance(Hwnd bar, Wparam wp) {
    Windows& w = sys().windows();
    const int pos = static_cast<int>(w.send_message(bar, SBM_GETPOS, 0, 0));
    const int code = static_cast<int>(wp & 0xFFFF);
    // The high word carries the thumb's position as a signed 16-bit number: a wp of 0x000C0005
    // gives code 5, SB_THUMBTRACK, and track 12.
    const int track = static_cast<int>(static_cast<int16_t>(wp >> 16));
    // Starting from the present position means that a code not handled below, such as the end of a
    // scroll, leaves the bar where it is.
    int to = pos;
    if (code == static_cast<int>(SB_LINELEFT)) to = pos - 1;
    if (code == static_cast<int>(SB_LINERIGHT)) to = pos + 1;
    if (code == static_cast<int>(SB_PAGELEFT)) to = pos - 5;
    if (code == static_cast<int>(SB_PAGERIGHT)) to = pos + 5;
    if (code == static_cast<int>(SB_THUMBTRACK) || code == static_cast<int>(SB_THUMBPOSITION)) to = track;
    // The limits repeat the range set in form_proc and have to change with it. A page right from
    // 18 asks for 23 and ends at 20. The final 1 asks for a redraw.
    w.send_message(bar, SBM_SETPOS, static_cast<Wparam>(std::clamp(to, 0, 20)), 1);
}

std::string chosen_disc(Hwnd dialog) {
    Dialogs& d = sys().dialogs();
    const auto caret = d.send_dlg_item_message(dialog, IDC_DISCS, TVM_GETNEXTITEM, TVGN_CARET, 0);
    // The caret is the tree's selected item, and a zero handle means there is none. Just the
    // item's own text is returned, so "Deck" reads the same under either disc type.
    if (!caret) return "no disc";
    char text[64] = {};
    TVITEM item;
    item.mask = TVIF_TEXT;
    item.hItem = static_cast<Htreeitem>(caret);
    item.pszText = text;
    item.cchTextMax = sizeof text;
    d.send_dlg_item_message(dialog, IDC_DISCS, TVM_GETITEM, 0, reinterpret_cast<Lparam>(&item));
    return text;
}

std::string chosen_file(Hwnd dialog) {
    Dialogs& d = sys().dialogs();
    // Starting at -1 includes row 0 in the search for a selected row; a negative answer means that
    // no row is selected.
    const auto index =
        d.send_dlg_item_message(dialog, IDC_FILES, LVM_GETNEXTITEM, static_cast<Wparam>(-1), LVNI_SELECTED);
    if (index < 0) return "no file";
    char text[64] = {};
    LVITEM item;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    d.send_dlg_item_message(dialog, IDC_FILES, LVM_GETITEMTEXT, static_cast<Wparam>(index),
                            reinterpret_cast<Lparam>(&item));
    return text;
}

// A result of 1 tells the dialog that the message was dealt with, and 0 leaves it to the default
// handling.
intptr_t form_proc(std::string& summary, Hwnd dialog, uint32_t msg, Wparam wp, Lparam lp) {
    Dialogs& d = sys().dialogs();
    if (msg == WM_INITDIALOG) {
        for (const char* track : {"Track 1", "Track 2", "Track 3"})
            d.send_dlg_item_message(dialog, IDC_TRACKS, LB_ADDSTRING, 0, reinterpret_cast<Lparam>(track));
        for (const char* drive : {"Drive D:", "Drive E:"})
            d.send_dlg_item_message(dialog, IDC_DRIVE, CB_ADDSTRING, 0, reinterpret_cast<Lparam>(drive));
        // Checks IDC_RED and clears the rest of the group from IDC_RED to IDC_OFF.
        d.check_radio_button(dialog, IDC_RED, IDC_OFF, IDC_RED);
        for (const char* page : {"First", "Second", "Third"}) {
            TCITEM tab;
            tab.mask = TCIF_TEXT;
            tab.pszText = const_cast<char*>(page);
            // An index of 99 lies past the last tab, so the new tab is appended and the pages keep
            // their order.
            d.send_dlg_item_message(dialog, IDC_TABS, TCM_INSERTITEM, 99, reinterpret_cast<Lparam>(&tab));
        }
        // The range is packed into one number, the minimum in the low word and the maximum in the
        // high word. The shift binds tighter than the |, giving 0 to 10.
        d.send_dlg_item_message(dialog, IDC_VOLUME, TBM_SETRANGE, 1, static_cast<Lparam>(0 | 10 << 16));
        d.send_dlg_item_message(dialog, IDC_VOLUME, TBM_SETPOS, 1, 2);
        fill_lists(dialog);
        d.send_dlg_item_message(dialog, IDC_BALANCE, SBM_SETRANGE, 0, 20);
        // A scroll bar takes its position in the first parameter and the redraw flag in the
        // second, the reverse of the trackbar call above. The range comes first because the
        // position is held within it.
        d.send_dlg_item_message(dialog, IDC_BALANCE, SBM_SETPOS, 10, 0);
        d.send_dlg_item_message(dialog, IDC_SPEED_ARROWS, UDM_SETRANGE32, 1, 10);
        d.send_dlg_item_message(dialog, IDC_SPEED_ARROWS, UDM_SETPOS32, 0, 5);
        return 1;
    }
    // A horizontal trackbar sends WM_HSCROLL as well, so the sender's handle in lp decides whether
    // the balance bar is meant.
    if (msg == WM_HSCROLL && static_cast<Hwnd>(lp) == d.get_dlg_item(dialog, IDC_BALANCE)) {
        scroll_balance(static_cast<Hwnd>(lp), wp);
        return 1;
    }
    if (msg == WM_COMMAND && (wp & 0xFFFF) == IDOK) {
        const char* lamps[] = {"Red", "Green", "Off"};
        std::string lamp = "no lamp";
        // Needs the ids from IDC_RED to IDC_OFF to be consecutive and in the order of lamps:
        // IDC_RED + 1 picks "Green". With no button checked, "no lamp" stays.
        for (int id = IDC_RED; id <= IDC_OFF; ++id)
            if (d.is_dlg_button_checked(dialog, id)) lamp = lamps[id - IDC_RED];
        // Read while the dialog and its controls still exist. The tab is counted from 0, so the
        // page "Second" reads as "tab 1", and the speed is taken from the text of IDC_SPEED, not
        // from the arrows.
        summary = d.get_dlg_item_text(dialog, IDC_NAME) + ", loop " +
                  (d.is_dlg_button_checked(dialog, IDC_LOOP) ? "on" : "off") + ", " + lamp + ", " +
                  item_text(dialog, IDC_TRACKS, LB_GETCURSEL, LB_GETTEXT) + ", " +
                  item_text(dialog, IDC_DRIVE, CB_GETCURSEL, CB_GETLBTEXT) + ", tab " +
                  std::to_string(d.send_dlg_item_message(dialog, IDC_TABS, TCM_GETCURSEL, 0, 0)) +
                  ", volume " +
                  std::to_string(d.send_dlg_item_message(dialog, IDC_VOLUME, TBM_GETPOS, 0, 0)) + ", " +
                  chosen_disc(dialog) + ", " + chosen_file(dialog) + ", balance " +
                  std::to_string(d.send_dlg_item_message(dialog, IDC_BALANCE, SBM_GETPOS, 0, 0)) +
                  ", speed " + d.get_dlg_item_text(dialog, IDC_SPEED);
        d.end_dialog(dialog, IDOK);
        return 1;
    }
    if (msg == WM_COMMAND && (wp & 0xFFFF) == IDC_LATER) {  // disabled: a person cannot press it
        d.end_dialog(dialog, IDC_LATER);
        return 1;
    }
    // The summary stays empty on this path, and form_demo_main shows no message box for it.
    if (msg == WM_COMMAND && (wp & 0xFFFF) == IDCANCEL) {
        d.end_dialog(dialog, IDCANCEL);
        return 1;
    }
    return 0;
}

int form_demo_main(const StartInfo&) {
    // The callback holds its own reference, so the string lasts as long as either side needs it.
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
    // The resource set comes by reference and stays with its owner, so the deleter does nothing.
    program.resources = std::shared_ptr<const ResourceSet>(&form_demo_resources(), [](const ResourceSet*) {});
    machine.add_program(std::move(program));
}

}  // namespace orvix
