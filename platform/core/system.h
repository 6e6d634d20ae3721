// The platform as the suite's programs see it.
//
// Each area of the platform the suite calls is one interface here: windows and messages, processes, modules
// (libraries and shared data sections), dialogs, and time. The emulated PC implements all of them; a
// host-backed implementation could replace any one without the suite noticing. Programs reach the platform of
// the process they run in through sys(), and per-process state through process_local<T>().
//
// Blocking calls (get_message, send_message to another thread, sleep, the waits) may only be made from inside
// an emulated thread; every wait takes a bound.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/result.h"
#include "platform/core/types.h"
#include "platform/core/win32_codes.h"
#include "platform/core/window_codes.h"

namespace orvix {

using WndProc = std::function<Lresult(Hwnd, uint32_t, Wparam, Lparam)>;

struct WindowClass {
    std::string name;
    WndProc proc;
    uint32_t style = 0;        // CS_ flags
    uintptr_t background = 0;  // a brush, or a system colour index + 1; 0: the window erases nothing
    uintptr_t cursor = 0;      // shown over the client area by WM_SETCURSOR's default
    uintptr_t icon = 0;
    uintptr_t icon_small = 0;
    int wnd_extra = 0;  // bytes of window longs at offsets 0, 4, … (get/set_window_long with an index >= 0)
};

struct CreateWindowArgs {
    uint32_t ex_style = 0;
    std::string class_name;
    std::string title;
    uint32_t style = 0;
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    int width = CW_USEDEFAULT;
    int height = CW_USEDEFAULT;
    Hwnd parent = 0;   // the parent of a child window, the owner of a top-level one
    uintptr_t id = 0;  // child-window id
    void* create_params = nullptr;
};

// lParam of WM_CREATE.
struct CreateStruct {
    void* create_params;
    Hwnd parent;
    uint32_t style;
    uint32_t ex_style;
};

// set_window_pos.
inline constexpr Hwnd HWND_TOP = 0;
inline constexpr Hwnd HWND_BOTTOM = 1;
inline constexpr Hwnd HWND_TOPMOST = 0xFFFFFFFF;
inline constexpr Hwnd HWND_NOTOPMOST = 0xFFFFFFFE;
inline constexpr uint32_t SWP_NOSIZE = 0x0001;
inline constexpr uint32_t SWP_NOMOVE = 0x0002;
inline constexpr uint32_t SWP_NOZORDER = 0x0004;
inline constexpr uint32_t SWP_NOACTIVATE = 0x0010;
inline constexpr uint32_t SWP_SHOWWINDOW = 0x0040;
inline constexpr uint32_t SWP_HIDEWINDOW = 0x0080;
// get_window_long.
inline constexpr int GWL_USERDATA = -21;
inline constexpr int GWL_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
// get_class_long_ptr.
inline constexpr int GCLP_HBRBACKGROUND = -10;
inline constexpr int GCLP_HCURSOR = -12;
inline constexpr int GCLP_HICON = -14;
inline constexpr int GCL_STYLE = -26;
inline constexpr int GCLP_HICONSM = -34;

// GetWindowPlacement / SetWindowPlacement.
struct WindowPlacement {
    uint32_t flags = 0;
    int show_cmd = SW_SHOWNORMAL;  // SW_SHOWNORMAL, SW_SHOWMINIMIZED or SW_SHOWMAXIMIZED
    Point min_position;
    Point max_position;
    Rect normal_position;  // the restored rectangle, kept while the window is minimised or maximised
};
inline constexpr uint32_t WPF_RESTORETOMAXIMIZED = 0x0002;

// BeginPaint's record.
struct PaintStruct {
    uintptr_t hdc = 0;
    bool erase = false;  // the background still needs erasing (WM_ERASEBKGND answered 0)
    Rect paint;          // the update rectangle, in client coordinates
};

class Windows {
  public:
    virtual ~Windows() = default;

    // Window classes are private to the process that registers them.
    virtual bool register_class(const WindowClass& wc) = 0;
    virtual bool unregister_class(std::string_view name) = 0;

