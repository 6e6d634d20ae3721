// Page 2, players: a tree of the disc kinds with their players under them, the default one marked. Players
// are added, edited, deleted and made default in memory; OK writes them all back, Cancel writes nothing.
#include <string>

#include "detector/players.h"
#include "detector/settings_pages.h"
#include "platform/commctl/image_list.h"
#include "platform/commctl/property_sheet.h"
#include "platform/controls/control_codes.h"
#include "platform/dialogs/dialog_codes.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/resources.h"
#include "platform/shell/shell.h"

namespace orvix::detector {

namespace {

constexpr int kTree = 1041, kMakeDefault = 1042, kAdd = 1043, kDelete = 1044;
constexpr int kAddDialog = 109, kEditDialog = 107;
constexpr int kNameEdit = 1201, kCommandEdit = 1202, kBrowse = 1203;
constexpr int kBrowseIcon = 309, kBrowseTitle = 3302, kPlayerFilter = 3101;
constexpr int kRootText = 2200, kAskDelete = 3201, kOnlyPlayer = 3207;
// Limits typing in the name field and also cuts a name taken from a browsed file's title.
constexpr int kMaxName = 24;
// The platform's question-mark icon of a message box; its header names only the warning one.
constexpr uint32_t kIconQuestion = 0x20;
// Images in the order bitmaps 228..231 are added.
constexpr int kTypeImage = 0, kPlayerImage = 1, kDefaultImage = 2, kRootImage = 3;
constexpr int kFirstImageBitmap = 228, kImageCount = 4;
// Pairs of control id and help topic, closed by a pair of zeros.
constexpr uint32_t kHelpTopics[] = {kTree, 20, kMakeDefault, 19, kAdd, 18, kDelete, 21, 0, 0};
// The add dialog shares the Add button's topic, the edit dialog the tree's.
constexpr uint32_t kAddHelp = 18, kEditHelp = 20;

// The type lines in tree order, each with its text.
struct TypeLine {
    PlayerType type;
    int text;
};
// The order here is what the user sees and differs from PlayerType's, so tree items are stored by
// type, not by position. Each type needs its one row: init creates type lines and their players
// from this table alone.
constexpr TypeLine kTypeLines[kPlayerTypeCount] = {
    {PlayerType::MixedModeCD, 2201}, {PlayerType::AudioCD, 2202}, {PlayerType::VideoCD, 2204},
    {PlayerType::VMCD, 2203},        {PlayerType::CDI, 2205},     {PlayerType::CDExtra, 2206},
    {PlayerType::PregapCD, 2207},
};

// The page's working copy, from init to free_page. The lists hold the edits until OK; the item
// handles, here and in each record, belong to the current tree and mean nothing once it is gone.
struct PlayersPage {
    PlayerLists lists;
    Himagelist images = 0;
    Htreeitem root = 0;
    std::array<Htreeitem, kPlayerTypeCount> type_items{};  // by PlayerType
};
PlayersPage& page_state() {
    static PlayersPage p;
    return p;
}

// What a tree line stands for.
struct Line {
    // type is meaningful for Type and Player, index for Player only.
    enum Kind { None, Root, Type, Player } kind = None;
    PlayerType type = PlayerType::AudioCD;
    size_t index = 0;  // of the player in its type's list
};

// Finds the item by comparing handles with the root, the type lines and each player's tree_item.
// The index is the position at the time of the call, so it must be looked up again after a
// deletion. The second CDI player's item, for example, gives Player, CDI, 1.
Line line_of(Htreeitem item) {
    PlayersPage& p = page_state();
    // Without this a missing selection could match a record or type whose handle is still 0.
    if (!item) return {};
    if (item == p.root) return {Line::Root};
    for (int t = 0; t < kPlayerTypeCount; ++t) {
        if (p.type_items[static_cast<size_t>(t)] == item) return {Line::Type, static_cast<PlayerType>(t)};
        const PlayerList& list = p.lists[static_cast<size_t>(t)];
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].tree_item == item) return {Line::Player, static_cast<PlayerType>(t), i};
    }
    return {};
}

Lresult tree(Hwnd page, uint32_t message, Wparam wparam, Lparam lparam) {
    return sys().dialogs().send_dlg_item_message(page, kTree, message, wparam, lparam);
}

