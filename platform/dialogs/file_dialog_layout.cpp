// The file-open dialog's template: where its controls are, in dialog units, in tab order.
#include "platform/dialogs/file_dialog.h"
#include "platform/resources/resource_types.h"

namespace orvix {

namespace {

struct Item {
    uint16_t atom;
    const char* text;
    int id;
    uint32_t style;
    int x, y, cx, cy;
};

constexpr uint32_t kTab = WS_TABSTOP;
// Cancel ends at 128 + 14 = 142, so this row starts 4 units under it and ends at 160.
constexpr int kHelpTop = 146;  // the Help button's row, below Cancel

// A label stands right before the control it names, because on this platform a static's mnemonic
// hands the focus to the next control that takes it. Labels lack kTab, so Tab passes them by. A
// drop-down's cy covers its opened list, which is why cmb2 (7 + 120) reaches down over lst1.
constexpr Item kItems[] = {
    {kStaticAtom, "Look &in:", stc1, SS_LEFT, 7, 9, 42, 8},
    {kComboBoxAtom, "", cmb2, CBS_DROPDOWNLIST | WS_VSCROLL | kTab, 60, 7, 150, 120},
    {kListBoxAtom, "", lst1, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | kTab, 7, 25, 266,
     78},
    {kStaticAtom, "File &name:", stc3, SS_LEFT, 7, 113, 50, 8},
    {kEditAtom, "", edt1, ES_AUTOHSCROLL | WS_BORDER | kTab, 60, 111, 150, 12},
    {kStaticAtom, "Files of &type:", stc2, SS_LEFT, 7, 131, 52, 8},
    {kComboBoxAtom, "", cmb1, CBS_DROPDOWNLIST | WS_VSCROLL | kTab, 60, 129, 150, 80},
    {kButtonAtom, "&Open", IDOK, BS_DEFPUSHBUTTON | kTab | WS_GROUP, 220, 110, 53, 14},
    {kButtonAtom, "Cancel", IDCANCEL, BS_PUSHBUTTON | kTab, 220, 128, 53, 14},
    {kButtonAtom, "&Help", pshHelp, BS_PUSHBUTTON | kTab, 220, kHelpTop, 53, 14},
};

}  // namespace

DialogTemplate file_dialog_template(const std::string& caption, bool help) {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    t.cx = 280;
    // Both heights leave 6 units under the lowest button: 166 - 160 with Help, 148 - 142 without.
    t.cy = help ? kHelpTop + 20 : kHelpTop + 2;
    t.caption = caption;
    t.font_size = 8;
    t.font_face = "Sans Serif";
    for (const Item& item : kItems) {
        // Help has a row to itself, so leaving it out moves no other control.
        if (item.id == pshHelp && !help) continue;
        DialogControl c;
        c.class_name = item.atom;
        c.text = std::string(item.text);
        c.id = static_cast<uint32_t>(item.id);
        c.style = WS_CHILD | WS_VISIBLE | item.style;
        c.x = item.x, c.y = item.y, c.cx = item.cx, c.cy = item.cy;
        t.controls.push_back(std::move(c));
    }
    return t;
}

}  // namespace orvix