    virtual Hwnd create_window(const CreateWindowArgs& args) = 0;
    virtual bool destroy_window(Hwnd hwnd) = 0;
    virtual bool is_window(Hwnd hwnd) const = 0;
    virtual bool show_window(Hwnd hwnd, int cmd) = 0;  // returns whether it was visible before
    virtual bool is_window_visible(Hwnd hwnd) const = 0;
    virtual bool is_iconic(Hwnd hwnd) const = 0;
    virtual bool set_window_pos(Hwnd hwnd, Hwnd insert_after, int x, int y, int cx, int cy,
                                uint32_t flags) = 0;
    virtual Rect get_window_rect(Hwnd hwnd) const = 0;
    virtual std::string get_window_text(Hwnd hwnd) const = 0;
    virtual bool set_window_text(Hwnd hwnd, std::string_view text) = 0;
    virtual std::string get_class_name(Hwnd hwnd) const = 0;
    virtual Hwnd get_parent(Hwnd hwnd) const = 0;
    virtual Hwnd get_owner(Hwnd hwnd) const = 0;
    virtual Lparam get_window_long(Hwnd hwnd, int index) const = 0;
    virtual Lparam set_window_long(Hwnd hwnd, int index, Lparam value) = 0;
    // Thread id of the window's thread (0 for no window); the process id through `pid`.
    virtual uint32_t get_window_thread_process_id(Hwnd hwnd, Pid* pid) const = 0;
    virtual bool is_topmost(Hwnd hwnd) const = 0;

    virtual Hwnd get_foreground_window() const = 0;
    virtual bool set_foreground_window(Hwnd hwnd) = 0;
    virtual Hwnd get_focus() const = 0;
    virtual Hwnd set_focus(Hwnd hwnd) = 0;

    // Top-level windows, front to back.
    virtual std::vector<Hwnd> enum_windows() const = 0;
    virtual std::vector<Hwnd> enum_thread_windows(uint32_t thread_id) const = 0;
    virtual std::vector<Hwnd> enum_child_windows(Hwnd parent) const = 0;
    // A missing class or title matches any; names compare without regard to case.
    virtual Hwnd find_window(std::optional<std::string_view> class_name,
                             std::optional<std::string_view> title) const = 0;
    virtual Hwnd find_window_ex(Hwnd parent, Hwnd child_after, std::optional<std::string_view> class_name,
                                std::optional<std::string_view> title) const = 0;

    // Messages. A send to a window of another thread blocks until that thread handles it, which it does only
    // while it waits for messages or is itself inside a send.
    virtual Lresult send_message(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) = 0;
    // Like send_message, but gives up (returning false) after timeout_ms of virtual time.
    virtual bool send_message_timeout(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp, uint32_t timeout_ms,
                                      Lresult* result) = 0;
    // Queued like a sent message, but the caller does not wait for the answer.
    virtual bool send_notify_message(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) = 0;
    virtual bool post_message(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) = 0;
    virtual bool post_thread_message(uint32_t thread_id, uint32_t msg, Wparam wp, Lparam lp) = 0;
    virtual void post_quit_message(int exit_code) = 0;
    // Returns false for WM_QUIT.
    virtual bool get_message(Msg* msg, Hwnd filter = 0, uint32_t min = 0, uint32_t max = 0) = 0;
    virtual bool peek_message(Msg* msg, Hwnd filter, uint32_t min, uint32_t max, uint32_t remove) = 0;
    // Waits until a message is available or timeout_ms passes; false on timeout.
    virtual bool wait_message(uint32_t timeout_ms) = 0;
    virtual Lresult dispatch_message(const Msg& msg) = 0;
    virtual Lresult def_window_proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) = 0;
    // The same name gives the same number in every process (names compare without regard to case).
    virtual uint32_t register_window_message(std::string_view name) = 0;

    // Window timers: WM_TIMER with wParam = id, generated while the thread waits for messages.
    virtual uintptr_t set_timer(Hwnd hwnd, uintptr_t id, uint32_t period_ms) = 0;
    virtual bool kill_timer(Hwnd hwnd, uintptr_t id) = 0;

