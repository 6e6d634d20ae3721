// Machine: the emulated PC's core, one object per emulated PC.
//
// It owns virtual time and the scheduler, the program and library tables, the processes, the windows with
// their message queues and timers, shared data sections, registered message names, the scripted message-box
// responder and the transcript, and implements the platform interfaces of system.h on top of them.
//
// Rules it keeps:
// - one thread per process; a process starts with `start`, attaches its libraries in order (a refusal ends it
//   with STATUS_DLL_INIT_FAILED before its entry runs), runs its entry, detaches in reverse order and ends
//   with `exit`; a terminated process detaches nothing, as on the platform;
// - a message sent to another thread is handled only while that thread waits for messages or is itself inside
//   a send; posted messages come before input, input before the quit message, the quit message before timers;
// - every host action that needs a thread (a send, a wait) runs as a short-lived system task;
// - nothing depends on host time or on the order of a hash table: the same inputs give the same transcript.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/scheduler.h"
#include "platform/core/system.h"
#include "platform/core/transcript.h"

namespace orvix {

struct ResourceSet;  // platform/resources/resource_types.h

struct StartInfo {
    std::string command_line;  // as given to create_process
    std::string arguments;     // what follows the program's name, leading blanks removed
    int show = SW_SHOWNORMAL;
    // Set when the process was started with separate arguments: the program takes these, not the text.
    std::optional<std::vector<std::string>> argv;
};

using ProgramMain = std::function<int(const StartInfo&)>;

// An installed program: its executable's file name, the name the transcript gives it, where it is installed,
// the libraries it binds at load time (in order) and its entry.
struct Program {
    std::string exe_name;      // "ORVIXHLP.EXE"
    std::string display_name;  // "orvixhlp"
    std::string install_dir;   // "C:\ORVIX"
    std::vector<std::string> libraries;
    ProgramMain main;
    // A media player: its MCI commands are transcript records (`mci`), as a person hears or sees them.
    bool media_player = false;
    std::shared_ptr<const ResourceSet> resources{};  // its compiled resource script, if any
};

// A library: attach runs in each process that loads it (first load in that process), detach when the process
// frees it for the last time or ends normally. Exports by ordinal and by name.
struct Library {
    std::string name;  // "rclkapi.dll"
    std::function<bool()> attach;
    std::function<void()> detach;
    std::map<int, void*> ordinals;
    std::map<std::string, void*> exports;
    std::map<int, std::string> strings;  // string resources (before those of `resources`)
    std::string install_dir{};           // its folder; empty: the system folder
    std::shared_ptr<const ResourceSet> resources{};
};

struct MachineConfig {
    uint64_t uptime_ms = 60000;
    int screen_width = 1024;
    int screen_height = 768;
};

struct SentMessage;
struct MessageQueue;
struct Window;
class Process;

class Machine final : public System,
                      private Windows,
                      private Processes,
                      private Modules,
                      private Dialogs,
                      private Time {
  public:
    explicit Machine(MachineConfig config = {});
    ~Machine() override;
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // --- set-up ---
    void add_program(Program program);
    void add_library(Library library);
    // A class every process can use (the system's controls: "Button", "Edit", …); a process's own class of
    // the same name comes first.
    void register_system_class(WindowClass wc);
    // Decides whether an executable file exists (storage plugs in here); without it every path exists.
    void set_executable_check(std::function<bool(const std::string& path)> check);

    // --- host side ---
    VirtualClock& clock() { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    Transcript& transcript() { return transcript_; }
    const MachineConfig& config() const { return config_; }
    void record(std::string_view kind, std::string_view fields = {});

    // Lets virtual time pass, running every thread that has work.
    void run_for(uint64_t ms);
    // Runs whatever is ready now without moving the clock.
    void run_ready();
    // Runs until pred() holds or `limit_ms` of virtual time have passed; whether pred() holds.
    bool run_until(const std::function<bool()>& pred, uint64_t limit_ms);
    // Runs fn as a system task (a thread outside every process) and the machine until it ends or `limit_ms`
    // of virtual time have passed; returns whether it ended.
    bool run_task(std::string name, std::function<void()> fn, uint64_t limit_ms);
    // Starts a thread outside every process (the system's own work, such as broadcasting a notice); it runs
    // when the scheduler next runs.
    void spawn_system_thread(std::string name, std::function<void()> fn);
    // Starts a program as the shell would (current directory: the program's folder).
    Result<ProcessInfo, uint32_t> shell_execute(std::string_view command_line, int show = SW_SHOWNORMAL);
    // Closes every program as a shut-down of the PC would: each process in start order is asked to close
    // its top-level windows and given up to `grace_ms` to end; what still runs is terminated.
    void shutdown(uint64_t grace_ms = 5000);

    // The scripted answers of message boxes: the next box (or the next whose text contains `text`) takes
    // `answer`; a box without a queued answer takes its first button.
    void queue_answer(int answer, std::string text = {});
    // Answer ids by name ("OK", "Cancel", "Yes", "No", "Retry", "Abort", "Ignore"); 0 for an unknown name.
    static int answer_from_name(std::string_view name);
    static const char* answer_name(int answer);

    // Called in the ending process's thread as it ends, after its windows are gone: devices and other
    // per-process resources of the emulated PC release what the process held. Listeners must not block.
    void add_process_exit_listener(std::function<void(Pid)> listener);

    // What the paint cycle needs from the drawing layer, which plugs it in (without it windows still go
    // through the cycle, and nothing is drawn).
    struct PaintBackend {
        std::function<uintptr_t(Hwnd hwnd, bool client)> get_dc;
        std::function<void(Hwnd hwnd, uintptr_t hdc)> release_dc;
        // Fills the client area with the class background (a brush, or a system colour index + 1).
        std::function<void(Hwnd hwnd, uintptr_t hdc, uintptr_t background)> erase;
        // Draws the frame, caption and menu bar.
        std::function<void(Hwnd hwnd)> paint_nonclient;
        // A top-level window is gone: its picture can go too.
        std::function<void(Hwnd hwnd)> forget_window;
    };
    void set_paint_backend(PaintBackend backend) { paint_backend_ = std::move(backend); }
    // Opens a window's menu bar on its own thread for a person's choice (the shell plugs it in).
    void set_menu_bar_tracker(std::function<void(Hwnd)> tracker) { menu_bar_tracker_ = std::move(tracker); }

    // Whether the calling process is a media player whose MCI commands are transcribed.
    bool current_process_is_media_player() const;

    // Input for the foreground window: queued for its thread after posted messages (dropped with no
    // foreground window, as input to the bare desktop is).
    void queue_input(uint32_t msg, Wparam wp, Lparam lp);
    // Host side: a person's pointer and keys. `window` names a visible top-level window by its title, or as
    // "@PROGRAM" the foremost visible top-level window of that program (its open dialog, when it has one).
    // Coordinates are client coordinates of that window (negative ones reach its frame and caption). The
    // window comes to the front first; the pointer acts on the deepest visible, enabled window under the
    // point, as its hit test (WM_NCHITTEST) places it: over the client area as mouse messages, elsewhere as
    // non-client ones (caption buttons, dragging by whatever answers HTCAPTION). A disabled window ignores
    // it. False when there is no such window.
    Hwnd find_top_level(std::string_view window) const;
    bool click_window(std::string_view window, int x, int y, bool double_click, bool right = false);
    bool key_to_window(std::string_view window, uint8_t vk);
    bool hover_window(std::string_view window, int x, int y);
    bool drag_window(std::string_view window, int x1, int y1, int x2, int y2);
    // The same for a top-level window given by its handle (false when it is not a visible top-level window).
    bool click_window(Hwnd top, int x, int y, bool double_click, bool right = false);
    bool drag_window(Hwnd top, int x1, int y1, int x2, int y2);
    // A key press, with Shift held around it when `shift` is set.
    bool key_to_window(Hwnd top, uint8_t vk, bool shift = false);

    // Host side: a module's shared section as it is now, or null when no process has the module loaded.
    const void* find_shared_section(std::string_view module) const;

    bool process_alive(Pid pid) const;
    size_t process_count() const;
    std::optional<Pid> find_process_by_name(std::string_view display_name) const;
    bool reboot_requested() const { return reboot_requested_; }
    // Host side: a module's resources (null when it has none), and the module whose file is `path`.
    const ResourceSet* module_resources(ModuleHandle module) const;
    ModuleHandle module_of_file(std::string_view path) const;

    // The machine whose thread is running, or whose host call is in progress.
    static Machine* current();

    // --- System ---
    Windows& windows() override { return *this; }
    Processes& processes() override { return *this; }
    Modules& modules() override { return *this; }
    Dialogs& dialogs() override { return *this; }
    Time& time() override { return *this; }
    Registry& registry() override;
    FileSystem& files() override;
    IniFiles& ini() override;
    Mci& mci() override;
    Mixer& mixer() override;
    Sound& sound() override;
    Input& input() override;
    drive::Aspi& aspi() override;
    Shell& shell() override {
        assert(devices_.shell && "the shell is not installed on this machine");
        return *devices_.shell;
    }
    Resources& resources() override;
    Gdi& gdi() override;
    Dde& dde() override;
    Automation& automation() override;
    Internet& internet() override;
    void observe(std::string_view kind, std::string_view fields) override { record(kind, fields); }

    // Plugs in the devices (platform/media installs them) and keeps `owner` alive as long as the machine.
    struct Devices {
        Registry* registry = nullptr;
        FileSystem* files = nullptr;
        IniFiles* ini = nullptr;
        Mci* mci = nullptr;
        Mixer* mixer = nullptr;
        Sound* sound = nullptr;
        Input* input = nullptr;
        drive::Aspi* aspi = nullptr;
        Shell* shell = nullptr;
        Resources* resources = nullptr;
        Gdi* gdi = nullptr;
        Dde* dde = nullptr;                // platform/dde
        Automation* automation = nullptr;  // platform/automation
        Internet* internet = nullptr;      // platform/internet
        DialogManager* dialogs = nullptr;  // platform/dialogs
    };
    Devices& devices() { return devices_; }
    void keep(std::shared_ptr<void> owner) { kept_.push_back(std::move(owner)); }

  protected:
    std::shared_ptr<void>* process_slot(std::type_index type) override;

  private:
    // --- Windows ---
    bool register_class(const WindowClass& wc) override;
    bool unregister_class(std::string_view name) override;
    Hwnd create_window(const CreateWindowArgs& args) override;
    bool destroy_window(Hwnd hwnd) override;
    bool is_window(Hwnd hwnd) const override;
    bool show_window(Hwnd hwnd, int cmd) override;
    bool is_window_visible(Hwnd hwnd) const override;
    bool is_iconic(Hwnd hwnd) const override;
    bool set_window_pos(Hwnd hwnd, Hwnd insert_after, int x, int y, int cx, int cy, uint32_t flags) override;
    Rect get_window_rect(Hwnd hwnd) const override;
    std::string get_window_text(Hwnd hwnd) const override;
    bool set_window_text(Hwnd hwnd, std::string_view text) override;
    std::string get_class_name(Hwnd hwnd) const override;
    Hwnd get_parent(Hwnd hwnd) const override;
    Hwnd get_owner(Hwnd hwnd) const override;
    Lparam get_window_long(Hwnd hwnd, int index) const override;
    Lparam set_window_long(Hwnd hwnd, int index, Lparam value) override;
    uint32_t get_window_thread_process_id(Hwnd hwnd, Pid* pid) const override;
    bool is_topmost(Hwnd hwnd) const override;
    Hwnd get_foreground_window() const override { return foreground_; }
    bool set_foreground_window(Hwnd hwnd) override;
    Hwnd get_focus() const override { return focus_; }
    Hwnd set_focus(Hwnd hwnd) override;
    std::vector<Hwnd> enum_windows() const override { return zorder_; }
    std::vector<Hwnd> enum_thread_windows(uint32_t thread_id) const override;
    std::vector<Hwnd> enum_child_windows(Hwnd parent) const override;
    Hwnd find_window(std::optional<std::string_view> class_name,
                     std::optional<std::string_view> title) const override;
    Hwnd find_window_ex(Hwnd parent, Hwnd child_after, std::optional<std::string_view> class_name,
                        std::optional<std::string_view> title) const override;
    Lresult send_message(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) override;
    bool send_message_timeout(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp, uint32_t timeout_ms,
                              Lresult* result) override;
    bool send_notify_message(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) override;
    bool post_message(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) override;
    bool post_thread_message(uint32_t thread_id, uint32_t msg, Wparam wp, Lparam lp) override;
    void post_quit_message(int exit_code) override;
    bool get_message(Msg* msg, Hwnd filter, uint32_t min, uint32_t max) override;
    bool peek_message(Msg* msg, Hwnd filter, uint32_t min, uint32_t max, uint32_t remove) override;
    bool wait_message(uint32_t timeout_ms) override;
    Lresult dispatch_message(const Msg& msg) override;
    Lresult def_window_proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) override;
    uint32_t register_window_message(std::string_view name) override;
    uintptr_t set_timer(Hwnd hwnd, uintptr_t id, uint32_t period_ms) override;
    bool kill_timer(Hwnd hwnd, uintptr_t id) override;
    Rect get_desktop_rect() const override;
    int get_system_metrics(int index) const override;
    Rect get_work_area() const override;
    Rect get_client_rect(Hwnd hwnd) const override;
    bool client_to_screen(Hwnd hwnd, Point* point) const override;
    bool screen_to_client(Hwnd hwnd, Point* point) const override;
    void map_window_points(Hwnd from, Hwnd to, Point* points, int count) const override;
    bool adjust_window_rect_ex(Rect* rect, uint32_t style, bool menu, uint32_t ex_style) const override;
    bool move_window(Hwnd hwnd, int x, int y, int width, int height, bool repaint) override;
    bool get_window_placement(Hwnd hwnd, WindowPlacement* placement) const override;
    bool set_window_placement(Hwnd hwnd, const WindowPlacement& placement) override;
    bool is_zoomed(Hwnd hwnd) const override;
    bool is_child(Hwnd parent, Hwnd hwnd) const override;
    Hwnd get_window(Hwnd hwnd, uint32_t relation) const override;
    Hwnd window_from_point(Point screen) const override;
    Hwnd child_window_from_point(Hwnd parent, Point client) const override;
    bool enable_window(Hwnd hwnd, bool enable) override;
    bool is_window_enabled(Hwnd hwnd) const override;
    Hwnd get_active_window() const override { return foreground_; }
    Hwnd set_active_window(Hwnd hwnd) override;
    Hwnd set_capture(Hwnd hwnd) override;
    bool release_capture() override;
    Hwnd get_capture() const override { return capture_; }
    bool translate_message(const Msg& msg) override;
    int16_t get_key_state(int vk) const override;
    int16_t get_async_key_state(int vk) const override { return get_key_state(vk); }
    bool attach_thread_input(uint32_t from_thread, uint32_t to_thread, bool attach) override;
    Point get_cursor_pos() const override { return cursor_; }
    bool set_cursor_pos(int x, int y) override;
    uintptr_t set_cursor(uintptr_t cursor) override;
    uintptr_t get_cursor() const override { return cursor_shape_; }
    uintptr_t system_cursor(uint16_t idc) const override;
    uintptr_t get_class_long_ptr(Hwnd hwnd, int index) const override;
    bool set_menu_handle(Hwnd hwnd, uintptr_t menu) override;
    uintptr_t get_menu_handle(Hwnd hwnd) const override;
    bool invalidate_rect(Hwnd hwnd, const Rect* rect, bool erase) override;
    bool validate_rect(Hwnd hwnd, const Rect* rect) override;
    bool get_update_rect(Hwnd hwnd, Rect* rect, bool erase) override;
    bool update_window(Hwnd hwnd) override;
    bool redraw_window(Hwnd hwnd, const Rect* rect, uint32_t flags) override;
    uintptr_t begin_paint(Hwnd hwnd, PaintStruct* paint) override;
    bool end_paint(Hwnd hwnd, const PaintStruct& paint) override;

    // --- Processes ---
    Result<ProcessInfo, uint32_t> create_process(std::string_view command_line, int show,
                                                 std::optional<std::string> current_dir) override;
    Result<ProcessInfo, uint32_t> create_process_with_arguments(
        std::string_view exe, std::vector<std::string> args, int show,
        std::optional<std::string> current_dir) override;
    Result<ProcessInfo, uint32_t> start_process(std::string_view command_line,
                                                std::optional<std::vector<std::string>> argv, int show,
                                                std::optional<std::string> current_dir);
    uint32_t wait_for_input_idle(Pid pid, uint32_t timeout_ms) override;
    uint32_t wait_for_process(Pid pid, uint32_t timeout_ms) override;
    std::optional<int> get_exit_code(Pid pid, bool* known) const override;
    bool terminate_process(Pid pid, int exit_code) override;
    [[noreturn]] void exit_process(int exit_code) override;
    std::vector<ProcessEntry> snapshot() const override;
    Pid get_current_process_id() const override;
    uint32_t get_current_thread_id() const override;
    std::string get_current_directory() const override;
    bool set_current_directory(std::string_view dir) override;
    uint32_t get_last_error() const override;
    void set_last_error(uint32_t error) override;
    void exit_windows_reboot() override;

    // --- Modules ---
    ModuleHandle load_library(std::string_view name) override;
    bool free_library(ModuleHandle module) override;
    ModuleHandle get_module_handle(std::string_view name) const override;
    void* get_proc_address(ModuleHandle module, std::string_view name) const override;
    void* get_proc_address(ModuleHandle module, int ordinal) const override;
    int load_string(ModuleHandle module, int id, char* buffer, int size) const override;
    std::string get_module_file_name(ModuleHandle module) const override;
    const Library* library_of(ModuleHandle module) const;
    const Program* program_of(ModuleHandle module) const;
    void* shared_section(std::string_view module, size_t size) override;

    // --- Dialogs ---
    int message_box(Hwnd owner, std::string_view text, std::string_view caption, uint32_t type) override;
    // The dialog manager's calls go to the installed one (dialog_calls.cpp).
    DialogManager& dialog_manager();
    Hwnd create_dialog_param(ModuleHandle module, const ResourceId& name, Hwnd owner, DlgProc proc,
                             Lparam param) override;
    Hwnd create_dialog_indirect_param(const DialogTemplate& tmpl, Hwnd owner, DlgProc proc,
                                      Lparam param) override;
    intptr_t dialog_box_param(ModuleHandle module, const ResourceId& name, Hwnd owner, DlgProc proc,
                              Lparam param) override;
    intptr_t dialog_box_indirect_param(const DialogTemplate& tmpl, Hwnd owner, DlgProc proc,
                                       Lparam param) override;
    intptr_t run_modal_dialog(Hwnd dlg, std::function<bool(Msg*)> filter) override;
    bool end_dialog(Hwnd dlg, intptr_t result) override;
    Hwnd get_dlg_item(Hwnd dlg, int id) override;
    int get_dlg_ctrl_id(Hwnd ctl) override;
    std::string get_dlg_item_text(Hwnd dlg, int id) override;
    bool set_dlg_item_text(Hwnd dlg, int id, std::string_view text) override;
    uint32_t get_dlg_item_int(Hwnd dlg, int id, bool* translated, bool is_signed) override;
    bool set_dlg_item_int(Hwnd dlg, int id, uint32_t value, bool is_signed) override;
    bool check_dlg_button(Hwnd dlg, int id, uint32_t check) override;
    bool check_radio_button(Hwnd dlg, int first_id, int last_id, int check_id) override;
    uint32_t is_dlg_button_checked(Hwnd dlg, int id) override;
    Lresult send_dlg_item_message(Hwnd dlg, int id, uint32_t msg, Wparam wp, Lparam lp) override;
    bool is_dialog_message(Hwnd dlg, Msg* msg) override;
    bool map_dialog_rect(Hwnd dlg, Rect* rect) override;
    int32_t get_dialog_base_units() override;
    Hwnd get_next_dlg_tab_item(Hwnd dlg, Hwnd ctl, bool previous) override;
    Hwnd get_next_dlg_group_item(Hwnd dlg, Hwnd ctl, bool previous) override;
    Lresult def_dlg_proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) override;
    bool get_open_file_name(OPENFILENAME* ofn) override;
    uint32_t comm_dlg_extended_error() override;

