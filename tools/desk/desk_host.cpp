/*
 * The host window's main loop turns SDL events, or a script's commands, into scenario lines for
 * the session, lets virtual time pass, and then shows the result. `open` has to succeed before
 * `run`, which relies on the frame, renderer and texture it makes. Each pass handles input,
 * advances time, drains the transcript, queues sound and draws, in that order. Clicks and typed
 * keys go through `act`, while remote and panel buttons go through the session's hold and release.
 * `state_` links the two sides: input handlers change it and the frame is composed from it.
 */
#include "tools/desk/desk_host.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "platform/core/machine.h"
#include "platform/desktop/desktop.h"
#include "platform/drive/remote.h"
#include "platform/gdi/png.h"
#include "platform/media/wave.h"
#include "platform/shell/emulated_shell.h"
#include "platform/storage/registry.h"
#include "tools/desk/desk_keys.h"
#include "tools/desk/desk_pointer.h"
#include "tools/desk/desk_voices.h"
#include "tools/orvix/pc.h"

namespace orvix::desk {

namespace {

constexpr int kDragSlop = 3;            // a press that moves less than this is a click
constexpr uint64_t kHoverRestMs = 150;  // the pointer rests this long before the PC hears of it
constexpr int kFast = 10;

// Left and top edges belong to the rectangle, right and bottom do not, so rectangles that share an
// edge never both claim a point.
bool inside(const Rect& r, Point p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The drive whose panel the desk shows: the one with the IR receiver, else the first.
char panel_drive(Pc& pc) {
    if (const drive::CdDrive* d = drive::remote_drive(pc.bay().drives())) return d->letter();
    // With no drive at all the frame still gets a letter, since its constructor needs one.
    return pc.bay().drives().size() ? pc.bay().drives()[0].letter() : 'E';
}

}  // namespace

DeskHost::DeskHost(DeskSession& session, HostOptions options)
    : session_(session), options_(std::move(options)) {}

// Each handle is tested because `open` may have stopped halfway. The texture goes before the
// renderer that owns it, and the renderer before its window.
DeskHost::~DeskHost() {
    if (audio_) SDL_CloseAudioDevice(audio_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

// Returns at the first failure and leaves what was already made to the destructor. The script is
// read first, so an unreadable one is reported before a window appears.
std::optional<std::string> DeskHost::open() {
    if (!options_.host_script.empty()) {
        std::ifstream in(options_.host_script);
        if (!in) return "cannot read the host script " + options_.host_script;
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#') script_.push_back(line);
    }
    Machine* m = session_.machine();
    Pc* pc = session_.pc();
    if (!m || !pc) return "the PC is not running";
    const Rect screen = m->windows().get_desktop_rect();
    frame_ = std::make_unique<DeskFrame>(screen.width(), screen.height(), panel_drive(*pc));
    state_.help_lines = key_help_lines();

    // On a smaller screen the window starts scaled down to fit (the picture keeps its proportions).
    int width = frame_->width(), height = frame_->height();
    // The 1.0 keeps the window from being enlarged, and one factor serves both sides. A 1600x1000
    // picture on a usable 1000x1000 area gets min(1, 0.59375, 0.95), so the window is 950x593. If
    // the bounds cannot be had, the full size stays.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const double scale = std::min({1.0, usable.w * 0.95 / width, usable.h * 0.95 / height});
        width = static_cast<int>(width * scale);
        height = static_cast<int>(height * scale);
    }
    window_ = SDL_CreateWindow("Orvix desk", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) return std::string("cannot open a window: ") + SDL_GetError();
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) return std::string("cannot draw in the window: ") + SDL_GetError();
    // The frame keeps its size; a window of another size shows it scaled, and pointer positions come back
    // in the frame's coordinates.
    SDL_RenderSetLogicalSize(renderer_, frame_->width(), frame_->height());
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 frame_->width(), frame_->height());
    if (!texture_) return std::string("cannot make the window's picture: ") + SDL_GetError();