Htreeitem insert_line(Hwnd page, Htreeitem parent, const std::string& text, int image) {
    std::string buffer = text;
    TVINSERTSTRUCT insert;
    insert.hParent = parent;
    // Appending keeps the lines under a type in the order of its list.
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = buffer.data();
    insert.item.iImage = image;
    // The same image for both states, so selecting a line does not change its mark.
    insert.item.iSelectedImage = image;
    return static_cast<Htreeitem>(tree(page, TVM_INSERTITEM, 0, reinterpret_cast<Lparam>(&insert)));
}

// Changes a line's image, and its text only when one is given: the mask leaves TVIF_TEXT out for a
// null text, so the tree keeps the old one.
void set_line(Hwnd page, Htreeitem item, const std::string* text, int image) {
    std::string buffer = text ? *text : std::string();
    TVITEM change;
    change.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE | (text ? TVIF_TEXT : 0);
    change.hItem = item;
    change.pszText = buffer.data();
    change.iImage = image;
    change.iSelectedImage = image;
    tree(page, TVM_SETITEM, 0, reinterpret_cast<Lparam>(&change));
}

Htreeitem selected_item(Hwnd page) {
    // The caret item is the selected one; with nothing selected this is 0, which line_of answers
    // with None.
    return static_cast<Htreeitem>(tree(page, TVM_GETNEXTITEM, TVGN_CARET, 0));
}

void enable(Hwnd page, int id, bool on) {
    sys().windows().enable_window(sys().dialogs().get_dlg_item(page, id), on);
}

void update_buttons(Hwnd page, Htreeitem item) {
    const Line line = line_of(item);
    // Add also works from a player's line, because the new player goes to that player's type.
    enable(page, kAdd, line.kind == Line::Type || line.kind == Line::Player);
    enable(page, kMakeDefault, line.kind == Line::Player);
    enable(page, kDelete, line.kind == Line::Player);
}

void init(Hwnd page) {
    PlayersPage& p = page_state();
    // Drops what an earlier opening of the sheet left, so the lists and handles start fresh.
    p = PlayersPage{};
    p.lists = load_players();
    p.images = image_lists().create(16, 16, ILC_COLOR8, kImageCount, 0);
    for (int i = 0; i < kImageCount; ++i) {
        const uintptr_t bitmap = sys().resources().load_bitmap(state().resources, kFirstImageBitmap + i);
        if (!bitmap) continue;
        image_lists().add(p.images, bitmap, 0);
        // The image list keeps its own copy of the picture, so the bitmap can go at once.
        sys().gdi().delete_object(bitmap);
    }
    tree(page, TVM_SETIMAGELIST, TVSIL_NORMAL, static_cast<Lparam>(p.images));
    p.root = insert_line(page, TVI_ROOT, load_text(kRootText), kRootImage);
    for (const TypeLine& t : kTypeLines) {
        const Htreeitem type_item = insert_line(page, p.root, load_text(t.text), kTypeImage);
        p.type_items[static_cast<size_t>(t.type)] = type_item;
        // By reference: the handle must land in the stored record, or line_of could not find the
        // player again.
        for (PlayerRecord& r : p.lists[static_cast<size_t>(t.type)])
            r.tree_item = insert_line(page, type_item, r.name, r.is_default ? kDefaultImage : kPlayerImage);
    }
    tree(page, TVM_EXPAND, TVE_EXPAND, static_cast<Lparam>(p.root));
    tree(page, TVM_SELECTITEM, TVGN_CARET,
         static_cast<Lparam>(p.type_items[static_cast<size_t>(PlayerType::AudioCD)]));
    // The selected line is a type, so there is no player to delete or make default yet; Add stays
    // usable.
    enable(page, kMakeDefault, false);
    enable(page, kDelete, false);
    sys().windows().set_focus(sys().dialogs().get_dlg_item(page, kTree));
}

// --- The add and edit dialogs: a name, a command, and the browse button.

struct PlayerDialog {
    // Carries values both ways: the caller fills in the starting texts, and OK puts the fields'
    // texts back.
    uint32_t help_topic = 0;
    std::string name;
    std::string command;
};
PlayerDialog* g_dialog = nullptr;  // the one open dialog (both are modal on the page)

void enable_ok(Hwnd dialog) {
    // Only the command is required; a player may be stored with an empty name.
    const bool has_command = !sys().dialogs().get_dlg_item_text(dialog, kCommandEdit).empty();
    sys().windows().enable_window(sys().dialogs().get_dlg_item(dialog, IDOK), has_command);
}

