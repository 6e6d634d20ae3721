/*
 * Opens film files as MCI devices, each with its own window that paints the film's current frame.
 * VideoDevices joins the two sides: it makes the device and its window together, and its map leads
 * a window's messages back to the device. State changes keep the shared VideoWindows set in step,
 * and refresh() repaints the playing windows from that set. Closing a device takes its window out
 * of both before destroying it. The sound of a play is decoded only when there is a recorder to
 * take it.
 */
#include "platform/media/video.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string_view>

#include "platform/core/machine.h"
#include "platform/core/metrics.h"
#include "platform/core/text.h"
#include "platform/gdi/gdi.h"
#include "platform/media/file_device.h"
#include "platform/media/media_probe.h"

namespace orvix {

namespace {

// The device types and the containers each one plays.
struct VideoType {
    uint32_t type_id;
    const char* name;
    bool avi;
    bool mpeg;
    bool by_drive;  // the element is a drive: the disc's film
    bool loads;     // MCI_LOAD replaces the file
};
constexpr std::array kVideoTypes{
    VideoType{MCI_DEVTYPE_DIGITAL_VIDEO, "avivideo", true, false, false, false},
    VideoType{0, "mpegvideo", false, true, false, false},
    VideoType{0, "mpegvideocd", false, true, true, true},
    VideoType{0, "ACTIVEMOVIE", true, true, false, false},
    VideoType{0, "CDIVideo", false, true, true, false},
};

// Where a CD-i disc keeps its film, for the device opened by the disc's drive.
constexpr std::string_view kCdiFilm = "\\CDI\\MOVIE.MPG";

// Only a bare drive such as "D:" counts; "D:\" is three characters long and is taken as a path.
bool is_drive(const std::string& element) {
    return element.size() == 2 && element[1] == ':';
}

// The colon counts as a separator too, so "D:A.MPG" gives "A.MPG" just as "D:\FILMS\A.MPG" does. A
// path with no separator is returned whole.
std::string file_name(const std::string& path) {
    const size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

class VideoDevice;

// The devices by their windows, so that a window's paint finds its film.
class VideoDevices {
  public:
    VideoDevices(MciSystem& mci, SoundSystem& sound, std::shared_ptr<VideoWindows> windows)
        : mci_(mci), sound_(sound), windows_(std::move(windows)) {
        // Until this is set, VideoWindows::refresh() returns without doing anything.
        windows_->machine_ = &mci.machine();
    }
    std::unique_ptr<MciDevice> open(const VideoType& type, const MciOpenRequest& r, MciError* error);
    Lresult window_proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp);
    // The map holds plain pointers, so an entry must go before its device does. After this,
    // messages for the window find no device and a paint falls to the default handling.
    void forget(Hwnd hwnd) {
        devices_.erase(hwnd);
        windows_->playing_.erase(hwnd);
    }
    void set_playing(Hwnd hwnd, bool playing) {
        if (playing)
            windows_->playing_.insert(hwnd);
        else
            windows_->playing_.erase(hwnd);
    }
    MciSystem& mci() { return mci_; }
    SoundSystem& sound() { return sound_; }

  private:
    MciSystem& mci_;
    SoundSystem& sound_;
    std::shared_ptr<VideoWindows> windows_;
    std::map<Hwnd, VideoDevice*> devices_;
};

// One open film: the shared file device runs the play in milliseconds, and this class adds the
// window, the picture and the recorded sound. The device owns its window from construction until
// close().
class VideoDevice final : public FileMediaDevice {
  public:
    VideoDevice(VideoDevices& owner, const VideoType& type, MciDeviceId id, std::string path,
                std::vector<uint8_t> bytes, std::unique_ptr<VideoDecoder> decoder, const MediaProbe& probe,
                Hwnd window)
        : FileMediaDevice(owner.mci(), id, probe.length_ms),
          owner_(owner),
          type_(type),
          path_(std::move(path)),
          decoder_(std::move(decoder)),
          window_(window),
          bytes_(std::move(bytes)),
          has_sound_(probe.audio) {}

    Hwnd window() const { return window_; }