    // Sound: whatever the PC plays is mixed at its virtual time and queued for the host as time passes.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        // No callback is set, so samples are pushed with `SDL_QueueAudio`. The last argument of 0
        // allows no format changes: SDL converts for the device, and the queue takes mono 16-bit
        // samples at `kRate` whatever the hardware uses.
        SDL_AudioSpec want{}, have{};
        want.freq = SoundRecorder::kRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 1024;
        audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        // A device that does not open is no error: `audio_` stays 0 and `play_sound` returns at
        // once.
        if (audio_) {
            recorder_ = std::make_shared<SoundRecorder>();
            pc->media().sound->record_into(recorder_);
            hear_spoken_prompts(*pc, options_.spoken_folder);
            // Queueing starts at the current virtual time, so what came before the window opened
            // is not played. At 2000 ms the first sample is number 2 * `kRate`.
            audio_until_ = static_cast<size_t>(session_.now() * SoundRecorder::kRate / 1000);
            // SDL opens devices paused; without this call the queue would fill and nothing would
            // be heard.
            SDL_PauseAudioDevice(audio_, 0);
        }
    }
    return std::nullopt;
}

// Runs one scenario line. An empty optional does nothing, so results of the line builders can be
// passed straight in. A failure becomes the notice and does not stop the desk.
void DeskHost::act(const std::optional<std::string>& line) {
    if (!line) return;
    Pc* pc = session_.pc();
    // The serial tells whether this line dismissed a menu; comparing items would miss the same
    // menu dismissed twice. The PC is fetched again after the line, so no pointer is kept across
    // it.
    const uint64_t menus_before = pc ? pc->shell().last_dismissed_menu().serial : 0;
    if (auto failed = session_.act(*line)) state_.notice = *line + ": " + *failed;
    // A menu the person's own action opened had no choice waiting and closed at once: offer its items, and
    // a pick does the action again with the choice queued (both lines are saved, so a replay does the same).
    pc = session_.pc();
    if (!pc || pc->shell().last_dismissed_menu().serial == menus_before) return;
    const auto& menu = pc->shell().last_dismissed_menu();
    state_.offer.clear();
    offer_ids_.clear();
    // Texts and ids are filled in step, so the index `offer_hit` returns for a text also finds its
    // command id.
    for (const auto& [text, id] : menu.items) {
        state_.offer.push_back(text);
        offer_ids_.push_back(id);
    }
    offer_opener_ = *line;
    state_.offer_at = last_pointer_;
}

// Returns true whenever an offer was showing, hit or missed, so the press that closes an offer
// does nothing else.
bool DeskHost::take_offer(Point p) {
    if (state_.offer.empty()) return false;
    // The hit test needs the items, so it comes before the clear. The opener is copied because an
    // `act` below may overwrite `offer_opener_`.
    const auto picked = frame_->offer_hit(state_, p);
    const std::string opener = offer_opener_;
    state_.offer.clear();
    if (picked) {
        // The choice must be queued before the menu is opened again, or the menu would again find
        // none waiting. With ids {40, 57} and the second item picked, the line is "choose #57".
        // `offer_ids_` is still filled here, as only the texts were cleared.
        act("choose #" + std::to_string(offer_ids_[*picked]));
        act(opener);
        state_.offer.clear();  // the choice was waiting: nothing more to offer
    }
    return true;
}

