// Page 4, voices: which wave file speaks each of the service's 176 voice prompts, grouped on five tabs, with
// a check box for the prompts as a whole and a test player. Paths are edited here and handed to the service
// on OK; Cancel hands over nothing.
#include "detector/voice_page.h"

#include <string>

#include "detector/settings_pages.h"
#include "detector/settings_sheet.h"
#include "platform/commctl/image_list.h"
#include "platform/commctl/property_sheet.h"
#include "platform/controls/control_codes.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/resources.h"
#include "platform/storage/file_system.h"

namespace orvix::detector {

namespace {

constexpr int kListImages = 226, kPlayIcon = 307, kStopIcon = 308;
constexpr int kHasPath = 0, kNoPath = 1;
constexpr int kColumnWidth = 320;
constexpr uint32_t kHelpTopics[] = {1081, 25, 1082, 26, 1083, 26, 1085, 26, 1086, 26,
                                    1087, 27, 1088, 27, 1089, 27, 1090, 27, 0,    0};

Lresult list_message(Hwnd page, uint32_t message, Wparam wparam, Lparam lparam) {
    return sys().dialogs().send_dlg_item_message(page, kVoiceList, message, wparam, lparam);
}

std::string label_of(int tab, int line) {
    std::string label;
    for (int id : voice_label_strings(tab, line)) label += load_text(id);
    return label;
}

int image_of(int voice) {
    return voice_page_state().paths[static_cast<size_t>(voice)].empty() ? kNoPath : kHasPath;
}

void fill_list(Hwnd page, int tab) {
    VoicePage& v = voice_page_state();
    // The tab is recorded first because voice_of_line resolves every later line number through it.
    v.tab = tab;
    // Keeps on_notify from taking changes made by the refill for the user's selection.
    v.filling = true;
    list_message(page, LVM_DELETEALLITEMS, 0, 0);
    const auto& voices = voice_tabs()[static_cast<size_t>(tab)].voices;
    for (size_t line = 0; line < voices.size(); ++line) {
        std::string label = label_of(tab, static_cast<int>(line));
        LVITEM item;
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = static_cast<int>(line);
        item.pszText = label.data();
        item.iImage = image_of(voices[line]);
        list_message(page, LVM_INSERTITEM, 0, reinterpret_cast<Lparam>(&item));
    }
    v.filling = false;
}

void show_path_of_line(Hwnd page, int line) {
    const int voice = voice_of_line(line);
    sys().dialogs().set_dlg_item_text(page, kVoicePath, voice_page_state().paths[static_cast<size_t>(voice)]);
}

// A line's image follows whether its voice has a path.
void refresh_image(Hwnd page, int line) {
    LVITEM item;
    item.mask = LVIF_IMAGE;
    item.iItem = line;
    item.iImage = image_of(voice_of_line(line));
    list_message(page, LVM_SETITEM, 0, reinterpret_cast<Lparam>(&item));
}

bool is_existing_file(const std::string& path) {
    // A relative path is looked up from the current directory; a directory does not count as a
    // file.
    auto attributes = sys().files().get_attributes(path, sys().processes().get_current_directory());
    return attributes && !(*attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Prepares the page in an order that matters: the paths are read before fill_list chooses the
// pictures from them, and the image list and column are in place before lines are inserted.
// Returns false when a tab cannot be made, with the list still empty and no image list created.
bool init(Hwnd page) {
    VoicePage& v = voice_page_state();
    // The state belongs to the process and outlives the page, so what an earlier sheet left is
    // cleared.
    v = VoicePage{};
    Dialogs& d = sys().dialogs();
    Windows& win = sys().windows();
    uint32_t on = 0;
    if (get_cap(rclk::CAP_VOICE, &on, nullptr) == rclk::RCLK_OK) v.voices_on = on != 0;
    d.check_dlg_button(page, kVoicesOn, v.voices_on ? BST_CHECKED : BST_UNCHECKED);
    v.paths.resize(kVoiceCount);
    for (int n = 0; n < kVoiceCount; ++n) {
        char path[260] = {};
        // The voice number travels in the pointer argument as a plain integer; the last argument
        // receives the path. A voice whose path cannot be read stays empty and gets the picture
        // for no path.
        if (get_cap(rclk::CAP_VOICE_PATH, reinterpret_cast<void*>(static_cast<uintptr_t>(n)), path) ==
            rclk::RCLK_OK)
            v.paths[static_cast<size_t>(n)] = path;
    }
    for (int tab = 0; tab < 5; ++tab) {
        std::string title = load_text(voice_tabs()[static_cast<size_t>(tab)].title_string);
        TCITEM item;
        item.mask = TCIF_TEXT;
        item.pszText = title.data();
        if (d.send_dlg_item_message(page, kVoiceTabs, TCM_INSERTITEM, static_cast<Wparam>(tab),
                                    reinterpret_cast<Lparam>(&item)) < 0) {
            // The tab control goes as a whole, so no partial row of tabs is left.
            win.destroy_window(d.get_dlg_item(page, kVoiceTabs));
            return false;
        }
    }
    Resources& res = sys().resources();
    v.image_list = image_lists().create(16, 16, ILC_COLOR8, 2, 0);
    const uintptr_t strip = res.load_bitmap(state().resources, kListImages);
    if (strip) {
        image_lists().add(v.image_list, strip, 0);
        sys().gdi().delete_object(strip);
    }
    list_message(page, LVM_SETIMAGELIST, LVSIL_SMALL, static_cast<Lparam>(v.image_list));
    LVCOLUMN column;
    column.mask = LVCF_WIDTH;
    column.cx = kColumnWidth;
    list_message(page, LVM_INSERTCOLUMN, 0, reinterpret_cast<Lparam>(&column));
    d.send_dlg_item_message(page, kTestPlay, BM_SETIMAGE, IMAGE_ICON,
                            static_cast<Lparam>(res.load_icon(state().resources, kPlayIcon, 16)));
    d.send_dlg_item_message(page, kTestStop, BM_SETIMAGE, IMAGE_ICON,
                            static_cast<Lparam>(res.load_icon(state().resources, kStopIcon, 16)));
    win.enable_window(d.get_dlg_item(page, kTestStop), false);
    fill_list(page, 0);
    show_path_of_line(page, 0);
    win.set_focus(d.get_dlg_item(page, kVoiceList));
    select_line(page, 0);
    return true;
}

// Runs for OK and Cancel alike when the page's window goes. Clearing the paths is what discards
// the edits of a cancelled sheet, since apply has not run then.
void free_page(Hwnd page) {
    VoicePage& v = voice_page_state();
    close_test_player(page);
    v.paths.clear();
    for (int button : {kTestPlay, kTestStop}) {
        // Setting no image makes the button return the icon it held, which can then be destroyed
        // without the button still using it.
        const auto icon = static_cast<uintptr_t>(
            sys().dialogs().send_dlg_item_message(page, button, BM_SETIMAGE, IMAGE_ICON, 0));
        if (icon) sys().gdi().destroy_icon(icon);
    }
    if (v.image_list) image_lists().destroy(v.image_list);
    v.image_list = 0;
}

// The typed path is taken over before the loop, so an edit not yet confirmed is written with the
// rest. The loop writes every prompt, not only the changed ones, and an empty path is handed over
// too.
void apply(Hwnd page) {
    VoicePage& v = voice_page_state();
    close_test_player(page);
    take_over_typed_path(page);
    set_cap(rclk::CAP_VOICE, v.voices_on ? 1 : 0);
    for (int n = 0; n < kVoiceCount; ++n) {
        // A copy, because set_cap takes a writable pointer and v.paths must not change through it.
        std::string path = v.paths[static_cast<size_t>(n)];
        set_cap(rclk::CAP_VOICE_PATH, static_cast<uintptr_t>(n), path.data());
    }
}

intptr_t on_notify(Hwnd page, const NMHDR& n) {
    VoicePage& v = voice_page_state();
    if (n.idFrom == kVoiceTabs && n.code == TCN_SELCHANGE) {
        const Lresult tab = sys().dialogs().send_dlg_item_message(page, kVoiceTabs, TCM_GETCURSEL, 0, 0);
        if (tab < 0 || tab >= 5) return 0;
        fill_list(page, static_cast<int>(tab));
        select_line(page, 0);
        show_path_of_line(page, 0);
        return 0;
    }
    if (n.idFrom == kVoiceList && n.code == LVN_ITEMCHANGED) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(n);
        // One move of the selection reports both the line that loses it and the line that gains
        // it; only the gain counts, and focus changes are passed over.
        if (!v.filling && (change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED))
            show_path_of_line(page, change.iItem);
        return 0;
    }
    if (n.idFrom == kVoiceList && (n.code == NM_CLICK || n.code == NM_DBLCLK)) {
        // A click beside every line leaves none selected: the first line stands in.
        if (list_message(page, LVM_GETNEXTITEM, static_cast<Wparam>(-1), LVNI_SELECTED) < 0)
            select_line(page, 0);
        show_path_of_line(page, selected_line(page));
        return 0;
    }
    if (n.code == PSN_APPLY) {
        // The sheet has no Apply button, so this comes with OK.
        apply(page);
        return answer_notify(page, PSNRET_NOERROR);
    }
    return 0;
}

// The chosen file fills the path field; a non-empty field then becomes the selected line's voice.
void browse_voice(Hwnd page) {
    Dialogs& d = sys().dialogs();
    if (const auto chosen = browse_for_file(page, kBrowseTitle, kVoiceFilter))
        d.set_dlg_item_text(page, kVoicePath, chosen->path);
    // Read from the field rather than from the dialog's answer, so after a cancel the text already
    // there is used.
    const std::string path = d.get_dlg_item_text(page, kVoicePath);
    if (path.empty()) return;
    const int line = selected_line(page);
    voice_page_state().paths[static_cast<size_t>(voice_of_line(line))] = path;
    refresh_image(page, line);
}

void on_command(Hwnd page, int id) {
    VoicePage& v = voice_page_state();
    switch (id) {
        case kVoicesOn:
            // init gives the box and the flag the same start, and each click flips the flag to
            // keep up with the box.
            v.voices_on = !v.voices_on;
            break;
        case kVoiceBrowse:
            browse_voice(page);
            break;
        case kTestPlay:
            play_test(page);
            break;
        case kTestStop:
            stop_test(page);
            break;
        default:
            break;
    }
}

}  // namespace

VoicePage& voice_page_state() {
    return sys().process_local<VoicePage>();
}

int voice_of_line(int line) {
    const auto& voices = voice_tabs()[static_cast<size_t>(voice_page_state().tab)].voices;
    if (line < 0 || line >= static_cast<int>(voices.size())) line = 0;
    return voices[static_cast<size_t>(line)];
}

int selected_line(Hwnd page) {
    // Starting at -1 searches from the first line; a negative answer means none is selected.
    const Lresult line = list_message(page, LVM_GETNEXTITEM, static_cast<Wparam>(-1), LVNI_SELECTED);
    return line < 0 ? 0 : static_cast<int>(line);
}

void select_line(Hwnd page, int line) {
    LVITEM item;
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    list_message(page, LVM_SETITEMSTATE, static_cast<Wparam>(line), reinterpret_cast<Lparam>(&item));
    list_message(page, LVM_ENSUREVISIBLE, static_cast<Wparam>(line), 0);
}

// Stores the field's text for the selected line's voice when it names an existing file. Otherwise,
// also when the field is empty, the field goes back to the stored path, so callers find field and
// state in agreement and get the voice index either way.
int take_over_typed_path(Hwnd page) {
    VoicePage& v = voice_page_state();
    const int line = selected_line(page);
    const int voice = voice_of_line(line);
    const std::string typed = sys().dialogs().get_dlg_item_text(page, kVoicePath);
    if (!typed.empty() && is_existing_file(typed)) {
        v.paths[static_cast<size_t>(voice)] = typed;
        refresh_image(page, line);
    } else {
        sys().dialogs().set_dlg_item_text(page, kVoicePath, v.paths[static_cast<size_t>(voice)]);
    }
    return voice;
}

intptr_t voice_page(Hwnd page, uint32_t message, Wparam wparam, Lparam lparam) {
    if (answer_help(page, message, lparam, 9, kHelpTopics) || answer_browse_help(page, message)) return 1;
    switch (message) {
        case WM_INITDIALOG:
            // A page whose tabs could not be made stays as far as it got.
            static_cast<void>(init(page));
            return 0;  // the list has the focus
        case WM_NOTIFY:
            return on_notify(page, *reinterpret_cast<const NMHDR*>(lparam));
        case WM_COMMAND:
            // The high word is the notification code, the low word the control id; other
            // notifications, such as those of the path field, are dropped.
            if ((wparam >> 16) == BN_CLICKED) on_command(page, static_cast<int>(wparam & 0xFFFF));
            return 0;
        case WM_TIMER:
            if (wparam == kTestTimer) test_timer(page);
            return 0;
        case WM_DESTROY:
            free_page(page);
            return 0;
        default:
            return 0;
    }
}

}  // namespace orvix::detector