    // The window leaves the owner's map before it is destroyed, so that a message arriving during
    // the destruction cannot reach this device.
    void close() override {
        FileMediaDevice::close();
        owner_.forget(window_);
        owner_.mci().machine().windows().destroy_window(window_);
    }

    // The picture of the moment, stretched over the client area; black where there is none.
    void paint(Hwnd hwnd) {
        Machine& machine = owner_.mci().machine();
        Windows& m = machine.windows();
        PaintStruct ps;
        // Painting is begun and ended on every path, even with nothing to draw, because a window
        // whose paint is never begun stays invalid and keeps asking for WM_PAINT.
        const Hdc dc = m.begin_paint(hwnd, &ps);
        if (!machine.devices().gdi) {  // a PC without a display draws nothing
            m.end_paint(hwnd, ps);
            return;
        }
        Gdi& gdi = *machine.devices().gdi;
        const Rect client = m.get_client_rect(hwnd);
        const VideoFrame* frame = decoder_ ? decoder_->frame_at(position()) : nullptr;
        if (!frame) {
            const Hbrush black = static_cast<Hbrush>(gdi.get_stock_object(BLACK_BRUSH));
            gdi.fill_rect(dc, client, black);
        } else {
            // A top-down 24-bit DIB: blue, green, red, rows padded to four bytes.
            const size_t stride = (frame->width * 3 + 3) & ~size_t{3};
            // The stride rounds the row up to four bytes: a frame 5 pixels wide has 15 bytes of
            // colour, and (15 + 3) with the low two bits cleared gives 16. The buffer is a member,
            // so its storage can be used again by the next paint, and the zero fill clears the
            // padding.
            bits_.assign(stride * frame->height, 0);
            for (size_t y = 0; y < frame->height; ++y)
                for (size_t x = 0; x < frame->width; ++x) {
                    const uint8_t* in = &frame->rgb[(y * frame->width + x) * 3];
                    uint8_t* out = &bits_[y * stride + x * 3];
                    // The decoder's frame is red, green, blue, so the outer two bytes change
                    // places.
                    out[0] = in[2];
                    out[1] = in[1];
                    out[2] = in[0];
                }
            BITMAPINFO info{};
            info.bmiHeader.biWidth = static_cast<int32_t>(frame->width);
            // A negative height tells GDI that the first row in memory is the top one; a positive
            // height would show the picture upside down.
            info.bmiHeader.biHeight = -static_cast<int32_t>(frame->height);
            info.bmiHeader.biBitCount = 24;
            gdi.stretch_di_bits(dc, 0, 0, client.width(), client.height(), 0, 0,
                                static_cast<int>(frame->width), static_cast<int>(frame->height), bits_.data(),
                                &info, DIB_RGB_COLORS, SRCCOPY);
        }
        m.end_paint(hwnd, ps);
    }

  private:
    void on_play(uint32_t from, uint32_t to) override {
        // A play shows the window, as the platform's players do.
        Windows& m = owner_.mci().machine().windows();
        // A window that is already visible is left alone, so that a new play does not restore one
        // the user has minimized or maximized.
        if (!m.is_window_visible(window_)) m.show_window(window_, SW_SHOWNORMAL);
        // With a recording, the film's sound of the play goes into it; a stop or pause cuts it short.
        SoundRecorder* recorder = owner_.sound().recorder();
        // Decoding is skipped for a film without sound, and whenever nothing is recorded.
        if (!recorder || !has_sound_) return;
        auto pcm = decode_audio(bytes_, from, to, SoundRecorder::kRate);
        // The returned index is kept so that on_state_changed() can cut this segment later. When
        // no samples come out, no segment is added.
        if (!pcm.empty()) sounding_ = recorder->add_pcm(owner_.mci().machine().clock().now(), std::move(pcm));
    }
    // The playing set is updated first, so that refresh() agrees with the new state. The repaint
    // is asked for at every change, since nothing else here redraws the window when a play pauses
    // or ends, and the background is not erased because the picture covers it.
    void on_state_changed() override {
        owner_.set_playing(window_, playing());
        owner_.mci().machine().windows().invalidate_rect(window_, nullptr, false);
        if (playing() || !sounding_) return;
        if (SoundRecorder* recorder = owner_.sound().recorder())
            recorder->cut(*sounding_, owner_.mci().machine().clock().now());
        // The segment is cut once; further changes while stopped must not touch it.
        sounding_.reset();
    }