// Tries the targets from the top layer down: offered menu, disc drop-down, panel, tray icon, then
// the desktop. The first that takes the press ends the search.
void DeskHost::mouse_down(Point p, int button, int clicks) {
    last_pointer_ = p;
    const char letter = frame_->panel().drive_letter();
    const std::string drive = std::string(1, letter) + ":";
    if (take_offer(p)) return;
    if (state_.disc_menu) {
        // Any press closes the drop-down. One that misses its entries goes on to whatever lies
        // beneath.
        state_.disc_menu = false;
        if (auto disc = frame_->disc_menu_hit(p)) {
            act("disc " + drive + " " + *disc);
            return;
        }
    }
    if (const PanelItem* item = frame_->panel().hit(p)) {
        if (button != SDL_BUTTON_LEFT) return;
        // Items with a command are held until the button comes up, so the length of the press
        // reaches the PC. The others act once, on the press.
        if (auto command = frame_->panel().command(*item)) {
            if (auto failed = session_.hold(*command)) state_.notice = *command + ": " + *failed;
            mouse_hold_ = *command;
            return;
        }
        switch (item->kind) {
            case ItemKind::disc_menu:
                state_.disc_menu = true;
                break;
            case ItemKind::tray_open:
                act("tray " + drive + " open");
                break;
            case ItemKind::tray_close:
                act("tray " + drive + " close");
                break;
            case ItemKind::take_out:
                act("remove " + drive);
                break;
            case ItemKind::speed:
                // Speed, keyboard and help only change the desk's own state; no scenario line is
                // made.
                state_.status.fast = !state_.status.fast;
                break;
            case ItemKind::keyboard:
                state_.status.pc_keys = !state_.status.pc_keys;
                break;
            case ItemKind::help:
                state_.help = !state_.help;
                break;
            default:
                break;
        }
        return;
    }
    if (!inside(frame_->desktop_rect(), p)) return;
    Machine& m = *session_.machine();
    // The right button wins over the click count, so two quick right presses are two right clicks.
    const Press press = button == SDL_BUTTON_RIGHT ? Press::right
                        : clicks >= 2              ? Press::double_click
                                                   : Press::single;
    // A tray icon acts on the press itself and leaves `press_at_` unset, so its release adds no
    // click.
    if (auto icon = tray_icon_line(*session_.pc(), p, press)) {
        act(icon);
        return;
    }
    if (button == SDL_BUTTON_RIGHT) {
        act(click_line(m, p, Press::right));
    } else if (button == SDL_BUTTON_LEFT) {
        // The second press of a double click is the double click itself; the first was a click already.
        if (clicks >= 2) {
            act(click_line(m, p, Press::double_click));
            press_at_.reset();
        } else {
            // A single press sends nothing yet: `mouse_up` decides between click and drag.
            press_at_ = p;
        }
    }
}

void DeskHost::mouse_up(Point p, int button, int) {
    if (button != SDL_BUTTON_LEFT) return;
    // A held panel button is released wherever the pointer is by now, so sliding off it cannot
    // leave it down.
    if (!mouse_hold_.empty()) {
        session_.release(mouse_hold_);
        mouse_hold_.clear();
        return;
    }
    if (!press_at_) return;
    const Point from = *press_at_;
    press_at_.reset();
    Machine& m = *session_.machine();
    // Pressed at (100,100), a release at (102,98) is a click, sent at the press point; a release
    // at (103,100) is a drag, since one axis reaching the limit is enough.
    if (std::abs(p.x - from.x) < kDragSlop && std::abs(p.y - from.y) < kDragSlop)
        act(click_line(m, from, Press::single));
    else
        act(drag_line(m, from, p));
}

// The desk's own keys are taken first, then the key goes to the PC or to the remote, depending on
// `pc_keys`.
void DeskHost::key_down(int sym, int mods, bool repeat) {
    if (sym == SDLK_F1 || sym == SDLK_QUESTION || (sym == SDLK_SLASH && (mods & KMOD_SHIFT))) {
        if (!repeat) state_.help = !state_.help;
        return;
    }
    if (sym == SDLK_F2 || sym == SDLK_F9) {
        if (!repeat) (sym == SDLK_F2 ? state_.status.pc_keys : state_.status.fast) ^= true;
        return;
    }
    // Escape closes what is open before it means anything else. With nothing open it goes on, as
    // the PC's Escape key or the remote's Cancel.
    if (sym == SDLK_ESCAPE && (state_.help || state_.disc_menu || !state_.offer.empty())) {
        state_.help = state_.disc_menu = false;
        state_.offer.clear();
        return;
    }
    if (repeat) return;  // a held remote button stays held; typed keys come one a press
    if (state_.status.pc_keys) {
        if (auto vk = virtual_key_for_key(sym)) act(key_line(*session_.machine(), *vk));
        return;
    }
    const std::string button = remote_button_for_key(sym);
    if (button.empty()) return;
    const std::string command = "remote " + button;
    if (auto failed = session_.hold(command)) state_.notice = command + ": " + *failed;
    // Several keys may be down at once, so this is a list. Enter and keypad Enter held together
    // leave two entries, and each key's release removes one.
    key_holds_.push_back(command);
}

