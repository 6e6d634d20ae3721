// Making a property sheet: its pages' templates and titles, the sheet's dialog, its layout and buttons.
#include <algorithm>
#include <map>

#include "platform/commctl/property_sheet_window.h"
#include "platform/dialogs/dialog_codes.h"
#include "platform/resources/resources.h"

namespace orvix {

namespace {

// Pages made by create_property_sheet_page, per process.
struct PageHandles {
    std::map<HPROPSHEETPAGE, PROPSHEETPAGE> pages;
    HPROPSHEETPAGE next = 0x5000;
};

PageHandles& page_handles() {
    return sys().process_local<PageHandles>();
}

// Spacing of the sheet in pixels: around the tab control, and between buttons.
constexpr int kMargin = 7;
constexpr int kButtonGap = 6;
// A button's size in dialog units, as the platform's own buttons are.
constexpr int kButtonCx = 50;
constexpr int kButtonCy = 14;
// Room for a string resource's text.
constexpr int kMaxString = 256;

// A text given as itself or as the number of a string resource of `module`.
std::string text_of(const ResourceName& name, ModuleHandle module) {
    if (const auto* text = std::get_if<std::string>(&name)) return *text;
    char buffer[kMaxString] = {};
    const int id = std::get<uint16_t>(name);
    return sys().resources().load_string(module, id, buffer, kMaxString) > 0 ? std::string(buffer) : "";
}

// A page's template turned into a child page of the sheet: no frame of its own, placed by the sheet.
DialogTemplate page_template(DialogTemplate tmpl) {
    constexpr uint32_t kFrame =
        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE | DS_MODALFRAME;
    tmpl.style = (tmpl.style & ~kFrame) | WS_CHILD | DS_CONTROL;
    tmpl.x = 0;
    tmpl.y = 0;
    return tmpl;
}

// The pages the header names, each with its template and title; empty when one cannot be had.
std::vector<std::unique_ptr<SheetWindow::Page>> pages_of(const PROPSHEETHEADER& h) {
    std::vector<std::unique_ptr<SheetWindow::Page>> out;
    for (uint32_t i = 0; i < h.nPages; ++i) {
        const PROPSHEETPAGE* psp = nullptr;
        if (h.dwFlags & PSH_PROPSHEETPAGE) {
            psp = h.ppsp ? &h.ppsp[i] : nullptr;
        } else if (h.phpage) {
            auto& handles = page_handles().pages;
            auto it = handles.find(h.phpage[i]);
            psp = it == handles.end() ? nullptr : &it->second;
        }
        if (!psp) return {};
        const DialogTemplate* tmpl = sys().resources().dialog_template(psp->hInstance, psp->pszTemplate);
        if (!tmpl) return {};
        auto page = std::make_unique<SheetWindow::Page>();
        page->psp = *psp;
        if (!(h.dwFlags & PSH_PROPSHEETPAGE)) page->handle = h.phpage[i];
        page->tmpl = page_template(*tmpl);
        page->title = (psp->dwFlags & PSP_USETITLE) ? text_of(psp->pszTitle, psp->hInstance) : tmpl->caption;
        out.push_back(std::move(page));
    }
    return out;
}

int start_page(const PROPSHEETHEADER& h, const std::vector<std::unique_ptr<SheetWindow::Page>>& pages) {
    const int count = static_cast<int>(pages.size());
    if (h.dwFlags & PSH_USEPSTARTPAGE) {
        const std::string wanted = text_of(h.pStartPage, h.hInstance);
        for (int i = 0; i < count; ++i)
            if (pages[static_cast<size_t>(i)]->title == wanted) return i;
        return 0;
    }
    return static_cast<int>(h.nStartPage) < count ? static_cast<int>(h.nStartPage) : 0;
}

}  // namespace

HPROPSHEETPAGE create_property_sheet_page(const PROPSHEETPAGE& page) {
    if (!page.pfnDlgProc) return 0;
    PageHandles& handles = page_handles();
    const HPROPSHEETPAGE h = handles.next++;
    handles.pages[h] = page;
    return h;
}

bool destroy_property_sheet_page(HPROPSHEETPAGE page) {
    return page_handles().pages.erase(page) != 0;
}

intptr_t property_sheet(const PROPSHEETHEADER& header) {
    auto pages = pages_of(header);
    if (pages.empty()) return -1;
    const int start = start_page(header, pages);

    // The sheet takes its font from its first page; its size and controls come at WM_INITDIALOG.
    DialogTemplate tmpl;
    tmpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    tmpl.caption = text_of(header.pszCaption, header.hInstance);
    if (const DialogTemplate& first = pages.front()->tmpl; first.style & DS_SETFONT) {
        tmpl.style |= DS_SETFONT;
        tmpl.font_size = first.font_size;
        tmpl.font_weight = first.font_weight;
        tmpl.font_italic = first.font_italic;
        tmpl.font_face = first.font_face;
    }
    auto sheet = std::make_shared<SheetWindow>(header.dwFlags, std::move(pages), start);
    Windows& win = sys().windows();
    Hwnd owner = header.hwndParent;
    while (owner && (win.get_window_long(owner, GWL_STYLE) & WS_CHILD)) owner = win.get_parent(owner);
    Dialogs& dialogs = sys().dialogs();
    const Hwnd hwnd = dialogs.create_dialog_indirect_param(
        tmpl, owner, [sheet](Hwnd h, uint32_t m, Wparam wp, Lparam lp) { return sheet->proc(h, m, wp, lp); },
        0);
    if (!hwnd) return -1;
    if (header.dwFlags & PSH_MODELESS) {
        win.show_window(hwnd, SW_SHOWNORMAL);
        return static_cast<intptr_t>(hwnd);
    }
    return dialogs.run_modal_dialog(hwnd, [sheet](Msg* msg) { return sheet->filter(msg); });
}

void SheetWindow::build(Hwnd sheet) {
    Windows& win = sys().windows();
    sheet_ = sheet;
    // The tab control first: the sheet's own controls come before its pages among its children.
    CreateWindowArgs a;
    a.class_name = "SysTabControl32";
    a.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_CLIPSIBLINGS;
    a.parent = sheet;
    a.id = IDC_SHEET_TABS;
    a.x = kMargin;
    a.y = kMargin;
    a.width = 100;
    a.height = 100;
    tabs_ = win.create_window(a);
    if (font_) win.send_message(tabs_, WM_SETFONT, font_, 0);
    for (const auto& page : pages_) {
        TCITEM item;
        item.mask = TCIF_TEXT;
        item.pszText = page->title.data();
        win.send_message(tabs_, TCM_INSERTITEM, pages_.size(), reinterpret_cast<Lparam>(&item));
    }

    struct ButtonSpec {
        int id;
        const char* text;
        uint32_t style;
        bool present;
    };
    const ButtonSpec buttons[] = {
        {IDOK, "OK", BS_DEFPUSHBUTTON | WS_GROUP, true},
        {IDCANCEL, "Cancel", BS_PUSHBUTTON, true},
        {ID_APPLY_NOW, "&Apply", BS_PUSHBUTTON | WS_DISABLED, !(flags_ & PSH_NOAPPLYNOW)},
        {IDHELP, "Help", BS_PUSHBUTTON | WS_DISABLED, (flags_ & PSH_HASHELP) != 0},
    };
    int count = 0;
    for (const ButtonSpec& b : buttons)
        if (b.present) {
            make_button(b.id, b.text, b.style, Rect{});
            ++count;
        }
    win.send_message(sheet, DM_SETDEFID, IDOK, 0);
    lay_out(count);

    win.send_message(tabs_, TCM_SETCURSEL, static_cast<Wparam>(start_), 0);
    // A sheet whose first page cannot be made is not made either.
    if (!show(start_)) {
        win.destroy_window(sheet);
        return;
    }
    win.set_focus(tabs_);
}

Hwnd SheetWindow::make_button(int id, const char* text, uint32_t style, Rect r) {
    Windows& win = sys().windows();
    CreateWindowArgs a;
    a.class_name = "Button";
    a.title = text;
    a.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | style;
    a.parent = sheet_;
    a.id = static_cast<uintptr_t>(id);
    a.x = r.left;
    a.y = r.top;
    a.width = r.width();
    a.height = r.height();
    const Hwnd button = win.create_window(a);
    if (button && font_) win.send_message(button, WM_SETFONT, font_, 0);
    return button;
}

void SheetWindow::lay_out(int button_count) {
    Windows& win = sys().windows();
    Dialogs& dialogs = sys().dialogs();
    // The display area holds the largest page.
    Rect page{0, 0, 0, 0};
    for (const auto& p : pages_) {
        Rect r{0, 0, p->tmpl.cx, p->tmpl.cy};
        dialogs.map_dialog_rect(sheet_, &r);
        page.right = std::max(page.right, r.right);
        page.bottom = std::max(page.bottom, r.bottom);
    }
    Rect tab = page;
    win.send_message(tabs_, TCM_ADJUSTRECT, 1, reinterpret_cast<Lparam>(&tab));
    Rect button{0, 0, kButtonCx, kButtonCy};
    dialogs.map_dialog_rect(sheet_, &button);
    const int bw = button.width();
    const int bh = button.height();

    const int row_width = button_count * bw + (button_count - 1) * kButtonGap;
    const int width = std::max(tab.width(), row_width) + 2 * kMargin;
    const int tab_height = tab.height();
    const int row_top = kMargin + tab_height + kMargin;
    const int height = row_top + bh + kMargin;
    win.move_window(tabs_, kMargin, kMargin, width - 2 * kMargin, tab_height, false);

    // The buttons stand right-aligned along the bottom, in their making order.
    int x = width - kMargin - row_width;
    for (int id : {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP}) {
        const Hwnd b = dialogs.get_dlg_item(sheet_, id);
        if (!b) continue;
        win.move_window(b, x, row_top, bw, bh, false);
        x += bw + kButtonGap;
    }

    // The page area in the sheet's coordinates.
    Rect area = win.get_client_rect(tabs_);
    win.send_message(tabs_, TCM_ADJUSTRECT, 0, reinterpret_cast<Lparam>(&area));
    page_rect_ = {area.left + kMargin, area.top + kMargin, area.right + kMargin, area.bottom + kMargin};

    // The frame around the client area; centred over the owner a person can see, else on the work area (a
    // program's hidden main window is no place to look for a sheet).
    const auto style = static_cast<uint32_t>(win.get_window_long(sheet_, GWL_STYLE));
    const auto ex_style = static_cast<uint32_t>(win.get_window_long(sheet_, GWL_EXSTYLE));
    Rect frame{0, 0, width, height};
    win.adjust_window_rect_ex(&frame, style, false, ex_style);
    const Hwnd owner = win.get_owner(sheet_);
    const bool over_owner = owner && win.is_window_visible(owner) && !win.is_iconic(owner);
    const Rect around = over_owner ? win.get_window_rect(owner) : win.get_work_area();
    const Rect work = win.get_work_area();
    int left = around.left + (around.width() - frame.width()) / 2;
    int top = around.top + (around.height() - frame.height()) / 2;
    left = std::max(work.left, std::min(left, work.right - frame.width()));
    top = std::max(work.top, std::min(top, work.bottom - frame.height()));
    win.move_window(sheet_, left, top, frame.width(), frame.height(), false);
}

}  // namespace orvix
