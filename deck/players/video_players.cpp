/*
 * Plays films through MCI devices that bring their own video window. The free functions pick the
 * MPEG device from the system settings and place a window on the desktop; the shared base class
 * reads the window, format and length after an open. The AVI and MPEG players add their own
 * opening, placing and closing. Each keeps a flag, set by a successful play, that tells its close
 * whether there is a window place worth handing back.
 */
#include "deck/players/video_players.h"

#include <algorithm>
#include <cctype>

#include "deck/deck_ids.h"
#include "deck/deck_messages.h"
#include "deck/media_kind.h"
#include "deck/players/track_steps.h"
#include "platform/core/system.h"
#include "platform/media/video.h"
#include "platform/storage/ini_file.h"

namespace orvix::deck {

namespace {

constexpr const char* kSystemIni = "system.ini";
constexpr const char* kCdiTitle = "CD-I movie";

std::string lower(std::string text) {
    // The character goes through unsigned char because std::tolower is undefined for negative
    // values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::optional<std::string> mci_value(const char* key) {
    // A value no profile could hold tells a missing key from an empty one.
    constexpr const char* kMissing = "\n";
    std::string value = sys().ini().get_string("mci", key, kMissing, kSystemIni);
    if (value == kMissing) return std::nullopt;
    return value;
}

std::string file_name_of(const std::string& path) {
    // The colon counts as a separator too, so a bare drive such as E: gives an empty name.
    const size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// An entry for the kind's own key decides first: softpeg anywhere in its value, in any case, gives
// 1, and any other value, even an empty one, gives 2. Only without that entry does a Video CD look
// for ActiveMovie, where the key's presence is enough.
int choose_video_driver(int kind) {
    const auto named = mci_value(kind == kKindCdi ? "mpegvideocd" : "mpegvideo");
    if (named) return lower(*named).find("softpeg") != std::string::npos ? 1 : 2;
    if (kind == kKindVideoCd && mci_value("ActiveMovie")) return 3;
    return 0;
}

std::string mpeg_device_name(int kind, int video_driver) {
    // For CD-i only driver 1 uses the mpegvideocd name; 0 and 2 both end at CDIVideo. For other
    // kinds only driver 3 departs from mpegvideo.
    if (kind == kKindCdi) return video_driver == 1 ? "mpegvideocd" : "CDIVideo";
    return video_driver == 3 ? "ACTIVEMOVIE" : "mpegvideo";
}

// The rectangle is worked out and answered even without a window, so a caller can learn the zoomed
// place before a film is open.
Rect zoom_window(Hwnd window, int level) {
    Windows& w = sys().windows();
    const Rect desktop = w.get_desktop_rect();
    const Rect r = zoom_rectangle(level, desktop.right - desktop.left, desktop.bottom - desktop.top);
    // Done before the placement so that the window is back in its normal state when it receives
    // its new normal position.
    if (window && (w.is_iconic(window) || w.is_zoomed(window))) w.show_window(window, SW_RESTORE);
    if (window) {
        WindowPlacement p;
        p.show_cmd = SW_SHOWNORMAL;
        p.normal_position = r;
        w.set_window_placement(window, p);
    }
    return r;
}

std::optional<uint32_t> FilmPlayer::mode() {
    uint32_t mode = 0;
    if (device_.status(MCI_STATUS_MODE, &mode) != 0) return std::nullopt;
    return mode;
}

std::optional<uint32_t> FilmPlayer::position_ms() {
    uint32_t p = 0;
    if (device_.status(MCI_STATUS_POSITION, &p) != 0) return std::nullopt;
    return p;
}

Rect FilmPlayer::window_rect() const {
    return window_ ? sys().windows().get_window_rect(window_) : Rect{};
}

// Both players call this once the device is open. The flag decides whether the window query and
// the format command wait; the length query waits in either case.
MciError FilmPlayer::after_open(bool wait_for_window, int* entry_length) {
    uint32_t window = 0;
    // If the query fails the window stays 0, and placing and the window rectangle then do nothing
    // or answer an empty rectangle.
    if (device_.status(MCI_DGV_STATUS_HWND, &window, 0, wait_for_window) == 0) window_ = window;
    const MciError set = device_.set_time_format(MCI_FORMAT_MILLISECONDS, wait_for_window);
    uint32_t length = 0;
    // Has to follow the format command, because the length is reported in the current time format.
    // A failed query gives 0, which makes every forward step refuse.
    length_ms_ = device_.status(MCI_STATUS_LENGTH, &length) == 0 ? length : 0;
    if (entry_length) *entry_length = static_cast<int>(length_ms_ / 1000);
    return set;
}

void FilmPlayer::place(const Rect& rect) {
    if (!window_) return;
    // The place only: whether the window shows is the play's business.
    WindowPlacement p;
    p.show_cmd = SW_SHOWNORMAL;
    p.normal_position = rect;
    sys().windows().set_window_placement(window_, p);
}

MciError AviPlayer::open(const std::string& path, int* entry_length) {
    // The type name is given, so the numeric type 0 is not used.
    if (device_.open(0, "avivideo", path, false) != 0) {
        warning_beep();
        show_deck_message(kStrNoAviPlayer, kWarning);
        return 1;
    }
    return after_open(false, entry_length);
}

MciError AviPlayer::close(Rect* video_rect) {
    // The place has to be read before the device closes, since the video window goes away with it.
    // The normal position is the restored place even if the window is minimised at that moment.
    if (placed_) {
        WindowPlacement p;
        if (video_rect && sys().windows().get_window_placement(window_, &p)) *video_rect = p.normal_position;
        placed_ = false;
    }
    window_ = 0;
    return device_.close();
}

MciError AviPlayer::play(Hwnd notify, const Rect& rect, bool keep) {
    // Only the first play after an open moves the window. Later plays find placed_ set and leave
    // the window where the user has put it.
    if (!keep && !placed_) {
        // The device takes a rectangle as its corner and size.
        MciDgvRectParms put;
        put.rc = Rect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
        device_.send(MCI_PUT, MCI_DGV_RECT | MCI_DGV_PUT_WINDOW, &put);
        place(rect);
    }
    const MciError error = device_.play(notify, nullptr, nullptr);
    // Set only once a play has started, so a failed first play is placed again on the next try and
    // a close in between leaves the caller's rectangle alone.
    if (error == 0) placed_ = true;
    return error;
}

MciError AviPlayer::seek_forward(uint32_t& position, bool add) {
    const auto target = file_step_forward(position, add, length_ms_);
    if (!target) return 0;
    // Unlike the sound players, the position moves before the seek; either way it holds the target
    // even if the seek fails.
    position = *target;
    return seek_to(*target);
}

MciError AviPlayer::seek_backward(uint32_t& position) {
    const auto target = file_step_backward(position);
    if (!target) return 0;
    position = *target;
    return seek_to(*target);
}

MciError MpegPlayer::open(const std::string& element, int kind, int video_driver, int* entry_length) {
    const std::string type = mpeg_device_name(kind, video_driver);
    const MciError error = device_.open(0, type, element, true);
    if (error != 0) {
        warning_beep();
        show_deck_message(kStrNoVideoPlayer, kWarning);
        return error;
    }
    // Only this pairing of driver 1 and CD-i needs the explicit load below, and it also switches
    // move_to to seeking by playing.
    play_to_seek_ = video_driver == 1 && kind == kKindCdi;
    if (play_to_seek_) {
        MciLoadParms load;
        load.lpfilename = element.c_str();
        device_.send(MCI_LOAD, MCI_LOAD_FILE | MCI_WAIT, &load);
    }
    const MciError set = after_open(true, entry_length);
    MciDgvWindowParms text;
    // The name needs a variable of its own, because the parameter block holds only a pointer into
    // it.
    const std::string name = file_name_of(element);
    text.lpstrText = name.c_str();
    device_.send(MCI_WINDOW, MCI_DGV_WINDOW_TEXT, &text);
    // Comes after the device's own window text, so for kinds other than a Video CD this title
    // replaces the file name.
    if (kind != kKindVideoCd && window_) sys().windows().set_window_text(window_, kCdiTitle);
    return set;
}

MciError MpegPlayer::close(Rect* video_rect) {
    if (shown_) {
        // Taken while the window handle is still set; the two lines that follow give up both the
        // flag and the handle.
        if (video_rect && window_) *video_rect = window_rect();
        shown_ = false;
    }
    window_ = 0;
    return device_.close(true);
}

MciError MpegPlayer::play(Hwnd notify, const Rect& rect, bool keep) {
    // Unlike the AVI player, each play without keep puts the window back at the rectangle, even if
    // an earlier play has already shown it.
    if (!keep) place(rect);
    if (device_.play(notify, nullptr, nullptr) != 0) return 1;
    shown_ = true;
    return 0;
}

// Brings the device to a position in one of two ways: an ordinary seek, or, when play_to_seek_ is
// set, a play from the target that is stopped at once.
MciError MpegPlayer::move_to(uint32_t target) {
    if (!play_to_seek_) return seek_to(target);
    // No window is given for notification, so this short play does not report an end. The answer
    // is the play's error; the result of the stop is dropped.
    const MciError error = device_.play(0, &target, nullptr);
    device_.stop(false);
    return error;
}

MciError MpegPlayer::seek_forward(uint32_t& position, bool add) {
    const auto target = file_step_forward(position, add, length_ms_);
    if (!target) return 0;
    position = *target;
    return move_to(*target);
}

MciError MpegPlayer::seek_backward(uint32_t& position) {
    const auto target = file_step_backward(position);
    // Less than ten seconds into the film there is no target: nothing is sent and the position
    // stays as it was.
    if (!target) return 0;
    position = *target;
    return move_to(*target);
}

}  // namespace orvix::deck