    // Desktop size.
    virtual Rect get_desktop_rect() const = 0;

    // --- Geometry. A child's rectangle is kept relative to its parent's client area; get_window_rect gives
    // screen coordinates for every window, get_client_rect the client area's size at (0, 0).
    virtual int get_system_metrics(int index) const = 0;
    // The screen less the task bar.
    virtual Rect get_work_area() const = 0;
    virtual Rect get_client_rect(Hwnd hwnd) const = 0;
    virtual bool client_to_screen(Hwnd hwnd, Point* point) const = 0;
    virtual bool screen_to_client(Hwnd hwnd, Point* point) const = 0;
    // Converts points from one window's client coordinates to another's (0 is the screen).
    virtual void map_window_points(Hwnd from, Hwnd to, Point* points, int count) const = 0;
    virtual bool adjust_window_rect_ex(Rect* rect, uint32_t style, bool menu, uint32_t ex_style) const = 0;
    virtual bool move_window(Hwnd hwnd, int x, int y, int width, int height, bool repaint) = 0;
    virtual bool get_window_placement(Hwnd hwnd, WindowPlacement* placement) const = 0;
    virtual bool set_window_placement(Hwnd hwnd, const WindowPlacement& placement) = 0;
    virtual bool is_zoomed(Hwnd hwnd) const = 0;
    virtual bool is_child(Hwnd parent, Hwnd hwnd) const = 0;
    virtual Hwnd get_window(Hwnd hwnd, uint32_t relation) const = 0;
    // The deepest visible window under a screen point (top-level windows front to back).
    virtual Hwnd window_from_point(Point screen) const = 0;
    // The visible child of `parent` under a point of its client area; `parent` itself when none is.
    virtual Hwnd child_window_from_point(Hwnd parent, Point client) const = 0;

    // --- Input state.
    // Returns whether the window was disabled before. A disabled window gets no mouse or key input.
    virtual bool enable_window(Hwnd hwnd, bool enable) = 0;
    virtual bool is_window_enabled(Hwnd hwnd) const = 0;
    virtual Hwnd get_active_window() const = 0;
    virtual Hwnd set_active_window(Hwnd hwnd) = 0;
    virtual Hwnd set_capture(Hwnd hwnd) = 0;
    virtual bool release_capture() = 0;
    virtual Hwnd get_capture() const = 0;
    // Posts WM_CHAR (WM_SYSCHAR) for a key-down message that makes a character; whether it did.
    virtual bool translate_message(const Msg& msg) = 0;
    // The key's state as input reached the PC: high bit set while down, low bit toggled by each press.
    virtual int16_t get_key_state(int vk) const = 0;
    virtual int16_t get_async_key_state(int vk) const = 0;
    virtual bool attach_thread_input(uint32_t from_thread, uint32_t to_thread, bool attach) = 0;
    // The pointer's position on the screen.
    virtual Point get_cursor_pos() const = 0;
    virtual bool set_cursor_pos(int x, int y) = 0;
    // The pointer's shape: a cursor handle (system cursors have fixed handles: system_cursor()).
    virtual uintptr_t set_cursor(uintptr_t cursor) = 0;
    virtual uintptr_t get_cursor() const = 0;
    virtual uintptr_t system_cursor(uint16_t idc) const = 0;

    // What the window's class gave it (GCL_STYLE, GCLP_HBRBACKGROUND, GCLP_HCURSOR, GCLP_HICON, GCLP_HICONSM).
    virtual uintptr_t get_class_long_ptr(Hwnd hwnd, int index) const = 0;

    // --- A window's menu bar (a menu handle of the shell; 0 for none).
    virtual bool set_menu_handle(Hwnd hwnd, uintptr_t menu) = 0;
    virtual uintptr_t get_menu_handle(Hwnd hwnd) const = 0;