    // --- Time ---
    uint32_t get_tick_count() const override { return clock_.tick_count(); }
    uint32_t time_get_time() const override { return clock_.tick_count(); }
    void sleep(uint32_t ms) override;
    uint32_t time_set_event(uint32_t delay_ms, std::function<void()> callback) override;
    bool time_kill_event(uint32_t id) override;
    uint32_t time_get_dev_caps(TimeCaps* caps) const override;
    uint32_t time_begin_period(uint32_t period_ms) override;
    uint32_t time_end_period(uint32_t period_ms) override;

    // --- internals ---
    class Activation;  // makes this machine current for the duration of a host call
    Thread* spawn_thread(std::string name, Process* process, std::function<void()> body);
    MessageQueue& current_queue();
    Window* window(Hwnd hwnd) const;
    Lresult call_window_proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp);
    void deliver_sent_messages(MessageQueue& q);
    bool take_message(MessageQueue& q, Msg* out, Hwnd filter, uint32_t min, uint32_t max, bool remove);
    void wake_for_messages(MessageQueue& q);
    // The earliest due time of the thread's timers whose message the filter lets through.
    std::optional<uint64_t> next_timer_due(const MessageQueue& q, Hwnd filter, uint32_t min,
                                           uint32_t max) const;
    void mark_idle(MessageQueue& q);
    void remove_window_record(Hwnd hwnd);
    void bring_to_front(Hwnd hwnd);
    void activate(Hwnd hwnd);
    // Geometry helpers (window_geometry.cpp).
    Rect screen_rect(const Window* w) const;         // the window's rectangle on the screen
    Rect client_screen_rect(const Window* w) const;  // its client area on the screen
    void move_and_size(Window* w, Rect rect);  // sets the rectangle and tells the window (WM_MOVE, WM_SIZE)
    Lresult default_hit_test(Hwnd hwnd, Point screen) const;
    // Keeps a window's text; a top-level window's new title is a `title` record.
    void store_window_text(Hwnd hwnd, const std::string& text);
    Process* find_process(Pid pid) const;
    Lresult default_sys_command(Hwnd hwnd, Wparam command);
    // Host input helpers (host_input.cpp).
    struct PointerTarget {
        Hwnd hwnd = 0;
        Lresult hit = HTNOWHERE;
        Point screen;
    };
    std::optional<PointerTarget> pointer_target(Hwnd top, Point client, uint32_t mouse_message);
    void queue_pointer(const PointerTarget& t, uint32_t client_message, Wparam keys);
    // A pending drag by the caption: the default WM_NCLBUTTONDOWN moves the window by this much.
    struct CaptionDrag {
        Hwnd hwnd = 0;
        int dx = 0, dy = 0;
    };
    CaptionDrag caption_drag_;
    // Input helpers (window_input.cpp).
    void change_focus(Hwnd hwnd);
    bool accepts_input(const Window* w) const;  // visible and enabled, with every ancestor
    void note_key(uint32_t msg, Wparam vk);
    // Painting helpers (paint.cpp).
    void invalidate_siblings_above(Hwnd hwnd, const Rect& client_part, bool erase);
    bool sibling_below_waits(Hwnd hwnd) const;
    bool take_paint_message(MessageQueue& q, Msg* out, Hwnd filter, uint32_t min, uint32_t max);
    Lresult erase_background(Hwnd hwnd, uintptr_t hdc);
    void update_frame(Hwnd hwnd);     // sends WM_NCPAINT to a window whose frame is to be drawn again
    void paint_nonclient(Hwnd hwnd);  // WM_NCPAINT's default: the drawing layer draws the frame
    void run_process(Process* p, const Program* program, StartInfo info);
    bool attach_library(Process* p, const std::string& name);
    void detach_all(Process* p);
    void finish_process(Process* p, int exit_code);
    void module_acquire(const std::string& key);
    void module_release(const std::string& key);
    Process* current_process() const;
    template <typename Done>
    uint32_t wait_on(std::vector<Thread*>& waiters, uint32_t timeout_ms, Done done);

    MachineConfig config_;
    VirtualClock clock_;
    Transcript transcript_;
    std::map<std::string, Program> programs_;   // by lower-case executable name
    std::map<std::string, Library> libraries_;  // by lower-case library name
    std::function<bool(const std::string&)> executable_check_;

    std::map<Pid, std::unique_ptr<Process>> processes_;
    Pid next_pid_ = 1;
    std::map<Thread*, std::unique_ptr<MessageQueue>> queues_;

    std::map<Hwnd, std::unique_ptr<Window>> windows_;
    std::vector<Hwnd> zorder_;  // top-level windows, front to back, topmost ones first
    Hwnd next_hwnd_ = 0x100;
    Hwnd foreground_ = 0;
    Hwnd focus_ = 0;
    Hwnd capture_ = 0;
    Point cursor_;
    uintptr_t cursor_shape_ = 0;
    std::array<uint8_t, 256> key_state_{};  // bit 7: down; bit 0: toggled
    std::map<uint32_t, int> time_periods_;  // multimedia timer resolutions asked for, with their counts
    std::map<std::pair<Pid, std::string>, WindowClass> classes_;  // (process, lower-case name)
    std::map<std::string, WindowClass> system_classes_;           // by lower-case name
    std::map<std::string, uint32_t> registered_messages_;
    uint32_t next_registered_message_ = REGISTERED_MESSAGE_FIRST;

    struct SharedSection {
        std::unique_ptr<std::byte[]> bytes;
        size_t size = 0;
    };
    std::map<std::string, int> module_users_;
    std::map<std::string, SharedSection> shared_sections_;

    struct QueuedAnswer {
        int answer;
        std::string text;
    };
    std::deque<QueuedAnswer> answers_;
    struct MmTimer {
        uint64_t callback;  // scheduler callback id
        Pid owner;
    };
    std::map<uint32_t, MmTimer> mm_timers_;  // by multimedia timer id
    uint32_t next_mm_timer_ = 1;
    bool reboot_requested_ = false;
    std::vector<std::function<void(Pid)>> exit_listeners_;
    Devices devices_;
    PaintBackend paint_backend_;
    std::function<void(Hwnd)> menu_bar_tracker_;

    // Destroyed before the rest, while everything its threads may touch still exists.
    Scheduler scheduler_;
    // Devices go first of all: their timers live in the scheduler.
    std::vector<std::shared_ptr<void>> kept_;
};

}  // namespace orvix