intptr_t player_dialog_proc(Hwnd dialog, uint32_t message, Wparam wparam, Lparam) {
    Dialogs& d = sys().dialogs();
    if (answer_browse_help(dialog, message)) return 1;
    switch (message) {
        case WM_INITDIALOG:
            d.send_dlg_item_message(dialog, kNameEdit, EM_LIMITTEXT, kMaxName, 0);
            d.set_dlg_item_text(dialog, kNameEdit, g_dialog->name);
            d.set_dlg_item_text(dialog, kCommandEdit, g_dialog->command);
            d.send_dlg_item_message(
                dialog, kBrowse, BM_SETIMAGE, IMAGE_ICON,
                static_cast<Lparam>(sys().resources().load_icon(state().resources, kBrowseIcon, 16)));
            // Sets the first state of OK: grey for an add, which starts without a command, usable
            // for an edit of a stored one.
            enable_ok(dialog);
            return 1;
        case WM_HELP: {
            const std::string file = help_file();
            if (!file.empty()) sys().shell().win_help(dialog, file, HELP_CONTEXT, g_dialog->help_topic);
            return 1;
        }
        case WM_DESTROY: {
            // Setting a null image hands back the icon loaded at WM_INITDIALOG, which the button
            // does not free by itself.
            const auto icon =
                static_cast<uintptr_t>(d.send_dlg_item_message(dialog, kBrowse, BM_SETIMAGE, IMAGE_ICON, 0));
            if (icon) sys().gdi().destroy_icon(icon);
            return 0;
        }
        case WM_COMMAND:
            break;
        default:
            return 0;
    }
    // Only WM_COMMAND gets this far: the low word is the control, the high word its notification.
    const int id = static_cast<int>(wparam & 0xFFFF);
    const uint32_t code = static_cast<uint32_t>(wparam >> 16);
    switch (id) {
        case kCommandEdit:
            if (code == EN_CHANGE) enable_ok(dialog);
            return 1;
        case kBrowse:
            if (const auto chosen = browse_for_file(dialog, kBrowseTitle, kPlayerFilter)) {
                d.set_dlg_item_text(dialog, kCommandEdit, chosen->path);
                // A name already entered is kept. The title is cut here because the edit's limit
                // holds for typing, not for text set by the program.
                if (d.get_dlg_item_text(dialog, kNameEdit).empty())
                    d.set_dlg_item_text(dialog, kNameEdit, chosen->title.substr(0, kMaxName));
                enable_ok(dialog);
            }
            return 1;
        case IDOK:
            // The edit keeps typing to 24 characters; a longer stored name is not cut by an edit.
            g_dialog->name = d.get_dlg_item_text(dialog, kNameEdit);
            g_dialog->command = d.get_dlg_item_text(dialog, kCommandEdit);
            // The OK button is grey without a command, but Enter still reaches here.
            if (g_dialog->command.empty()) return 1;
            d.end_dialog(dialog, IDOK);
            return 1;
        case IDCANCEL:
            d.end_dialog(dialog, IDCANCEL);
            return 1;
        default:
            return 0;
    }
}

// True only for OK; Cancel or a dialog that could not open gives false, and the callers then
// ignore values. The dialog procedure reaches values through g_dialog, so it is set before the
// call and cleared after it, as values is a local of the caller.
bool run_player_dialog(Hwnd page, int template_id, PlayerDialog& values) {
    g_dialog = &values;
    const intptr_t result =
        sys().dialogs().dialog_box_param(state().resources, template_id, page, player_dialog_proc, 0);
    g_dialog = nullptr;
    return result == IDOK;
}

// --- The page's commands.

void add_player(Hwnd page) {
    PlayersPage& p = page_state();
    // Looked up before the dialog opens; the dialog is modal, so the type chosen here is still the
    // right one afterwards.
    Line line = line_of(selected_item(page));
    if (line.kind != Line::Type && line.kind != Line::Player) return;
    PlayerDialog values{kAddHelp, {}, {}};
    if (!run_player_dialog(page, kAddDialog, values)) return;
    PlayerRecord record;
    record.type = line.type;
    record.name = values.name;
    // Lower-casing and the deck switch are applied here, once, when the player is added.
    record.command = complete_player_command(values.command, line.type);
    const Htreeitem type_item = p.type_items[static_cast<size_t>(line.type)];
    // The line goes last under its type and the record last in the list, so both keep the same
    // order.
    record.tree_item = insert_line(page, type_item, record.name, kPlayerImage);
    p.lists[static_cast<size_t>(line.type)].push_back(std::move(record));
    // Unfolds the type so the new line can be seen.
    tree(page, TVM_EXPAND, TVE_EXPAND, static_cast<Lparam>(type_item));
}