    // Handles the commands that concern the window, plus MCI_LOAD. A null parameter block is
    // refused before it is read, and a command not listed here is reported as unrecognized.
    MciError own_command(uint32_t command, uint32_t flags, void* params) override {
        Windows& m = owner_.mci().machine().windows();
        switch (command) {
            case MCI_WINDOW: {
                auto* p = static_cast<MciDgvWindowParms*>(params);
                if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
                // A null text clears the title instead of being passed on. Text and state are
                // tested separately, so one command can change both.
                if (flags & MCI_DGV_WINDOW_TEXT) m.set_window_text(window_, p->lpstrText ? p->lpstrText : "");
                if (flags & MCI_DGV_WINDOW_STATE) m.show_window(window_, static_cast<int>(p->nCmdShow));
                return 0;
            }
            case MCI_PUT: {
                auto* p = static_cast<MciDgvRectParms*>(params);
                if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
                // The rectangle's right and bottom fields carry the width and height here, which
                // is the form move_window takes. Without both flags the command succeeds and moves
                // nothing.
                if ((flags & MCI_DGV_PUT_WINDOW) && (flags & MCI_DGV_RECT))
                    m.move_window(window_, p->rc.left, p->rc.top, p->rc.right, p->rc.bottom, true);
                return 0;
            }
            case MCI_WHERE: {
                auto* p = static_cast<MciDgvRectParms*>(params);
                if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
                const Rect r = m.get_window_rect(window_);
                // Turned into the same left, top, width and height form: a window from (40, 40) to
                // (368, 307) is reported as 40, 40, 328, 267.
                p->rc = Rect{r.left, r.top, r.width(), r.height()};
                return 0;
            }
            case MCI_REALIZE:
                return 0;
            case MCI_LOAD:
                return type_.loads ? load(flags, static_cast<MciLoadParms*>(params))
                                   : MCIERR_UNRECOGNIZED_COMMAND;
            default:
                return MCIERR_UNRECOGNIZED_COMMAND;
        }
    }

    MciError own_status(MciStatusParms& p, uint32_t) override {
        if (p.dwItem != MCI_DGV_STATUS_HWND) return MCIERR_UNSUPPORTED_FUNCTION;
        p.dwReturn = window_;
        return 0;
    }

    // The same file loaded again is what the devices of this kind expect before playing.
    MciError load(uint32_t flags, MciLoadParms* p) {
        if (!(flags & MCI_LOAD_FILE) || !p || !p->lpfilename) return MCIERR_MISSING_PARAMETER;
        // A CD-i film is loaded by its drive as it was opened.
        const std::string asked = p->lpfilename;
        // A drive is expanded just as VideoDevices::open() expands it, so "E:" becomes
        // "E:\CDI\MOVIE.MPG" and matches the path_ stored on opening. The two places must stay
        // alike, or a film opened by its drive could not be loaded by it.
        const std::string file = is_drive(asked) ? asked + std::string(kCdiFilm) : asked;
        // Nothing is read or replaced here: the open file is accepted and a different one is
        // refused.
        if (!iequals(file, path_)) return MCIERR_UNSUPPORTED_FUNCTION;
        return 0;
    }

