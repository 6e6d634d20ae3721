/*
 * Runs the play-list editor with the two list boxes themselves as the working state: the source
 * box holds the titles, the destination box the numbered lines. on_init_dialog fills both from the
 * caller's data, the buttons and notifications arriving in on_command change only the boxes, and
 * on_ok reads them back into the caller's lists. A source line's position plus one is its track or
 * file number, and that number at the head of a destination line ties the two boxes together. Code
 * that reorders the source box would therefore break the link.
 */
#include "deck/playlist/play_list_dialog.h"

#include <algorithm>

#include "appkit/app.h"
#include "platform/controls/control_codes.h"
#include "platform/gdi/gdi.h"

namespace orvix::deck {

namespace {

// These ids must match the controls of the dialog template.
enum : int {
    kDriveField = 1016,
    kFormatField = 1017,
    kArtistField = 1031,
    kTitleField = 1032,
    kDestination = 1033,
    kAddButton = 1034,
    kAddAllButton = 1035,
    kRemoveButton = 1036,
    kRemoveAllButton = 1037,
    kSource = 1038,
    kTrackTitleField = 1039,
    kHelpButton = 1028,
};

constexpr int kStrDrivePrefix = 10;  // "<oRVIX>"
constexpr int kKindNameBase = 10;    // kind k's display name is string k + 10
constexpr int kPlayListHelpContext = 66;

std::string load_string(int id) {
    const appkit::App* app = appkit::App::current();
    return app ? app->load_string(id) : std::string();
}

}  // namespace

// The dialog keeps a reference to `data`, not a copy, so the caller's object must outlive it;
// edit_play_list holds both as locals, the data declared first.
PlayListDialog::PlayListDialog(PlayListData& data, std::function<void(int)> help)
    : appkit::Dialog(kPlayListTemplate), data_(data), help_(std::move(help)) {}

// A list box answers errors with a negative value; turning that into 0 makes the loops over the
// lines simply not run.
int PlayListDialog::count(int list) const {
    const Lresult n = sys().dialogs().send_dlg_item_message(hwnd(), list, LB_GETCOUNT, 0, 0);
    return n < 0 ? 0 : static_cast<int>(n);
}

// LB_GETTEXTLEN does not count the terminator but LB_GETTEXT writes one, hence the extra byte: a
// title of 5 characters gets a buffer of 6 and is then cut back to the 5 copied. A bad index gives
// an empty string.
std::string PlayListDialog::line(int list, int index) const {
    Dialogs& d = sys().dialogs();
    const Lresult length =
        d.send_dlg_item_message(hwnd(), list, LB_GETTEXTLEN, static_cast<Wparam>(index), 0);
    if (length < 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const Lresult got = d.send_dlg_item_message(hwnd(), list, LB_GETTEXT, static_cast<Wparam>(index),
                                                reinterpret_cast<Lparam>(text.data()));
    text.resize(got < 0 ? 0 : static_cast<size_t>(got));
    return text;
}

// LB_GETSEL answers a negative value for a bad index, so the test is for more than zero, not for
// nonzero.
bool PlayListDialog::selected(int list, int index) const {
    return sys().dialogs().send_dlg_item_message(hwnd(), list, LB_GETSEL, static_cast<Wparam>(index), 0) > 0;
}

// LB_SETSEL takes the flag in the first parameter and the index in the second, the reverse of the
// other messages here. An index of -1 would change every line at once.
void PlayListDialog::select(int list, int index, bool on) {
    sys().dialogs().send_dlg_item_message(hwnd(), list, LB_SETSEL, on ? 1 : 0, static_cast<Lparam>(index));
}

Lines PlayListDialog::lines(int list) const {
    Lines out;
    const int n = count(list);
    for (int i = 0; i < n; ++i) out.push_back(line(list, i));
    return out;
}

void PlayListDialog::fill(int list, const Lines& lines) {
    Dialogs& d = sys().dialogs();
    d.send_dlg_item_message(hwnd(), list, LB_RESETCONTENT, 0, 0);
    for (const std::string& l : lines)
        d.send_dlg_item_message(hwnd(), list, LB_ADDSTRING, 0, reinterpret_cast<Lparam>(l.c_str()));
    widen(list);
}

void PlayListDialog::widen(int list) {
    // The horizontal scroll reaches the widest line, measured in the list's own font.
    const Hwnd box = item(list);
    // Without a list box there is no font or device context to measure with.
    if (!box) return;
    Gdi& gdi = sys().gdi();
    const Hdc hdc = gdi.get_dc(box);
    const Hgdiobj font = static_cast<Hgdiobj>(sys().windows().send_message(box, WM_GETFONT, 0, 0));
    // A new device context does not carry the list's font. When WM_GETFONT answers null the list
    // uses the system font, which the context already has, so nothing is selected.
    const Hgdiobj old = font ? gdi.select_object(hdc, font) : 0;
    int widest = 0;
    for (const std::string& l : lines(list)) {
        SIZE size{};
        if (gdi.get_text_extent_point32(hdc, l, &size)) widest = std::max(widest, static_cast<int>(size.cx));
    }
    // The previous font goes back in before the context is released.
    if (old) gdi.select_object(hdc, old);
    gdi.release_dc(box, hdc);
    sys().windows().send_message(box, LB_SETHORIZONTALEXTENT, static_cast<Wparam>(widest), 0);
}

void PlayListDialog::enable(int id, bool on) {
    if (const Hwnd h = item(id)) sys().windows().enable_window(h, on);
}

bool PlayListDialog::on_init_dialog() {
    appkit::Dialog::on_init_dialog();
    Dialogs& d = sys().dialogs();
    d.send_dlg_item_message(hwnd(), kArtistField, EM_LIMITTEXT, kAlbumTextMax, 0);
    d.send_dlg_item_message(hwnd(), kTitleField, EM_LIMITTEXT, kAlbumTextMax, 0);
    // EM_LIMITTEXT limits typing, not text set by the program; these texts fit because
    // edit_play_list has cut them to kAlbumTextMax.
    set_item_text(kArtistField, data_.artist);
    set_item_text(kTitleField, data_.title);
    set_item_text(kDriveField, load_string(kStrDrivePrefix) + data_.drive);
    set_item_text(kFormatField, load_string(data_.kind + kKindNameBase));

    static const Titles kNoTitles;
    static const PlayList kNoEntries;
    const Titles& titles = data_.titles ? *data_.titles : kNoTitles;
    fill(kSource, titles);
    fill(kDestination,
         destination_lines(data_.play_list ? *data_.play_list : kNoEntries, titles, data_.kind));

    if (count(kSource) == 0) {
        for (int id : {kAddButton, kAddAllButton, kRemoveButton, kRemoveAllButton}) enable(id, false);
    } else {
        select(kSource, 0, true);
        // LB_SETSEL sends no LBN_SELCHANGE, so the title field and the Add button are set by hand
        // here.
        set_item_text(kTrackTitleField, line(kSource, 0));
        enable(kAddAllButton, true);
        enable(kAddButton, true);
    }
    enable(kRemoveButton, false);
    if (count(kDestination) == 0) enable(kRemoveAllButton, false);
    return true;
}

bool PlayListDialog::on_command(int id, int code) {
    switch (id) {
        case kAddButton:
            add();
            return true;
        case kAddAllButton:
            add_all();
            return true;
        case kRemoveButton:
            remove();
            return true;
        case kRemoveAllButton:
            remove_all();
            return true;
        case kHelpButton:
            if (help_) help_(kPlayListHelpContext);
            return true;
        case kSource:
            if (code == LBN_DBLCLK) add();
            if (code == LBN_SELCHANGE) source_selection_changed();
            return true;
        case kDestination:
            if (code == LBN_DBLCLK) remove();
            if (code == LBN_SELCHANGE) destination_selection_changed();
            return true;
        case kTrackTitleField:
            if (code == EN_KILLFOCUS) commit_track_title();
            return true;
        default:
            return appkit::Dialog::on_command(id, code);
    }
}

// Appends the selected source lines in disc order: with the first and third selected, i = 0 and i
// = 2 give lines starting "001 " and "003 ". Nothing checks for a number already listed, so a
// title can be put in the play list more than once. Each line is deselected once copied, and Add
// stays off until a new selection is made.
void PlayListDialog::add() {
    Dialogs& d = sys().dialogs();
    const int n = count(kSource);
    for (int i = 0; i < n; ++i) {
        if (!selected(kSource, i)) continue;
        const std::string l = destination_line(i + 1, line(kSource, i));
        d.send_dlg_item_message(hwnd(), kDestination, LB_ADDSTRING, 0, reinterpret_cast<Lparam>(l.c_str()));
        select(kSource, i, false);
    }
    widen(kDestination);
    enable(kAddButton, false);
    enable(kRemoveAllButton, true);
}

// The destination is emptied first, so the result is each title once in disc order rather than an
// addition to what stood there. Selecting every source line lets add() do the copying.
void PlayListDialog::add_all() {
    remove_all();
    const int n = count(kSource);
    for (int i = 0; i < n; ++i) select(kSource, i, true);
    add();
    for (int i = 0; i < n; ++i) select(kSource, i, false);
}

void PlayListDialog::remove() {
    for (int i = count(kDestination) - 1; i >= 0; --i)
        if (selected(kDestination, i))
            sys().dialogs().send_dlg_item_message(hwnd(), kDestination, LB_DELETESTRING,
                                                  static_cast<Wparam>(i), 0);
    enable(kRemoveButton, false);
}

void PlayListDialog::remove_all() {
    sys().dialogs().send_dlg_item_message(hwnd(), kDestination, LB_RESETCONTENT, 0, 0);
    enable(kRemoveButton, false);
    enable(kRemoveAllButton, false);
}

void PlayListDialog::commit_track_title() {
    const int n = count(kSource);
    int s = -1;
    for (int i = 0; i < n && s < 0; ++i)
        if (selected(kSource, i)) s = i;
    if (s < 0) return;
    Dialogs& d = sys().dialogs();
    const std::string title = item_text(kTrackTitleField);
    // A list box has no message to replace a line's text, so the line is deleted and inserted
    // again at the same index. This also loses its selection.
    d.send_dlg_item_message(hwnd(), kSource, LB_DELETESTRING, static_cast<Wparam>(s), 0);
    d.send_dlg_item_message(hwnd(), kSource, LB_INSERTSTRING, static_cast<Wparam>(s),
                            reinterpret_cast<Lparam>(title.c_str()));
    // The selection moves on to the next title, so a disc can be named from top to bottom, and
    // wraps at the end: with n = 3, s = 1 selects 2 and s = 2 selects 0.
    select(kSource, s + 1 < n ? s + 1 : 0, true);

    Lines destination = lines(kDestination);
    if (retitle_lines(destination, s + 1, title) > 0) {
        // The lines keep their places and their selection.
        std::vector<bool> chosen;
        // Must be read before fill(), whose LB_RESETCONTENT drops the selection.
        for (int i = 0; i < count(kDestination); ++i) chosen.push_back(selected(kDestination, i));
        fill(kDestination, destination);
        for (size_t i = 0; i < chosen.size(); ++i)
            if (chosen[i]) select(kDestination, static_cast<int>(i), true);
    }
    widen(kSource);
    // Loads the newly selected title into the field, since selecting by message sends no
    // notification.
    source_selection_changed();
}

void PlayListDialog::source_selection_changed() {
    const int n = count(kSource);
    int chosen = 0, last = -1;
    for (int i = 0; i < n; ++i)
        if (selected(kSource, i)) {
            ++chosen;
            last = i;
        }
    if (chosen > 0) enable(kAddButton, true);
    // The field follows the selection only when exactly one line is chosen, and `last` is then
    // that line. With none or several it keeps its text.
    if (chosen == 1) set_item_text(kTrackTitleField, line(kSource, last));
}

void PlayListDialog::destination_selection_changed() {
    const int n = count(kDestination);
    for (int i = 0; i < n; ++i)
        if (selected(kDestination, i)) {
            enable(kRemoveButton, true);
            return;
        }
}

// The pending title has to be committed before the boxes are read, because the commit can change
// lines in both of them. Only then are the titles and the play list taken over.
void PlayListDialog::on_ok() {
    const int n = count(kSource);
    for (int i = 0; i < n; ++i)
        if (selected(kSource, i)) {
            commit_track_title();
            break;
        }
    data_.artist = item_text(kArtistField).substr(0, kAlbumTextMax);
    data_.title = item_text(kTitleField).substr(0, kAlbumTextMax);
    if (data_.titles) *data_.titles = lines(kSource);
    if (data_.play_list) {
        static const std::vector<std::string> kNoFiles;
        *data_.play_list =
            entries_from_lines(lines(kDestination), data_.kind, data_.files ? *data_.files : kNoFiles);
    }
    end_dialog(IDOK);
}

}  // namespace orvix::deck