void edit_player(Hwnd page, const Line& line) {
    PlayerRecord& record = page_state().lists[static_cast<size_t>(line.type)][line.index];
    // The dialog works on copies, so Cancel leaves the record untouched.
    PlayerDialog values{kEditHelp, record.name, record.command};
    if (!run_player_dialog(page, kEditDialog, values)) return;
    record.name = values.name;
    // Kept as typed apart from the cut to 255 characters: an edited command is not lower-cased and
    // gets no switch.
    record.command = values.command.substr(0, 255);
    set_line(page, record.tree_item, &record.name, record.is_default ? kDefaultImage : kPlayerImage);
}

void make_selected_default(Hwnd page) {
    const Line line = line_of(selected_item(page));
    if (line.kind != Line::Player) return;
    PlayerList& list = page_state().lists[static_cast<size_t>(line.type)];
    if (!make_default(list, line.index)) return;
    // make_default does not say which record lost the mark, so each line of the type gets its
    // image again. The records keep their places; the new default stands first only after it was
    // written and loaded again.
    for (const PlayerRecord& r : list)
        set_line(page, r.tree_item, nullptr, r.is_default ? kDefaultImage : kPlayerImage);
}

void delete_selected(Hwnd page) {
    const Line line = line_of(selected_item(page));
    if (line.kind != Line::Player) return;
    PlayerList& list = page_state().lists[static_cast<size_t>(line.type)];
    const Hwnd owner = sys().windows().get_parent(page);
    // Checked before the question, so the user is not asked to confirm a deletion that
    // delete_player would refuse.
    if (list.size() == 1) {
        show_message(owner, load_text(kOnlyPlayer), MB_OK | MB_ICONWARNING);
        return;
    }
    if (show_message(owner, load_text(kAskDelete), MB_YESNO | kIconQuestion) != IDYES) return;
    // Taken before delete_player erases the record that holds it.
    const Htreeitem item = list[line.index].tree_item;
    if (delete_player(list, line.index) != DeleteResult::Deleted) return;
    // The list is already shorter here, so if removing the line moves the selection, the
    // notification finds the right index for the new line.
    tree(page, TVM_DELETEITEM, 0, static_cast<Lparam>(item));
    // Only the first record can have gained the mark: deleting A from A (default), B, C makes B
    // the default, and the other lines keep their image.
    set_line(page, list.front().tree_item, nullptr, list.front().is_default ? kDefaultImage : kPlayerImage);
    update_buttons(page, selected_item(page));
}

intptr_t on_notify(Hwnd page, const NMHDR& n) {
    if (n.idFrom == kTree && n.code == TVN_SELCHANGED) {
        // The new item comes from the notification itself, so the buttons follow the line being
        // selected.
        update_buttons(page, reinterpret_cast<const NMTREEVIEW&>(n).itemNew.hItem);
        return 0;
    }
    if (n.idFrom == kTree && n.code == NM_DBLCLK) {
        const Line line = line_of(selected_item(page));
        // On the root and the type lines the double click is left to the tree, which folds or
        // unfolds them.
        if (line.kind != Line::Player) return 0;
        edit_player(page, line);
        // Answered: the tree does not also fold the line.
        return answer_notify(page, 1);
    }
    if (n.code == PSN_APPLY) {
        apply_players(page_state().lists);
        return answer_notify(page, PSNRET_NOERROR);
    }
    return 0;
}

void free_page() {
    PlayersPage& p = page_state();
    // The tree does not destroy the image list it was given, so the page does.
    if (p.images) image_lists().destroy(p.images);
    // Unsaved edits are dropped here, which is all Cancel needs, since changes reach the registry
    // only through PSN_APPLY.
    p = PlayersPage{};
}

}  // namespace

intptr_t players_page(Hwnd page, uint32_t message, Wparam wparam, Lparam lparam) {
    if (answer_help(page, message, lparam, 7, kHelpTopics)) return 1;
    switch (message) {
        case WM_INITDIALOG:
            init(page);
            return 0;  // the focus was put on the tree
        case WM_DESTROY:
            free_page();
            return 0;
        case WM_NOTIFY:
            return on_notify(page, *reinterpret_cast<const NMHDR*>(lparam));
        case WM_COMMAND:
            // The low word below is a button only for clicks; other notifications from the
            // controls are left alone.
            if ((wparam >> 16) != BN_CLICKED) return 0;
            switch (wparam & 0xFFFF) {
                case kAdd:
                    add_player(page);
                    return 1;
                case kMakeDefault:
                    make_selected_default(page);
                    return 1;
                case kDelete:
                    delete_selected(page);
                    return 1;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}

}  // namespace orvix::detector