    VideoDevices& owner_;
    // Refers to an entry of kVideoTypes, which has static storage and so outlives the device.
    const VideoType& type_;
    std::string path_;
    std::unique_ptr<VideoDecoder> decoder_;
    Hwnd window_;
    std::vector<uint8_t> bits_;
    std::vector<uint8_t> bytes_;  // the file, for its sound when the run is recorded
    bool has_sound_ = false;
    std::optional<size_t> sounding_;
};

// Makes the device in steps that can each fail: read the file, probe it, open a decoder, create
// the window. The window comes after the checks on the file, so that a refused file leaves no
// window behind.
std::unique_ptr<MciDevice> VideoDevices::open(const VideoType& type, const MciOpenRequest& r,
                                              MciError* error) {
    // A CD-i disc is opened by its drive: the film on it plays.
    const std::string path =
        type.by_drive && is_drive(r.element) ? r.element + std::string(kCdiFilm) : r.element;
    auto bytes = read_element(path, sound_.reader(), error);
    if (!bytes) return nullptr;
    const auto probe = probe_media(*bytes);
    // The container must suit the device type as well as hold video: an AVI file opened as
    // "mpegvideo" is refused, while "ACTIVEMOVIE" takes either kind.
    const bool playable = probe && probe->video &&
                          ((type.avi && probe->container == "avi") ||
                           (type.mpeg && (probe->container == "mpeg" || probe->container == "mpegvideo")));
    // The decoder is tried only on a playable file; otherwise an empty error stands in its place,
    // and both cases end as an invalid file below.
    auto decoder = playable ? VideoDecoder::open(*bytes) : unexpected(std::string());
    if (!playable || !decoder) {
        *error = MCIERR_INVALID_FILE;
        return nullptr;
    }
    // The window belongs to the thread that opened the device, as the platform's players make it.
    Windows& w = sys().windows();
    CreateWindowArgs a;
    a.class_name = kVideoWindowClass;
    a.title = file_name(path);
    a.style = WS_OVERLAPPEDWINDOW;
    const NonClientInsets in = nonclient_insets(a.style, 0, false);
    a.x = 40;
    a.y = 40;
    // The frame's insets are added so that the client area has the film's own size. With insets
    // of, say, 4 on the left and 4 on the right, a film 320 wide gets a window 328 wide.
    a.width = static_cast<int>(probe->width) + in.left + in.right;
    a.height = static_cast<int>(probe->height) + in.top + in.bottom;
    const Hwnd window = w.create_window(a);
    if (!window) {
        *error = MCIERR_HARDWARE;
        return nullptr;
    }
    auto device = std::make_unique<VideoDevice>(*this, type, r.id, path, std::move(*bytes),
                                                std::move(*decoder), *probe, window);
    // The map only points at the device; the caller owns it. Messages that arrive while
    // create_window() runs come before this entry and find no device.
    devices_[window] = device.get();
    return device;
}

Lresult VideoDevices::window_proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) {
    Windows& w = sys().windows();
    auto it = devices_.find(hwnd);
    switch (msg) {
        case WM_PAINT:
            if (it != devices_.end()) {
                it->second->paint(hwnd);
                return 0;
            }
            break;
        case WM_ERASEBKGND:
            // A nonzero result tells the platform that the background is done, which avoids a
            // flash of background colour before each picture.
            return 1;  // the picture covers it all
        case WM_CLOSE:
            w.show_window(hwnd, SW_HIDE);  // the device owns the window; closing it only hides it
            return 0;
        default:
            break;
    }
    return w.def_window_proc(hwnd, msg, wp, lp);
}

// Hidden windows are passed over, and the painting itself is left to each window's WM_PAINT.
void VideoWindows::refresh() {
    if (!machine_) return;
    Windows& w = machine_->windows();
    for (Hwnd h : playing_)
        if (w.is_window_visible(h)) w.invalidate_rect(h, nullptr, false);
}

// The window class and the openers share one VideoDevices, which keeps it alive for as long as any
// of them is registered. The returned VideoWindows is the same object the devices update.
std::shared_ptr<VideoWindows> install_video(MciSystem& mci, SoundSystem& sound) {
    auto windows = std::make_shared<VideoWindows>();
    auto devices = std::make_shared<VideoDevices>(mci, sound, windows);
    mci.machine().register_system_class(
        WindowClass{kVideoWindowClass, [devices](Hwnd h, uint32_t msg, Wparam wp, Lparam lp) {
                        return devices->window_proc(h, msg, wp, lp);
                    }});
    // Capturing the type by reference is sound because it names an element of the static table,
    // not a copy that ends with the loop.
    for (const VideoType& type : kVideoTypes)
        mci.add_device_type(type.type_id, {type.name},
                            [devices, &type](const MciOpenRequest& r, MciError* error) {
                                return devices->open(type, r, error);
                            });
    mci.machine().keep(devices);
    return windows;
}

}  // namespace orvix
