// Processes of the emulated PC: start by command line, libraries, exit, waits, termination, shut-down.
#include <cassert>

#include "platform/core/machine.h"
#include "platform/core/machine_internal.h"
#include "platform/core/text.h"
#include "platform/storage/file_system.h"

namespace orvix {

namespace {

// How long one window may take over each end-of-session message (virtual time).
constexpr uint32_t kEndSessionTimeoutMs = 5000;

// What an "external" program does: it owns one top-level window titled after itself and closes with it.
int external_program(const std::string& title, int show) {
    // finish_process drops classes by owner pid, so this process registers its own class even when
    // another external program is already running.
    Windows& win = sys().windows();
    win.register_class(WindowClass{"ExternalProgram",
                                   [](Hwnd h, uint32_t m, Wparam wp, Lparam lp) -> Lresult {
                                       if (m == WM_DESTROY) {
                                           // Ending the window ends the program: the quit message
                                           // stops the loop below, and its 0 comes back in
                                           // msg.wparam as the exit code.
                                           sys().windows().post_quit_message(0);
                                           return 0;
                                       }
                                       return sys().windows().def_window_proc(h, m, wp, lp);
                                   },
                                   0});
    CreateWindowArgs args;
    args.class_name = "ExternalProgram";
    args.title = title;
    args.style = WS_OVERLAPPEDWINDOW;
    const Hwnd hwnd = win.create_window(args);
    // Without a window there would be nothing to post a quit message, so the program gives up here
    // with exit code 1 instead of entering the loop.
    if (!hwnd) return 1;
    win.show_window(hwnd, show);
    Msg msg;
    while (win.get_message(&msg)) win.dispatch_message(msg);
    return static_cast<int>(msg.wparam);
}

struct ParsedCommand {
    std::string exe;        // as written, without quotes
    std::string arguments;  // the rest, leading blanks removed
};

// The program is the first word, or the quoted text when the line starts with a quote.
ParsedCommand parse_command_line(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && line[i] == ' ') ++i;
    ParsedCommand out;
    if (i < line.size() && line[i] == '"') {
        // For "C:\My Games\A.EXE" /s the quoted text keeps its blank, so exe is C:\My Games\A.EXE
        // and arguments is /s. A quote that is not closed takes the whole rest of the line as the
        // program.
        const size_t end = line.find('"', i + 1);
        out.exe = std::string(
            line.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1));
        // The npos case needs its own branch, because npos + 1 would wrap to 0 and read the line
        // again from its start.
        i = end == std::string_view::npos ? line.size() : end + 1;
    } else {
        // Without quotes the first blank ends the program: C:\My Games\A.EXE splits into C:\My and
        // Games\A.EXE.
        const size_t end = line.find(' ', i);
        out.exe =
            std::string(line.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
        i = end == std::string_view::npos ? line.size() : end;
    }
    while (i < line.size() && line[i] == ' ') ++i;
    // At the end of the line i equals line.size(), which substr accepts and answers with an empty
    // string. Trailing blanks of the arguments are kept.
    out.arguments = std::string(line.substr(i));
    return out;
}

std::string base_name(std::string_view path) {
    const size_t slash = path.find_last_of("\\/");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string folder_of(std::string_view path) {
    const size_t slash = path.find_last_of('\\');
    if (slash == std::string_view::npos) return std::string();
    if (slash == 2 && path.size() > 1 && path[1] == ':') return std::string(path.substr(0, 3));
    return std::string(path.substr(0, slash));
}

std::string join_path(std::string_view dir, std::string_view name) {
    std::string out(dir);
    if (!out.empty() && out.back() != '\\') out += '\\';
    out += name;
    return out;
}

}  // namespace

// finish_process leaves the record in the table, so a process found here may already have exited
// and callers that care must test `exited`. The records are held by unique_ptr, so the pointer
// stays good while the table grows.
static Process* find(const std::map<Pid, std::unique_ptr<Process>>& table, Pid pid) {
    auto it = table.find(pid);
    return it == table.end() ? nullptr : it->second.get();
}

Process* Machine::find_process(Pid pid) const {
    return find(processes_, pid);
}

Result<ProcessInfo, uint32_t> Machine::create_process(std::string_view command_line, int show,
                                                      std::optional<std::string> current_dir) {
    return start_process(command_line, std::nullopt, show, std::move(current_dir));
}

// An exe of A.EXE with the arguments x, "two words" and an empty one becomes the line "A.EXE" x
// "two words" "". start_process still parses that line to find the program, but the argument list
// travels beside it in StartInfo, unsplit.
Result<ProcessInfo, uint32_t> Machine::create_process_with_arguments(std::string_view exe,
                                                                     std::vector<std::string> args, int show,
                                                                     std::optional<std::string> current_dir) {
    // The transcript shows a readable command line; the child gets the arguments themselves.
    auto quoted = [](std::string_view text) {
        std::string q(1, '"');
        q.append(text);
        q.push_back('"');
        return q;
    };
    // The program is quoted even without blanks, so that parse_command_line takes a path with
    // blanks as one piece.
    std::string line = quoted(exe);
    for (const auto& a : args) {
        line.push_back(' ');
        // An empty argument is quoted too; otherwise it would leave nothing but a blank in the
        // line.
        line.append(a.find_first_of(" \"") == std::string::npos && !a.empty() ? a : quoted(a));
    }
    return start_process(line, std::move(args), show, std::move(current_dir));
}

// Finds the program and its path, checks that the file exists, enters the process in the table and
// gives it a thread that runs run_process. Both failures return before a pid is used up, leaving
// just a launch-failed record.
Result<ProcessInfo, uint32_t> Machine::start_process(std::string_view command_line,
                                                     std::optional<std::vector<std::string>> argv, int show,
                                                     std::optional<std::string> current_dir) {
    const ParsedCommand cmd = parse_command_line(command_line);
    if (cmd.exe.empty()) {
        record("launch-failed", Transcript::quote(command_line));
        return unexpected(ERROR_INVALID_PARAMETER);
    }
    std::string file = base_name(cmd.exe);
    if (file.find('.') == std::string::npos) file += ".EXE";
    // The table is keyed by lower-case file name with extension: C:\GAMES\Chess becomes Chess.EXE
    // and is looked up as chess.exe. The folder plays no part in the match. A name that is not
    // found is no error by itself; run_process then falls back to external_program.
    auto program = programs_.find(to_lower(file));
    const Program* prog = program == programs_.end() ? nullptr : &program->second;

    Process* creator = current_process();
    std::string exe_path;
    // A colon or backslash marks a path. One with a drive letter is used as written; another is
    // taken relative to the creator's current folder, or to C:\WINDOWS when no process is creating
    // it.
    if (cmd.exe.find_first_of(":\\") != std::string::npos) {
        exe_path = cmd.exe.size() > 1 && cmd.exe[1] == ':'
                       ? cmd.exe
                       : join_path(creator ? creator->current_dir : std::string("C:\\WINDOWS"), cmd.exe);
        // The names differ just when the extension was added above, so the path gets the same
        // extension.
        if (file != base_name(cmd.exe)) exe_path += ".EXE";
    } else if (creator && executable_check_ && executable_check_(join_path(creator->current_dir, file))) {
        // A bare name is looked for in the creator's current folder first (a disc's SETUP.EXE).
        exe_path = join_path(creator->current_dir, file);
    } else {
        // A bare name that is not in the creator's folder resolves to the registered program's
        // install folder and file name, or to C:\WINDOWS for an unregistered one.
        exe_path =
            join_path(prog ? prog->install_dir : std::string("C:\\WINDOWS"), prog ? prog->exe_name : file);
    }
    if (executable_check_ && !executable_check_(exe_path)) {
        record("launch-failed", Transcript::quote(command_line));
        return unexpected(ERROR_FILE_NOT_FOUND);
    }

    auto owned = std::make_unique<Process>();
    // The raw pointer stays valid after the move below, since the table takes over the same
    // object.
    Process* p = owned.get();
    p->pid = next_pid_++;
    p->parent = creator ? creator->pid : 0;
    p->exe_path = exe_path;
    // The last dot ends the name, so Foo.Bar.EXE is shown as foo.bar. A dot is certain to be
    // there, because the extension was added when it was missing.
    p->display_name = prog ? prog->display_name : to_lower(file.substr(0, file.rfind('.')));
    p->program_key = to_lower(file);
    p->media_player = prog && prog->media_player;
    p->command_line = std::string(command_line);
    // An explicit folder wins, then the creator's, and a process without a creator starts in the
    // folder of its own file.
    p->current_dir = current_dir ? *current_dir : (creator ? creator->current_dir : folder_of(exe_path));
    processes_[p->pid] = std::move(owned);
    // Paired with the module_release of the same key in finish_process; a new way to end a process
    // must keep the two balanced.
    module_acquire(p->program_key);
    record("start", std::to_string(p->pid) + " " + p->display_name + " " + Transcript::quote(command_line));

    // The strings are copied, and the thread captures the whole StartInfo by value, so nothing in
    // it refers to the caller's command line.
    StartInfo info{std::string(command_line), cmd.arguments, show, std::move(argv)};
    // run_process reads p->thread at once, so the new thread must not run before this assignment
    // is done.
    p->thread = spawn_thread(p->display_name, p, [this, p, prog, info] { run_process(p, prog, info); });
    return ProcessInfo{p->pid, p->thread->id()};
}

// The body of a process's thread. exit_process and terminate_process end a program by throwing
// through it to the handlers here; a plain return and both exceptions then meet in finish_process.
// The exit code comes from main, from ProcessExit or from terminate_code respectively.
void Machine::run_process(Process* p, const Program* program, StartInfo info) {
    // Terminated before it ever ran: it ends at once, having run nothing.
    if (p->thread->kill_requested) {
        finish_process(p, p->terminate_code);
        return;
    }
    int code = 0;
    bool detach = false;
    try {
        bool attached = true;
        if (program) {
            // Libraries attach in the listed order, and the first failure stops the rest and keeps
            // main from running.
            for (const auto& lib : program->libraries) {
                if (!attach_library(p, lib)) {
                    attached = false;
                    break;
                }
            }
        }
        if (!attached) {
            code = STATUS_DLL_INIT_FAILED;
        } else {
            code = program ? program->main(info) : external_program(base_name(p->exe_path), info.show);
        }
        // Also reached when a library failed to attach, so detach_all runs for that case too.
        detach = true;
    } catch (const ProcessExit& e) {
        code = e.code;
        detach = true;
    } catch (const ThreadUnwind&) {
        // Terminated: the libraries are not told, as on the platform.
        code = p->terminate_code;
    }
    // The libraries' detach may block (outside any exception handler); a termination meanwhile still ends the
    // process.
    if (detach) {
        try {
            detach_all(p);
        } catch (const ThreadUnwind&) {
            // The termination replaces the earlier result: a program that returned 0 but is
            // terminated with 5 during detach exits with 5.
            code = p->terminate_code;
        }
    }
    finish_process(p, code);
}

// Runs on the ending process's own thread. The order matters: windows, messages, modules and
// timers go first, then the listeners are told, and at the end `exited` is set and the waiters are
// woken.
void Machine::finish_process(Process* p, int exit_code) {
    // Windows and classes go with their process; what was sent to its thread is answered with 0.
    std::vector<Hwnd> own;
    // The handles are collected first, so that removing records cannot disturb the walk over
    // windows_.
    for (const auto& [hwnd, w] : windows_)
        if (w->pid == p->pid && w->parent == 0) own.push_back(hwnd);
    for (Hwnd h : own) remove_window_record(h);
    std::erase_if(classes_, [p](const auto& entry) { return entry.first.first == p->pid; });
    MessageQueue& q = *p->thread->queue;
    for (auto& sm : q.sent) {
        // Marked done before the wake, so the sender finds its message answered when it runs
        // again.
        sm->done = true;
        if (sm->sender) scheduler_.wake(sm->sender);
    }
    q.sent.clear();
    q.posted.clear();
    q.input.clear();
    q.timers.clear();
    // These waiters test `exited`, which is set further down; when they run after that,
    // wait_for_input_idle answers WAIT_FAILED.
    for (Thread* t : q.idle_waiters) scheduler_.wake(t);
    q.idle_waiters.clear();
    // Libraries that a terminated process still held.
    while (!p->libraries.empty()) {
        module_release(p->libraries.back().key);
        p->libraries.pop_back();
    }
    p->locals.clear();
    for (auto it = mm_timers_.begin(); it != mm_timers_.end();) {
        if (it->second.owner == p->pid) {
            // The callback is cancelled while the entry still holds its handle; left scheduled, it
            // could fire for a process that is gone.
            scheduler_.cancel_callback(it->second.callback);
            it = mm_timers_.erase(it);
        } else {
            ++it;
        }
    }
    // Listeners run before `exited` is set, so process_alive still answers true for this pid and
    // its record can be looked up.
    for (const auto& listener : exit_listeners_) listener(p->pid);
    module_release(p->program_key);
    // Flag and exit code must both be set before exit_waiters are woken, because a woken thread
    // tests the one and may then read the other.
    p->exited = true;
    p->exit_code = exit_code;
    record("exit", std::to_string(p->pid) + " " + p->display_name + " " + std::to_string(exit_code));
    for (Thread* t : p->exit_waiters) scheduler_.wake(t);
    p->exit_waiters.clear();
}

// Blocks the calling thread, listed among `waiters` while it waits, until done() answers a result or the
// timeout passes.
template <typename Done>
uint32_t Machine::wait_on(std::vector<Thread*>& waiters, uint32_t timeout_ms, Done done) {
    // Computed even for INFINITE, where it goes unused. With a timeout of 0 the condition is
    // tested once and the call returns without blocking.
    const uint64_t deadline = clock_.now() + timeout_ms;
    Thread* self = scheduler_.current();
    assert(self && "waits need an emulated thread");
    for (;;) {
        // Tested before the deadline, so a result that arrives exactly at the timeout still
        // counts.
        if (std::optional<uint32_t> result = done()) return *result;
        if (timeout_ms != INFINITE && clock_.now() >= deadline) return WAIT_TIMEOUT;
        if (self->kill_requested) return WAIT_FAILED;  // being unwound: no more waiting
        waiters.push_back(self);
        scheduler_.block(timeout_ms == INFINITE ? std::nullopt : std::optional<uint64_t>(deadline));
        // A wake by timeout leaves the thread in the list, so it is taken out here; if
        // finish_process has already cleared the list, this does nothing. The loop then tests
        // again, since a wake alone does not prove the condition.
        std::erase(waiters, self);
    }
}

uint32_t Machine::wait_for_input_idle(Pid pid, uint32_t timeout_ms) {
    Process* p = find(processes_, pid);
    if (!p) return WAIT_FAILED;
    // `exited` is tested first, so a process that was idle once and has since ended gives
    // WAIT_FAILED.
    return wait_on(p->thread->queue->idle_waiters, timeout_ms, [p]() -> std::optional<uint32_t> {
        if (p->exited) return WAIT_FAILED;
        if (p->thread->queue->idle_once) return WAIT_OBJECT_0;
        return std::nullopt;
    });
}

uint32_t Machine::wait_for_process(Pid pid, uint32_t timeout_ms) {
    Process* p = find(processes_, pid);
    if (!p) return WAIT_FAILED;
    return wait_on(p->exit_waiters, timeout_ms, [p]() -> std::optional<uint32_t> {
        if (p->exited) return WAIT_OBJECT_0;
        return std::nullopt;
    });
}

// An empty result means either a running process or an unknown pid; `known` tells them apart.
std::optional<int> Machine::get_exit_code(Pid pid, bool* known) const {
    Process* p = find(processes_, pid);
    if (known) *known = p != nullptr;
    if (!p || !p->exited) return std::nullopt;
    return p->exit_code;
}

// Returning true means the end was requested, not that it has happened: another thread has yet to
// be scheduled, unwind and reach finish_process. When a process terminates itself, the call does
// not return. A second call before the exit code is picked up replaces the code.
bool Machine::terminate_process(Pid pid, int exit_code) {
    Process* p = find(processes_, pid);
    if (!p || p->exited) return false;
    p->terminated = true;
    p->terminate_code = exit_code;
    p->thread->kill_requested = true;
    if (scheduler_.current() == p->thread) throw ThreadUnwind{};
    scheduler_.wake(p->thread);
    return true;
}

// Does not return. The exception unwinds the program's stack, running its destructors, up to
// run_process; program code that swallows it with a catch-all would keep the process going.
void Machine::exit_process(int exit_code) {
    assert(current_process() && "only a process can exit");
    throw ProcessExit{exit_code};
}

std::vector<ProcessEntry> Machine::snapshot() const {
    std::vector<ProcessEntry> out;
    for (const auto& [pid, p] : processes_)
        if (!p->exited)
            out.push_back({pid, p->thread ? p->thread->id() : 0, p->parent, p->exe_path, p->display_name});
    return out;
}

Pid Machine::get_current_process_id() const {
    Process* p = current_process();
    return p ? p->pid : 0;
}

uint32_t Machine::get_current_thread_id() const {
    Thread* t = scheduler_.current();
    return t ? t->id() : 0;
}

std::string Machine::get_current_directory() const {
    Process* p = current_process();
    return p ? p->current_dir : std::string("C:\\");
}

bool Machine::set_current_directory(std::string_view dir) {
    Process* p = current_process();
    if (!p || dir.empty()) return false;
    if (devices_.files) {
        // The folder must exist; a drive without a disc has none.
        auto full = devices_.files->full_path(dir, p->current_dir);
        // A failed full_path passes its error on in `attributes`, so one test below covers a bad
        // path, a missing folder and a plain file. It also means *full is valid once that test has
        // passed.
        auto attributes = full ? devices_.files->get_attributes(*full, p->current_dir)
                               : Result<uint32_t, WinError>(unexpected(full.error()));
        if (!attributes || !(*attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            set_last_error(attributes ? ERROR_DIRECTORY : attributes.error());
            return false;
        }
        p->current_dir = *full;
        return true;
    }
    // Without a file system the folder is taken as written, unchecked and not made absolute.
    p->current_dir = std::string(dir);
    return true;
}

uint32_t Machine::get_last_error() const {
    Thread* t = scheduler_.current();
    // The error is kept in the thread's queue, so threads do not overwrite each other's; outside
    // an emulated thread it reads as 0 and setting it does nothing.
    return t && t->queue ? t->queue->last_error : 0;
}

void Machine::set_last_error(uint32_t error) {
    Thread* t = scheduler_.current();
    if (t && t->queue) t->queue->last_error = error;
}

void Machine::exit_windows_reboot() {
    // Repeated requests leave one record in the transcript.
    if (!reboot_requested_) record("reboot");
    reboot_requested_ = true;
}

void Machine::add_process_exit_listener(std::function<void(Pid)> listener) {
    exit_listeners_.push_back(std::move(listener));
}

bool Machine::current_process_is_media_player() const {
    Process* p = current_process();
    return p && p->media_player;
}

bool Machine::process_alive(Pid pid) const {
    Process* p = find(processes_, pid);
    return p && !p->exited;
}

size_t Machine::process_count() const {
    size_t n = 0;
    for (const auto& [pid, p] : processes_) n += p->exited ? 0 : 1;
    return n;
}

std::optional<Pid> Machine::find_process_by_name(std::string_view display_name) const {
    // The table is ordered by pid, so of several running processes with the same name the lowest
    // pid is returned.
    for (const auto& [pid, p] : processes_)
        if (!p->exited && iequals(p->display_name, display_name)) return pid;
    return std::nullopt;
}

Result<ProcessInfo, uint32_t> Machine::shell_execute(std::string_view command_line, int show) {
    Activation active(this);
    const ParsedCommand cmd = parse_command_line(command_line);
    std::optional<std::string> dir;
    // D:\SETUP.EXE starts in D:\, while a bare name leaves the choice to start_process.
    if (cmd.exe.find('\\') != std::string::npos) dir = folder_of(cmd.exe);
    auto result = create_process(command_line, show, dir);
    // Gives the new process a chance to run before the caller gets the result.
    scheduler_.run_ready();
    return result;
}

void Machine::shutdown(uint64_t grace_ms) {
    Activation active(this);
    // The pids are fixed here in ascending order; a process started during the shut-down is not in
    // the list.
    std::vector<Pid> order;
    for (const auto& [pid, p] : processes_)
        if (!p->exited) order.push_back(pid);
    // As the platform ends a session: every program's top-level windows are asked whether it may end, then
    // told that it ends, so that each runs its own shut-down; only then are they closed.
    std::vector<Hwnd> top_level;
    for (Pid pid : order)
        for (Hwnd h : zorder_)
            if (window(h)->pid == pid) top_level.push_back(h);
    // No answer is looked at: a program that refuses WM_QUERYENDSESSION is still sent
    // WM_ENDSESSION, with wparam 1 for a session that really ends.
    for (const uint32_t message : {WM_QUERYENDSESSION, WM_ENDSESSION}) {
        run_task(
            "end session",
            [this, top_level, message] {
                // Handling one message may destroy windows further down the list, so the handles
                // are looked up again before use.
                for (Hwnd h : top_level)
                    if (window(h))
                        send_message_timeout(h, message, message == WM_ENDSESSION ? 1 : 0, 0,
                                             kEndSessionTimeoutMs, nullptr);
            },
            grace_ms);
    }
    for (Pid pid : order) {
        Process* p = find(processes_, pid);
        if (p->exited) continue;  // an earlier one took it along
        for (Hwnd h : std::vector<Hwnd>(zorder_)) {
            Window* w = window(h);
            if (w && w->pid == pid) post_message(h, WM_CLOSE, 0, 0);
        }
        // The grace period starts anew for each process: three programs that ignore WM_CLOSE with
        // grace_ms at 2000 take about 6000 ms in this loop.
        scheduler_.run_until_pred([p] { return p->exited; }, clock_.now() + grace_ms);
        if (!p->exited) {
            terminate_process(pid, 0);
            // terminate_process just wakes the thread; it has to run here to unwind and reach
            // finish_process.
            scheduler_.run_ready();
        }
    }
}

}  // namespace orvix