    // --- Painting. A window with a non-empty update region gets WM_PAINT when its thread has nothing else
    // to do but timers.
    virtual bool invalidate_rect(Hwnd hwnd, const Rect* rect, bool erase) = 0;
    virtual bool validate_rect(Hwnd hwnd, const Rect* rect) = 0;
    virtual bool get_update_rect(Hwnd hwnd, Rect* rect, bool erase) = 0;
    // Sends WM_PAINT at once when the window has something to paint.
    virtual bool update_window(Hwnd hwnd) = 0;
    virtual bool redraw_window(Hwnd hwnd, const Rect* rect, uint32_t flags) = 0;
    // Inside WM_PAINT: a device context for the client area, the frame and background painted first
    // (WM_NCPAINT, WM_ERASEBKGND), and the update region emptied.
    virtual uintptr_t begin_paint(Hwnd hwnd, PaintStruct* paint) = 0;
    virtual bool end_paint(Hwnd hwnd, const PaintStruct& paint) = 0;
};

struct ProcessInfo {
    Pid pid = 0;
    uint32_t thread_id = 0;
};

struct ProcessEntry {
    Pid pid = 0;
    uint32_t thread_id = 0;  // the process's (main) thread
    Pid parent = 0;
    std::string exe_path;  // full path as the process was started, e.g. C:\ORVIX\MDECK.EXE
    std::string name;      // the program's name, as the transcript gives it
};

class Processes {
  public:
    virtual ~Processes() = default;
    // Starts the program named by the command line's first word. The child's current directory is
    // `current_dir`, or the caller's.
    virtual Result<ProcessInfo, uint32_t> create_process(std::string_view command_line, int show,
                                                         std::optional<std::string> current_dir = {}) = 0;
    // Starts the program `exe` with arguments that stay separate: the child receives them exactly as given,
    // whatever characters they hold (no re-splitting of a joined command line).
    virtual Result<ProcessInfo, uint32_t> create_process_with_arguments(
        std::string_view exe, std::vector<std::string> args, int show,
        std::optional<std::string> current_dir = {}) = 0;
    // Waits until the process first waits for input with nothing to do; WAIT_TIMEOUT or WAIT_FAILED
    // otherwise.
    virtual uint32_t wait_for_input_idle(Pid pid, uint32_t timeout_ms) = 0;
    virtual uint32_t wait_for_process(Pid pid, uint32_t timeout_ms) = 0;
    // The exit code, or nothing while the process runs (or for an unknown pid, with `known` false).
    virtual std::optional<int> get_exit_code(Pid pid, bool* known = nullptr) const = 0;
    virtual bool terminate_process(Pid pid, int exit_code) = 0;
    [[noreturn]] virtual void exit_process(int exit_code) = 0;
    virtual std::vector<ProcessEntry> snapshot() const = 0;
    virtual Pid get_current_process_id() const = 0;
    virtual uint32_t get_current_thread_id() const = 0;
    virtual std::string get_current_directory() const = 0;
    // Fails (false) for a folder that does not exist or a drive without a disc.
    virtual bool set_current_directory(std::string_view dir) = 0;
    // The calling thread's last error.
    virtual uint32_t get_last_error() const = 0;
    virtual void set_last_error(uint32_t error) = 0;
    // Asks the system to restart the PC.
    virtual void exit_windows_reboot() = 0;
};

using ModuleHandle = uintptr_t;

class Modules {
  public:
    virtual ~Modules() = default;
    // Loads a library into the calling process (its attach runs on the first load); 0 when it is missing or
    // its attach refuses.
    virtual ModuleHandle load_library(std::string_view name) = 0;
    virtual bool free_library(ModuleHandle module) = 0;
    // A loaded library's handle; an empty name (or the program's own executable name) gives the calling
    // program's handle, which no library shares.
    virtual ModuleHandle get_module_handle(std::string_view name) const = 0;
    virtual void* get_proc_address(ModuleHandle module, std::string_view name) const = 0;
    virtual void* get_proc_address(ModuleHandle module, int ordinal) const = 0;
    // A string resource of a loaded library, cut to size - 1 characters and terminated; the length copied,
    // 0 when there is no such string.
    virtual int load_string(ModuleHandle module, int id, char* buffer, int size) const = 0;
    // The file a module was loaded from: a program's executable ("C:\ORVIX\MDECK.EXE", module 0 being the
    // calling program) or a library in its folder; empty for an unknown module.
    virtual std::string get_module_file_name(ModuleHandle module) const = 0;
    // A zero-filled block shared by every process that has the module (a program or a library) loaded; it
    // keeps its address while any such process lives and vanishes with the last.
    virtual void* shared_section(std::string_view module, size_t size) = 0;
};

