// Records the machine keeps per process, per thread and per window (private to the core).
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/machine.h"

namespace orvix {

Machine*& current_machine_slot();

// Makes a machine current while the host drives it, so that code running inside sees it through sys().
class Machine::Activation {
  public:
    explicit Activation(Machine* m) : saved_(current_machine_slot()) { current_machine_slot() = m; }
    ~Activation() { current_machine_slot() = saved_; }
    Activation(const Activation&) = delete;
    Activation& operator=(const Activation&) = delete;

  private:
    Machine* saved_;
};

// A message sent to another thread, waiting to be handled by it.
struct SentMessage {
    Hwnd hwnd = 0;
    uint32_t message = 0;
    Wparam wparam = 0;
    Lparam lparam = 0;
    Lresult result = 0;
    bool done = false;
    Thread* sender = nullptr;  // null for a notify message: nobody waits
};

struct TimerEntry {
    Hwnd hwnd = 0;
    uintptr_t id = 0;
    uint32_t period = 0;
    uint64_t due = 0;
};

// Posted messages beyond this are refused, as the platform refuses them when a queue is full.
inline constexpr size_t kPostedQueueLimit = 10000;

struct MessageQueue {
    Thread* thread = nullptr;
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::deque<Msg> posted;
    std::deque<Msg> input;
    std::vector<TimerEntry> timers;
    bool quit = false;
    int quit_code = 0;
    // What the thread is blocked on: only a thread waiting for messages (or for the answer to its own send)
    // handles incoming sends.
    enum class Wait { none, messages, reply } wait = Wait::none;
    bool idle_once = false;
    std::vector<Thread*> idle_waiters;
    uint32_t last_error = 0;
};

struct Window {
    Hwnd hwnd = 0;
    std::string class_name;
    std::string title;
    WndProc proc;
    WindowClass window_class;  // what the class gave the window (its procedure is `proc`)
    Thread* thread = nullptr;
    Pid pid = 0;
    Hwnd parent = 0;
    Hwnd owner = 0;
    uint32_t style = 0;
    uint32_t ex_style = 0;
    uintptr_t id = 0;
    Rect rect;  // a top-level window's on the screen; a child's in its parent's client coordinates
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
    bool restore_to_maximized = false;  // minimised from the maximised state
    Rect normal_rect;                   // the restored rectangle, kept while minimised or maximised
    bool enabled = true;
    uintptr_t menu = 0;  // menu bar (the shell's handle)
    uintptr_t icon_big = 0, icon_small = 0;
    // The part of the client area to paint (client coordinates), and whether its background is to be erased.
    std::optional<Rect> update;
    bool erase_pending = false;
    bool frame_pending = false;  // the frame and caption are to be drawn again
    Lparam user_data = 0;
    // The window longs of the class's extra bytes (wnd_extra), by offset.
    std::map<int, Lparam> extra;
    std::vector<Hwnd> children;  // in creation order
};

class Process {
  public:
    Pid pid = 0;
    Pid parent = 0;
    std::string exe_path;
    std::string display_name;
    std::string program_key;  // lower-case executable name: its shared sections' module name
    bool media_player = false;
    std::string command_line;
    std::string current_dir;
    Thread* thread = nullptr;
    bool exited = false;
    int exit_code = 0;
    bool terminated = false;
    int terminate_code = 0;
    struct Loaded {
        std::string key;  // lower-case library name
        int count = 0;
        bool attached = false;
    };
    std::vector<Loaded> libraries;  // in load order
    std::map<std::type_index, std::shared_ptr<void>> locals;
    std::vector<Thread*> exit_waiters;
};

// Unwinds a thread whose process calls exit_process; caught where the process's thread started.
struct ProcessExit {
    int code;
};

}  // namespace orvix