// Looks at the held buttons and not at the keyboard mode, so a remote key pressed before F2
// switched to typing is still released. Keys typed into the PC are not in the list and are
// ignored.
void DeskHost::key_up(int sym) {
    const std::string button = remote_button_for_key(sym);
    auto it = std::find(key_holds_.begin(), key_holds_.end(), "remote " + button);
    if (button.empty() || it == key_holds_.end()) return;
    session_.release(*it);
    key_holds_.erase(it);
}

void DeskHost::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            mouse_down({e.button.x, e.button.y}, e.button.button, e.button.clicks);
            break;
        case SDL_MOUSEBUTTONUP:
            mouse_up({e.button.x, e.button.y}, e.button.button, e.button.clicks);
            break;
        case SDL_MOUSEMOTION:
            // Each movement restarts the rest period and permits one new hover line once the
            // pointer stops.
            last_pointer_ = {e.motion.x, e.motion.y};
            pointer_still_since_ = SDL_GetTicks64();
            hovered_ = false;
            break;
        case SDL_KEYDOWN:
            key_down(e.key.keysym.sym, e.key.keysym.mod, e.key.repeat != 0);
            break;
        case SDL_KEYUP:
            key_up(e.key.keysym.sym);
            break;
        case SDL_DROPFILE: {
            const std::string path = e.drop.file;
            // SDL hands over ownership of the dropped path, so it is copied and then freed.
            SDL_free(e.drop.file);
            std::error_code ec;
            if (std::filesystem::is_directory(path, ec))
                act("disc " + std::string(1, frame_->panel().drive_letter()) + ": " + scenario_word(path));
            else
                state_.notice = "only a disc-image folder can be dropped: " + path;
            break;
        }
        default:
            break;
    }
}

void DeskHost::collect() {
    // The line is printed before it is moved into the pane, which leaves it unspecified.
    for (auto& line : session_.take_transcript()) {
        if (options_.transcript_stdout) std::cout << line << '\n';
        add_pane_line(state_.pane, std::move(line));
    }
    if (options_.transcript_stdout) std::cout.flush();
    const std::string errors = session_.take_errors();
    if (!errors.empty()) {
        std::cerr << errors;
        // The title line has room for one line, so only the first is shown; without a line break,
        // `substr` takes the whole text.
        state_.notice = errors.substr(0, errors.find('\n'));
    }
}

void DeskHost::update_status() {
    Pc* pc = session_.pc();
    if (!pc) return;
    const char letter = frame_->panel().drive_letter();
    if (const drive::CdDrive* d = pc->bay().drives().find(letter)) {
        std::string disc = d->disc() ? d->disc()->name : std::string("no disc");
        state_.status.drive =
            std::string(1, letter) + ": " + disc + ", tray " + (d->tray_is_open() ? "open" : "closed");
    }
    const uint64_t t = session_.now();
    // Tenths are cut off, not rounded: 12345 ms gives 12 and 345 / 100 = 3, shown as "12.3 s".
    state_.status.time =
        "virtual time " + std::to_string(t / 1000) + "." + std::to_string(t % 1000 / 100) + " s";
    // Rebuilt from the holds for every frame, so a released button cannot stay lit.
    state_.pressed.clear();
    if (!mouse_hold_.empty()) state_.pressed.insert(mouse_hold_);
    for (const auto& k : key_holds_) state_.pressed.insert(k);
}