struct DialogTemplate;  // platform/resources/resource_types.h
struct ResourceId;      // platform/resources/resources.h
struct OPENFILENAME;    // platform/dialogs/file_dialog_codes.h

// A dialog procedure: TRUE for a message it handled, FALSE to leave it to the dialog manager. A message that
// needs a result other than TRUE gets it from set_window_long(hwnd, DWLP_MSGRESULT, result).
using DlgProc = std::function<intptr_t(Hwnd, uint32_t, Wparam, Lparam)>;

// The dialog manager (platform/dialogs): dialogs made from templates, modal and modeless, their items, and
// the keyboard interface. Positions in a template are dialog units.
class DialogManager {
  public:
    virtual ~DialogManager() = default;
    // A modeless dialog; 0 when there is no such template or a control cannot be made.
    virtual Hwnd create_dialog_param(ModuleHandle module, const ResourceId& name, Hwnd owner, DlgProc proc,
                                     Lparam param) = 0;
    virtual Hwnd create_dialog_indirect_param(const DialogTemplate& tmpl, Hwnd owner, DlgProc proc,
                                              Lparam param) = 0;
    // A modal dialog: the owner is disabled until end_dialog, whose result it returns (-1 when the dialog
    // cannot be made).
    virtual intptr_t dialog_box_param(ModuleHandle module, const ResourceId& name, Hwnd owner, DlgProc proc,
                                      Lparam param) = 0;
    virtual intptr_t dialog_box_indirect_param(const DialogTemplate& tmpl, Hwnd owner, DlgProc proc,
                                               Lparam param) = 0;
    // Runs a dialog made by create_dialog_* modally, as the dialog_box_* calls do (owner disabled, bounded
    // loop, destroyed at the end, end_dialog's result). `filter` sees each posted message before the keyboard
    // interface and answers true for one it has carried out (a dialog with keys of its own, a property sheet).
    virtual intptr_t run_modal_dialog(Hwnd dlg, std::function<bool(Msg*)> filter) = 0;
    virtual bool end_dialog(Hwnd dlg, intptr_t result) = 0;
    virtual Hwnd get_dlg_item(Hwnd dlg, int id) = 0;
    virtual int get_dlg_ctrl_id(Hwnd ctl) = 0;
    virtual std::string get_dlg_item_text(Hwnd dlg, int id) = 0;
    virtual bool set_dlg_item_text(Hwnd dlg, int id, std::string_view text) = 0;
    // The item's text as a number; `translated` says whether it was one (0 is returned when not).
    virtual uint32_t get_dlg_item_int(Hwnd dlg, int id, bool* translated, bool is_signed) = 0;
    virtual bool set_dlg_item_int(Hwnd dlg, int id, uint32_t value, bool is_signed) = 0;
    virtual bool check_dlg_button(Hwnd dlg, int id, uint32_t check) = 0;
    virtual bool check_radio_button(Hwnd dlg, int first_id, int last_id, int check_id) = 0;
    virtual uint32_t is_dlg_button_checked(Hwnd dlg, int id) = 0;
    virtual Lresult send_dlg_item_message(Hwnd dlg, int id, uint32_t msg, Wparam wp, Lparam lp) = 0;
    // Carries out a message meant for the dialog or its controls (keyboard interface included); false when
    // the message is not for this dialog.
    virtual bool is_dialog_message(Hwnd dlg, Msg* msg) = 0;
    virtual bool map_dialog_rect(Hwnd dlg, Rect* rect) = 0;
    virtual int32_t get_dialog_base_units() = 0;  // MAKELONG(x, y)
    virtual Hwnd get_next_dlg_tab_item(Hwnd dlg, Hwnd ctl, bool previous) = 0;
    virtual Hwnd get_next_dlg_group_item(Hwnd dlg, Hwnd ctl, bool previous) = 0;
    // The dialog class's procedure: a window procedure of a dialog's own class passes what it does not
    // handle here.
    virtual Lresult def_dlg_proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) = 0;
    // The file-open dialog (platform/dialogs/file_dialog_codes.h): true when a person chose a file; then
    // the block holds the full path. The reason for a false answer is comm_dlg_extended_error's (0: cancel).
    virtual bool get_open_file_name(OPENFILENAME* ofn) = 0;
    virtual uint32_t comm_dlg_extended_error() = 0;
};

