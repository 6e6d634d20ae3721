/*
 * Lays out and draws the column of buttons beside the PC's screen, and tells which button a point
 * hits. The constructor turns the fixed tables into one list of items, and hit(), find() and
 * draw() all work from that list, so what is seen and what is pressed cannot drift apart.
 * command() gives the scenario text of a remote or front-panel button; draw() compares the same
 * text with the set of pressed commands to show a button as down. Nothing is pressed or carried
 * out here.
 */
#include "tools/desk/remote_panel.h"

#include <cassert>

#include "data/art/image.h"
#include "platform/drive/remote.h"
#include "tools/desk/desk_text.h"

namespace orvix::desk {

namespace {

// Distances in pixels. The remote uses all of these; the other groups share the margin and gaps
// but pass their own column counts and heights.
constexpr int kMargin = 8;
constexpr int kColumns = 4;
constexpr int kButtonHeight = 22;
constexpr int kRowGap = 4;
constexpr int kColumnGap = 4;

// Colours are written as red, green and blue bytes from high to low, the order rgb_of() takes them
// apart in.
constexpr uint32_t kGrey = 0xB8B8B8;
constexpr uint32_t kGreen = 0x6CB86C;
constexpr uint32_t kRed = 0xD06060;
constexpr uint32_t kBlue = 0x7090D0;
constexpr uint32_t kYellow = 0xD8C060;
constexpr uint32_t kViolet = 0xA080C8;
constexpr uint32_t kFace = 0xC0C0C0;

// The name goes into the scenario command and must be one the command knows; the label is only
// drawn and may be changed freely.
struct RemoteKey {
    const char* name;
    const char* label;
    uint32_t colour;
};

// The remote as a person holds it: menus at the top, then playing, the digits, browsing, and the mouse.
constexpr RemoteKey kRemoteKeys[] = {
    {"Menu", "Menu", kYellow},
    {"AppMenu", "App menu", kYellow},
    {"Web", "Web", kYellow},
    {"Mute", "Mute", kRed},
    {"Play", "Play", kGreen},
    {"Pause", "Pause", kGreen},
    {"Stop", "Stop", kGreen},
    {"Eject", "Eject", kRed},
    {"PrevTrack", "|<<", kGreen},
    {"SkipBackwards", "<<", kGreen},
    {"SkipForwards", ">>", kGreen},
    {"NextTrack", ">>|", kGreen},
    {"VolumeDown", "Vol -", kGrey},
    {"VolumeUp", "Vol +", kGrey},
    {"Zoom", "Zoom", kGrey},
    {"ShiftLock", "Shift", kGrey},
    {"Button1", "1", kGrey},
    {"Button2", "2", kGrey},
    {"Button3", "3", kGrey},
    {"Cancel", "Cancel", kRed},
    {"Button4", "4", kGrey},
    {"Button5", "5", kGrey},
    {"Button6", "6", kGrey},
    {"Select", "Select", kGrey},
    {"Button7", "7", kGrey},
    {"Button8", "8", kGrey},
    {"Button9", "9", kGrey},
    {"Tab", "Tab", kGrey},
    {"Back", "Back", kViolet},
    {"Button0", "0", kGrey},
    {"Enter", "Enter", kGreen},
    {"Forward", "Forward", kViolet},
    {"Home", "Home", kViolet},
    {"Reload", "Reload", kViolet},
    {"Print", "Print", kViolet},
    {"SaveAs", "Save as", kViolet},
    {"PageUp", "Page up", kViolet},
    {"PageDown", "Page dn", kViolet},
    {"ScrollUp", "Scroll ^", kViolet},
    {"ScrollDown", "Scroll v", kViolet},
    {"ScrollLeft", "Scroll <", kViolet},
    {"ScrollRight", "Scroll >", kViolet},
    {"MouseLock", "Mouse", kBlue},
    {"MouseLClick", "L click", kBlue},
    {"MouseLeft", "<", kBlue},
    {"MouseUp", "^", kBlue},
    {"MouseDown", "v", kBlue},
    {"MouseRight", ">", kBlue},
    {"MouseRClick", "R click", kBlue},
};
// Stops the build when a button is added to the drive's remote or to this table alone. It checks
// the number only, not the names.
static_assert(std::size(kRemoteKeys) == drive::kButtonCount);

// Some names, such as Play and Stop, are also on the remote; the item's kind keeps the two apart.
constexpr RemoteKey kPanelKeys[] = {
    {"Stop", "Stop", kGrey},        {"Play", "Play", kGrey},       {"Pause", "Pause", kGrey},
    {"Rewind", "<<", kGrey},        {"Forward", ">>", kGrey},      {"PrevTrack", "|<<", kGrey},
    {"NextTrack", ">>|", kGrey},    {"VolumeDown", "Vol-", kGrey}, {"VolumeUp", "Vol+", kGrey},
    {"SpecialMode", "Mode", kGrey}, {"SpeakNumber", "Say", kGrey},
};

// These buttons have no command name. They act on the desk itself, so the caller must go by their
// kind.
struct DeskKey {
    ItemKind kind;
    const char* label;
};
// The constructor passes the lengths of this table and the next as plain numbers, 4 and 3, so a
// new entry needs a change there as well.
constexpr DeskKey kDiscKeys[] = {{ItemKind::disc_menu, "Disc..."},
                                 {ItemKind::tray_open, "Open tray"},
                                 {ItemKind::tray_close, "Close tray"},
                                 {ItemKind::take_out, "Take out"}};
constexpr DeskKey kDeskKeys[] = {
    {ItemKind::speed, "10x"}, {ItemKind::keyboard, "Keys"}, {ItemKind::help, "Help"}};

Pixel pixel_of(art::Rgb c) {
    return make_pixel(c.r, c.g, c.b);
}
// Each cast keeps the low byte: 0xD06060 gives 208, 96 and 96.
art::Rgb rgb_of(uint32_t c) {
    return {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
}

// Lays `count` buttons out in rows of `columns` across `width` from (left, top); answers the bottom.
template <typename Add>
int grid(int left, int top, int width, int count, int columns, int height, Add add) {
    // The gaps come off first and the rest is divided evenly: a width of 100 in 4 columns gives 22
    // each. Pixels left over by the division stay empty at the right.
    const int w = (width - (columns - 1) * kColumnGap) / columns;
    for (int i = 0; i < count; ++i) {
        // Buttons fill a row before the next begins, so with 4 columns number 5 is the second
        // button of the second row.
        const int x = left + (i % columns) * (w + kColumnGap);
        const int y = top + (i / columns) * (height + kRowGap);
        add(i, Rect{x, y, x + w, y + height});
    }
    // Rounded up so a part-filled row counts: 49 buttons in 4 columns take 13 rows. The gap below
    // the last row is then taken off, which makes the answer the true bottom edge.
    const int rows = (count + columns - 1) / columns;
    return top + rows * (height + kRowGap) - kRowGap;
}

}  // namespace

// Each group starts from the bottom of the one before, so a longer table pushes everything below
// it down. The height goes only into the bounds; the buttons do not shrink to fit it.
RemotePanel::RemotePanel(int left, int height, char drive_letter)
    : bounds_{left, 0, left + kPanelWidth, height}, drive_(drive_letter) {
    const int inner_left = left + kMargin + 6;
    const int inner_width = kPanelWidth - 2 * (kMargin + 6);
    // Leaves a strip inside the body above the first row for the title that draw() writes.
    int top = kMargin + 24;
    int bottom = grid(inner_left, top, inner_width, static_cast<int>(std::size(kRemoteKeys)), kColumns,
                      kButtonHeight, [&](int i, Rect r) {
                          const RemoteKey& k = kRemoteKeys[i];
                          items_.push_back({r, k.label, ItemKind::remote, k.name, k.colour});
                      });
    // Set after the buttons because only then is the bottom known. With 13 rows from 32 down the
    // buttons end at 366 and the body at 376.
    remote_body_ = {left + kMargin, kMargin, left + kPanelWidth - kMargin, bottom + 10};

    // Ten pixels between the two bodies, then 22 for the drive's title: 408 after a remote that
    // ends at 376.
    top = remote_body_.bottom + 10 + 22;
    bottom = grid(inner_left, top, inner_width, static_cast<int>(std::size(kPanelKeys)), 6, 18,
                  [&](int i, Rect r) {
                      const RemoteKey& k = kPanelKeys[i];
                      items_.push_back({r, k.label, ItemKind::panel_key, k.name, k.colour});
                  });
    drive_body_ = {left + kMargin, remote_body_.bottom + 10, left + kPanelWidth - kMargin, bottom + 8};

    top = drive_body_.bottom + 8;
    // The name stays empty, as command() never reads it for these kinds.
    bottom = grid(left + kMargin, top, kPanelWidth - 2 * kMargin, 4, 4, 22, [&](int i, Rect r) {
        items_.push_back({r, kDiscKeys[i].label, kDiscKeys[i].kind, {}, kFace});
    });
    bottom = grid(left + kMargin, bottom + kRowGap, kPanelWidth - 2 * kMargin, 3, 3, 22, [&](int i, Rect r) {
        items_.push_back({r, kDeskKeys[i].label, kDeskKeys[i].kind, {}, kFace});
    });
    // The status lines hang below the last row, so they move with the layout too.
    status_top_ = bottom + 8;
}

// The right and bottom edges are outside, and a point in a gap or on a body gives null. The answer
// points into the panel's own list, so it must not be used after the panel is gone.
const PanelItem* RemotePanel::hit(Point p) const {
    for (const auto& item : items_)
        if (p.x >= item.rect.left && p.x < item.rect.right && p.y >= item.rect.top && p.y < item.rect.bottom)
            return &item;
    return nullptr;
}

// An empty name accepts the first item of the kind, which is enough for kinds that have a single
// button.
const PanelItem* RemotePanel::find(ItemKind kind, std::string_view name) const {
    for (const auto& item : items_)
        if (item.kind == kind && (name.empty() || item.name == name)) return &item;
    return nullptr;
}

// The text doubles as the key under which a press is held, so its form must match what the session
// is given, for example "panel E: Play".
std::optional<std::string> RemotePanel::command(const PanelItem& item) const {
    if (item.kind == ItemKind::remote) return "remote " + item.name;
    if (item.kind == ItemKind::panel_key) return std::string("panel ") + drive_ + ": " + item.name;
    return std::nullopt;
}

void RemotePanel::draw(Canvas& frame, TextPainter& text, const std::set<std::string>& pressed,
                       const PanelStatus& status) const {
    // The bodies and buttons as one art picture, then the labels over it.
    art::Image image(bounds_.width(), bounds_.height(), art::kFace);
    // The picture starts at the panel's left edge, so x is shifted; y is not, because the panel
    // begins at the top of the frame.
    auto local = [&](const Rect& r) {
        return Rect{r.left - bounds_.left, r.top, r.right - bounds_.left, r.bottom};
    };
    const Rect rb = local(remote_body_);
    art::fill_rect(image, rb.left, rb.top, rb.width(), rb.height(), art::Rgb{48, 48, 56});
    art::bevel(image, rb.left, rb.top, rb.width(), rb.height(), 2, true);
    // Lit while any command is pressed, whether it came from the remote or the front panel.
    art::lamp(image, rb.right - 16, rb.top + 12, 5, art::kLampRed, !pressed.empty());
    const Rect db = local(drive_body_);
    art::fill_rect(image, db.left, db.top, db.width(), db.height(), art::Rgb{80, 80, 84});
    art::bevel(image, db.left, db.top, db.width(), db.height(), 2, true);
    for (const auto& item : items_) {
        const auto cmd = command(item);
        // Only items with a command can look pressed; the disc and desk buttons are drawn raised
        // at all times.
        const bool down = cmd && pressed.count(*cmd) != 0;
        const Rect r = local(item.rect);
        const art::Rgb face = rgb_of(item.colour);
        // A pressed button gets a darker face and, below, a sunken bevel.
        art::fill_rect(image, r.left, r.top, r.width(), r.height(),
                       down ? art::mix(face, art::kBlack, 25) : face);
        art::bevel(image, r.left, r.top, r.width(), r.height(), 1, !down);
    }
    // Overwrites the panel's whole area of the frame, so the labels have to be drawn after it.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            frame.set_pixel(bounds_.left + x, y, pixel_of(image.at(x, y)));

    text.draw(frame, remote_body_.left + 10, remote_body_.top + 6, "Remote control", 0xF0F0F0, 11, true);
    text.draw(frame, drive_body_.left + 10, drive_body_.top + 5,
              std::string("Drive ") + drive_ + ": front panel", 0xF0F0F0, 11, true);
    for (const auto& item : items_) {
        // Marks a mode that is switched on, shown by a bold red label instead of a sunken button.
        const bool on = (item.kind == ItemKind::speed && status.fast) ||
                        (item.kind == ItemKind::keyboard && status.pc_keys);
        std::string label = item.label;
        // The table's label is replaced, so the button itself tells where the host keyboard goes.
        if (item.kind == ItemKind::keyboard) label = status.pc_keys ? "Keys: PC" : "Keys: remote";
        text.draw_centred(frame, item.rect, label, on ? 0xC00000 : 0x000000, 10, on);
    }
    int y = status_top_;
    // An empty drive or time line still takes its 16 pixels, so the speed line and the hint below
    // it do not jump when the status changes.
    for (const std::string& line :
         {status.drive, status.time, std::string(status.fast ? "speed 10x" : "speed 1x")}) {
        text.draw(frame, bounds_.left + kMargin, y, line, 0x000000, 11);
        y += TextPainter::line_height(11);
    }
    text.draw(frame, bounds_.left + kMargin, y, "F1 or ? shows the keys", 0x404040, 10);
}

}  // namespace orvix::desk