void DeskHost::render() {
    Pc* pc = session_.pc();
    if (!pc) return;
    update_status();
    const Canvas& picture = frame_->compose(pc->desktop().compose(), state_);
    // The pitch is in bytes: the stride counts pixels, and the texture's format takes four bytes
    // for each.
    SDL_UpdateTexture(texture_, nullptr, picture.pixels().data(), picture.stride() * 4);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    // Read between drawing and presenting, because SDL does not keep the back buffer's contents
    // after a present.
    if (!shot_path_.empty()) {
        // The window's own picture, read back from the renderer, is what a screenshot shows.
        // As large as the window shows it (scaled down on a small screen).
        int w = frame_->width(), h = frame_->height();
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), w * 3) == 0) {
            const auto png = encode_png_rgb(rgb.data(), w, h, static_cast<size_t>(w) * 3);
            std::ofstream(shot_path_, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        } else {
            script_error_ = std::string("cannot read the window's picture: ") + SDL_GetError();
        }
        // Cleared on failure too, since `run` takes no further script command while a path is set.
        shot_path_.clear();
    }
    SDL_RenderPresent(renderer_);
}

void DeskHost::play_sound() {
    if (!audio_ || !recorder_) return;
    // Virtual time as a sample index. Multiplying before dividing keeps the milliseconds below a
    // full second.
    const auto until = static_cast<size_t>(session_.now() * SoundRecorder::kRate / 1000);
    if (until <= audio_until_) return;
    // Fast time would pile sound up: the host's queue holds at most half a second, and what cannot be heard
    // in time is skipped.
    constexpr uint32_t kMaxQueuedBytes = SoundRecorder::kRate / 2 * sizeof(int16_t);
    if (SDL_GetQueuedAudioSize(audio_) > kMaxQueuedBytes) {
        audio_until_ = until;
        recorder_->forget_before(audio_until_);
        return;
    }
    // After a jump of more than a second only the last tenth is mixed: a gap of 3 s drops the
    // first 2.9 s.
    if (until - audio_until_ > SoundRecorder::kRate) audio_until_ = until - SoundRecorder::kRate / 10;
    const auto samples = recorder_->mix_range(audio_until_, until - audio_until_);
    SDL_QueueAudio(audio_, samples.data(), static_cast<uint32_t>(samples.size() * sizeof(int16_t)));
    audio_until_ = until;
    recorder_->forget_before(audio_until_);
}

std::optional<std::string> DeskHost::run() {
    // A script file without commands still counts as scripted, and `host_step` then quits in the
    // first frame.
    const bool scripted = !script_.empty() || !options_.host_script.empty();
    uint64_t last = SDL_GetTicks64();
    while (!quit_ && session_.machine()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        const uint64_t wall = SDL_GetTicks64();
        if (scripted) {
            // Input pushed by the last command was handled above; a picture waits for this frame.
            if (shot_path_.empty()) {
                if (auto failed = host_step()) {
                    script_error_ = failed;
                    quit_ = true;
                }
            }
        } else {
            // A stall of 2500 ms counts as 100 ms, or as 1000 virtual ms in fast time.
            const uint64_t elapsed = std::min<uint64_t>(wall - last, kMaxFrameMs);
            session_.advance(elapsed * (state_.status.fast ? kFast : 1));
            // One hover line per rest, and none during a press that may become a drag. Scripted
            // runs skip this, as it depends on the host's clock.
            if (!hovered_ && wall - pointer_still_since_ >= kHoverRestMs && !press_at_ &&
                inside(frame_->desktop_rect(), last_pointer_)) {
                hovered_ = true;
                if (Machine* m = session_.machine()) act(hover_line(*m, last_pointer_));
            }
        }
        last = wall;
        collect();
        play_sound();
        render();
        if (!scripted) SDL_Delay(15);
    }
    collect();
    return script_error_;
}

}  // namespace orvix::desk