class Dialogs : public DialogManager {
  public:
    virtual int message_box(Hwnd owner, std::string_view text, std::string_view caption, uint32_t type) = 0;
};

class Time {
  public:
    virtual ~Time() = default;
    virtual uint32_t get_tick_count() const = 0;
    virtual uint32_t time_get_time() const = 0;  // multimedia time
    virtual void sleep(uint32_t ms) = 0;
    // A one-shot timer: the callback runs outside every thread and may only post messages.
    virtual uint32_t time_set_event(uint32_t delay_ms, std::function<void()> callback) = 0;
    virtual bool time_kill_event(uint32_t id) = 0;
    // The multimedia timer's resolution range, and asking for a resolution (matched begin and end calls).
    virtual uint32_t time_get_dev_caps(TimeCaps* caps) const = 0;
    virtual uint32_t time_begin_period(uint32_t period_ms) = 0;
    virtual uint32_t time_end_period(uint32_t period_ms) = 0;
};

// Services of the emulated PC declared elsewhere: storage in platform/storage, devices in platform/media.
class Registry;
class FileSystem;
class IniFiles;
class Mci;
class Mixer;
class Sound;
class Input;
class Shell;
class Resources;
class Gdi;
class Dde;
class Automation;
class Internet;
namespace drive {
class Aspi;
}

class System {
  public:
    virtual ~System() = default;
    virtual Windows& windows() = 0;
    virtual Processes& processes() = 0;
    virtual Modules& modules() = 0;
    virtual Dialogs& dialogs() = 0;
    virtual Time& time() = 0;
    virtual Registry& registry() = 0;
    // Paths relative to a process's current directory are resolved against the directory the caller gives
    // (processes().get_current_directory()).
    virtual FileSystem& files() = 0;
    virtual IniFiles& ini() = 0;
    virtual Mci& mci() = 0;
    virtual Mixer& mixer() = 0;
    virtual Sound& sound() = 0;
    virtual Input& input() = 0;
    // The SCSI layer of the CD-ROM drives: the ASPI library's calls and the ASPI device.
    virtual drive::Aspi& aspi() = 0;
    // The shell and the window manager's menus: notification area, menus, accelerators, help, beep.
    virtual Shell& shell() = 0;
    // The modules' resources (strings, dialogs, menus, bitmaps, version information): platform/resources.
    virtual Resources& resources() = 0;
    // Drawing: device contexts, bitmaps, pens, brushes, fonts, palettes, icons (platform/gdi).
    virtual Gdi& gdi() = 0;
    // Dynamic data exchange between programs (platform/dde).
    virtual Dde& dde() = 0;
    // Automation objects served by running programs (platform/automation).
    virtual Automation& automation() = 0;
    // The internet library and its cache (platform/internet).
    virtual Internet& internet() = 0;
    // Reports an effect a person at the PC would notice (an event delivered, a monitor line) to the emulated
    // PC's transcript. This is the emulator's instrumentation: it changes nothing a program can see.
    virtual void observe(std::string_view kind, std::string_view fields) = 0;

    // Per-process storage for a library or program: one T per process, created on first use.
    template <typename T>
    T& process_local() {
        auto slot = process_slot(typeid(T));
        if (!*slot) *slot = std::make_shared<T>();
        return *static_cast<T*>(slot->get());
    }

  protected:
    virtual std::shared_ptr<void>* process_slot(std::type_index type) = 0;
};

// The platform of the calling emulated process.
System& sys();

}  // namespace orvix
