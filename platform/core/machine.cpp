/*
 * Drives the scheduler for host calls and answers programs' calls about modules, message boxes and
 * timers. Host entry points put an Activation in place first, so that code reached through sys()
 * finds this machine, and then let the scheduler run threads in virtual time. Threads made here
 * get a message queue and, unless they are system tasks, a process; module calls find their caller
 * through that process. Library loads are counted twice over, per process in its own list and
 * across processes in module_users_, and the second count decides how long a shared section lives.
 */
#include "platform/core/machine.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include "platform/core/machine_internal.h"
#include "platform/core/text.h"
#include "platform/resources/resource_types.h"

namespace orvix {

// Hands out a reference, so the same slot serves for reading and for setting. Being thread_local,
// it gives each host thread its own current machine.
Machine*& current_machine_slot() {
    thread_local Machine* current = nullptr;
    return current;
}

Machine* Machine::current() {
    return current_machine_slot();
}

System& sys() {
    Machine* m = Machine::current();
    assert(m && "sys() is only available inside an emulated PC");
    return *m;
}

// The scheduler is built on clock_, so clock_ has to stay declared before scheduler_ in the class.
Machine::Machine(MachineConfig config) : config_(config), clock_(config.uptime_ms), scheduler_(clock_) {}

Machine::~Machine() {
    Activation active(this);
    // End every process without running its libraries' detach, as a power-off would, and let each thread
    // unwind so that what lives on its stack is destroyed.
    for (auto& [pid, p] : processes_) {
        // Marked as terminated before its thread is woken, so that the process already counts as
        // killed while it unwinds.
        if (!p->exited && p->thread) {
            p->terminated = true;
            p->thread->kill_requested = true;
            scheduler_.wake(p->thread);
        }
    }
    // The queues cover the threads that belong to no process as well, such as a run_task that went
    // past its limit.
    for (auto& [thread, q] : queues_) {
        if (thread->state() != Thread::State::finished) {
            thread->kill_requested = true;
            scheduler_.wake(thread);
        }
    }
    // The woken threads unwind here, while the windows, queues and devices they may touch still
    // exist.
    scheduler_.run_ready();
    // The devices go last in, first out (CD audio before the MCI it plays through).
    while (!kept_.empty()) kept_.pop_back();
}

namespace {
// Virtual time is exact to the millisecond, whatever resolution a program asks for.
constexpr uint32_t kTimerPeriodMin = 1;
constexpr uint32_t kTimerPeriodMax = 1000000;

// Device pointers are plain and not owned; keep() holds their owners. A device must be plugged in
// through devices() before its accessor is first called.
template <typename T>
T& device(T* d) {
    assert(d && "the device is not installed on this machine");
    return *d;
}
}  // namespace

Registry& Machine::registry() {
    return device(devices_.registry);
}
FileSystem& Machine::files() {
    return device(devices_.files);
}
IniFiles& Machine::ini() {
    return device(devices_.ini);
}
Mci& Machine::mci() {
    return device(devices_.mci);
}
Mixer& Machine::mixer() {
    return device(devices_.mixer);
}
Sound& Machine::sound() {
    return device(devices_.sound);
}
Input& Machine::input() {
    return device(devices_.input);
}
drive::Aspi& Machine::aspi() {
    return device(devices_.aspi);
}
Resources& Machine::resources() {
    return device(devices_.resources);
}
Gdi& Machine::gdi() {
    return device(devices_.gdi);
}
Dde& Machine::dde() {
    return device(devices_.dde);
}
Automation& Machine::automation() {
    return device(devices_.automation);
}
Internet& Machine::internet() {
    return device(devices_.internet);
}

void Machine::add_program(Program program) {
    // The key is taken before the move empties the name. Adding the same name again, in whatever
    // case, replaces the earlier entry.
    std::string key = to_lower(program.exe_name);
    programs_[key] = std::move(program);
}

void Machine::add_library(Library library) {
    std::string key = to_lower(library.name);
    libraries_[key] = std::move(library);
}

void Machine::set_executable_check(std::function<bool(const std::string&)> check) {
    executable_check_ = std::move(check);
}

void Machine::record(std::string_view kind, std::string_view fields) {
    transcript_.record(clock_.now(), kind, fields);
}

void Machine::run_for(uint64_t ms) {
    Activation active(this);
    scheduler_.run_until(clock_.now() + ms);
}

bool Machine::run_until(const std::function<bool()>& pred, uint64_t limit_ms) {
    Activation active(this);
    return scheduler_.run_until_pred(pred, clock_.now() + limit_ms);
}

void Machine::run_ready() {
    Activation active(this);
    scheduler_.run_ready();
}

// The queue is attached before the body first runs, so message calls work from its first line.
// queues_ owns the queue and the thread keeps a plain pointer, which stays good because moving the
// unique_ptr does not move the queue itself.
Thread* Machine::spawn_thread(std::string name, Process* process, std::function<void()> body) {
    Thread* t = scheduler_.spawn(std::move(name), std::move(body));
    auto q = std::make_unique<MessageQueue>();
    q->thread = t;
    t->process = process;
    t->queue = q.get();
    queues_[t] = std::move(q);
    return t;
}

void Machine::spawn_system_thread(std::string name, std::function<void()> fn) {
    spawn_thread(std::move(name), nullptr, std::move(fn));
}

bool Machine::run_task(std::string name, std::function<void()> fn, uint64_t limit_ms) {
    Activation active(this);
    // The flag outlives this call: a task that runs past the limit still sets it later.
    auto done = std::make_shared<bool>(false);
    // fn is moved into the thread for the same reason: it may still be running after this call has
    // returned. Whatever fn captures must live as long, so callers should not capture their own
    // locals by reference.
    spawn_thread(std::move(name), nullptr, [done, fn = std::move(fn)] {
        fn();
        *done = true;
    });
    const bool ended = scheduler_.run_until_pred([&] { return *done; }, clock_.now() + limit_ms);
    // Let whatever the task set in motion at this instant run too.
    scheduler_.run_ready();
    // Tells whether the task ended within the limit; one that finishes only in the run just above
    // still counts as not ended.
    return ended;
}

MessageQueue& Machine::current_queue() {
    Thread* t = scheduler_.current();
    assert(t && "message calls need an emulated thread");
    return *t->queue;
}

// Null on the host side and in system tasks, so callers that need a process must check.
Process* Machine::current_process() const {
    Thread* t = scheduler_.current();
    return t ? t->process : nullptr;
}

// One slot for each type in each process; the first request for a type creates it empty.
std::shared_ptr<void>* Machine::process_slot(std::type_index type) {
    Process* p = current_process();
    assert(p && "per-process state needs a process");
    return &p->locals[type];
}

// ----------------------------------------------------------------------------------------------------------
// Modules

void Machine::module_acquire(const std::string& key) {
    // Counts processes, not loads: attach_library comes here once per process, and repeated loads
    // raise only that process's own count.
    ++module_users_[key];
}

void Machine::module_release(const std::string& key) {
    auto it = module_users_.find(key);
    assert(it != module_users_.end() && it->second > 0);
    // When the last process lets go, the shared section goes too, and the next load starts from a
    // fresh zero-filled one.
    if (--it->second == 0) {
        module_users_.erase(it);
        shared_sections_.erase(key);
    }
}

bool Machine::attach_library(Process* p, const std::string& name) {
    const std::string key = to_lower(name);
    auto lib = libraries_.find(key);
    if (lib == libraries_.end()) return false;
    for (auto& loaded : p->libraries) {
        if (loaded.key == key) {
            // A repeated load in the same process only counts; attach does not run again.
            ++loaded.count;
            return true;
        }
    }
    // Listed before attach runs, so that during attach the library's handle can already be looked
    // up and a nested load of the same library ends in the count above instead of recursing.
    p->libraries.push_back({key, 1, false});
    module_acquire(key);
    // A library without an attach function always loads.
    const bool ok = !lib->second.attach || lib->second.attach();
    if (!ok) {
        // The entry may have moved if attach loaded further libraries.
        for (auto it = p->libraries.begin(); it != p->libraries.end(); ++it) {
            if (it->key == key) {
                p->libraries.erase(it);
                break;
            }
        }
        module_release(key);
        return false;
    }
    // Searched again because attach may have grown the list. Only entries marked here get a detach
    // call later.
    for (auto& loaded : p->libraries)
        if (loaded.key == key) loaded.attached = true;
    return true;
}

// Unloads in reverse order of loading, one detach per library however high its count. Each entry
// is copied and removed before its detach runs, and the loop looks at the list afresh each time,
// so a detach may itself load or free libraries.
void Machine::detach_all(Process* p) {
    while (!p->libraries.empty()) {
        Process::Loaded loaded = p->libraries.back();
        p->libraries.pop_back();
        auto lib = libraries_.find(loaded.key);
        if (loaded.attached && lib != libraries_.end() && lib->second.detach) lib->second.detach();
        module_release(loaded.key);
    }
}

// A module handle is the library's position in the table plus one, so 0 stays "no module".
ModuleHandle Machine::load_library(std::string_view name) {
    Process* p = current_process();
    // Gives 0 outside a process, for a library not in the table and for one whose attach refuses.
    if (!p || !attach_library(p, std::string(name))) return 0;
    return get_module_handle(name);
}

// Undoes one load. After two loads the first call takes the count from 2 to 1 and returns true
// without a detach; the second detaches. A program's handle matches no entry and gives false.
bool Machine::free_library(ModuleHandle module) {
    Process* p = current_process();
    if (!p || module == 0) return false;
    for (auto it = p->libraries.begin(); it != p->libraries.end(); ++it) {
        if (get_module_handle(it->key) != module) continue;
        if (--it->count > 0) return true;
        // Copied because the erase destroys the entry, which has to be gone before detach runs.
        Process::Loaded loaded = *it;
        p->libraries.erase(it);
        auto lib = libraries_.find(loaded.key);
        if (loaded.attached && lib->second.detach) lib->second.detach();
        module_release(loaded.key);
        return true;
    }
    return false;
}

namespace {
// Programs' handles start here, so that no program shares a handle with a library.
constexpr ModuleHandle kFirstProgramHandle = 0x400000;

// The handle is the entry's place in the map's key order: with "a.dll" and "b.dll" in the table
// and first = 1, "b.dll" gets 2. Adding an entry that sorts earlier shifts those behind it, so the
// tables should be complete before handles are given out.
template <typename Map>
ModuleHandle handle_in(const Map& table, const std::string& key, ModuleHandle first) {
    ModuleHandle index = first;
    for (const auto& [k, entry] : table) {
        if (k == key) return index;
        ++index;
    }
    return 0;
}

// The reverse of handle_in: with three entries and first = 1, handles 1 to 3 give an entry and 4
// gives null. The lower bound is tested first so that the subtraction cannot go below zero.
template <typename Map>
auto entry_at(const Map& table, ModuleHandle module, ModuleHandle first) -> decltype(&table.begin()->second) {
    if (module < first || module - first >= table.size()) return nullptr;
    return &std::next(table.begin(), static_cast<std::ptrdiff_t>(module - first))->second;
}
}  // namespace

ModuleHandle Machine::get_module_handle(std::string_view name) const {
    const std::string key = to_lower(name);
    Process* p = current_process();
    if (!p) return 0;
    // An empty name means the caller's own program.
    if (key.empty() || key == p->program_key)
        return handle_in(programs_, p->program_key, kFirstProgramHandle);
    // A library counts only if the calling process has loaded it, even when others have.
    bool loaded = false;
    for (const auto& l : p->libraries) loaded = loaded || l.key == key;
    return loaded ? handle_in(libraries_, key, 1) : 0;
}

namespace {
template <typename Map, typename Key>
void* lookup_export(const Map& table, const Key& key) {
    auto it = table.find(key);
    return it == table.end() ? nullptr : it->second;
}
}  // namespace

// Looks at the whole table, loaded or not, so it also works for host calls made outside any
// process.
const Library* Machine::library_of(ModuleHandle module) const {
    return entry_at(libraries_, module, 1);
}

const Program* Machine::program_of(ModuleHandle module) const {
    return entry_at(programs_, module, kFirstProgramHandle);
}

std::string Machine::get_module_file_name(ModuleHandle module) const {
    if (module == 0) module = get_module_handle("");
    // The calling program is where it was started from (a copy on a disc, say), not only where it is
    // installed.
    if (const Process* p = current_process(); p && module != 0 && module == get_module_handle(""))
        return p->exe_path;
    if (const Program* prog = program_of(module)) return prog->install_dir + "\\" + prog->exe_name;
    if (const Library* lib = library_of(module))
        return (lib->install_dir.empty() ? std::string("C:\\WINDOWS\\SYSTEM") : lib->install_dir) + "\\" +
               lib->name;
    return {};
}

const ResourceSet* Machine::module_resources(ModuleHandle module) const {
    if (const Program* prog = program_of(module)) return prog->resources.get();
    if (const Library* lib = library_of(module)) return lib->resources.get();
    return nullptr;
}

// Tries every handle in both ranges, programs first, and compares paths without regard to case.
// Called from inside a process, its own program matches by the path it was started from, not by
// its install folder.
ModuleHandle Machine::module_of_file(std::string_view path) const {
    for (ModuleHandle h = kFirstProgramHandle; h < kFirstProgramHandle + programs_.size(); ++h)
        if (iequals(get_module_file_name(h), path)) return h;
    for (ModuleHandle h = 1; h <= libraries_.size(); ++h)
        if (iequals(get_module_file_name(h), path)) return h;
    return 0;
}

// Export names are matched with their case. Programs export nothing here, so a program's handle
// gives null.
void* Machine::get_proc_address(ModuleHandle module, std::string_view name) const {
    const Library* lib = library_of(module);
    return lib ? lookup_export(lib->exports, std::string(name)) : nullptr;
}

void* Machine::get_proc_address(ModuleHandle module, int ordinal) const {
    const Library* lib = library_of(module);
    return lib ? lookup_export(lib->ordinals, ordinal) : nullptr;
}

// Strings come from the module's compiled resources; a library's own `strings` table is looked at first.
int Machine::load_string(ModuleHandle module, int id, char* buffer, int size) const {
    if (!buffer || size <= 0) return 0;
    if (module == 0) module = get_module_handle("");
    const std::string* text = nullptr;
    if (const Library* lib = library_of(module)) {
        auto it = lib->strings.find(id);
        if (it != lib->strings.end()) text = &it->second;
    }
    const ResourceSet* set = module_resources(module);
    // The range is checked before the cast, which would otherwise wrap: id 0x10001 would find
    // string 1.
    if (!text && set && id >= 0 && id <= 0xFFFF) {
        auto it = set->strings.find(static_cast<uint16_t>(id));
        if (it != set->strings.end()) text = &it->second;
    }
    if (!text) {
        buffer[0] = '\0';
        return 0;
    }
    // One byte is kept for the terminator: "Hello" into a buffer of 4 gives "Hel" and returns 3.
    const int n = std::min(static_cast<int>(text->size()), size - 1);
    std::copy_n(text->data(), n, buffer);
    buffer[n] = '\0';
    return n;
}

// Also null while the module is loaded but no one has asked for its section yet. The pointer is
// good only until the last process releases the module.
const void* Machine::find_shared_section(std::string_view module) const {
    auto it = shared_sections_.find(to_lower(module));
    return it == shared_sections_.end() ? nullptr : it->second.bytes.get();
}

// The first caller creates the section and later ones get the same bytes. The module must be
// loaded, since only its last release frees the section.
void* Machine::shared_section(std::string_view module, size_t size) {
    const std::string key = to_lower(module);
    assert(module_users_.count(key) && "a shared section belongs to a loaded module");
    auto& section = shared_sections_[key];
    if (!section.bytes) {
        section.bytes = std::make_unique<std::byte[]>(size);  // value-initialised: zero-filled
        section.size = size;
    }
    assert(section.size == size && "every user of a shared section agrees on its size");
    return section.bytes.get();
}

// ----------------------------------------------------------------------------------------------------------
// Dialogs

namespace {

struct MessageBoxKind {
    uint32_t type;
    std::vector<int> buttons;  // left to right
};

// The first button of each kind is the answer a box takes when nothing queued fits.
const std::vector<MessageBoxKind>& message_box_kinds() {
    static const std::vector<MessageBoxKind> kinds = {
        {MB_OK, {IDOK}},
        {MB_OKCANCEL, {IDOK, IDCANCEL}},
        {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
        {MB_YESNO, {IDYES, IDNO}},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}},
    };
    return kinds;
}

struct AnswerName {
    int id;
    const char* name;
};

constexpr AnswerName kAnswerNames[] = {
    {IDOK, "OK"},         {IDCANCEL, "Cancel"}, {IDABORT, "Abort"}, {IDRETRY, "Retry"},
    {IDIGNORE, "Ignore"}, {IDYES, "Yes"},       {IDNO, "No"},
};

}  // namespace

int Machine::answer_from_name(std::string_view name) {
    for (const auto& a : kAnswerNames)
        if (iequals(name, a.name)) return a.id;
    return 0;
}

const char* Machine::answer_name(int answer) {
    for (const auto& a : kAnswerNames)
        if (a.id == answer) return a.name;
    return "?";
}

void Machine::queue_answer(int answer, std::string text) {
    answers_.push_back({answer, std::move(text)});
}

// Answers at once without waiting for anyone, and leaves the box and its answer in the transcript.
int Machine::message_box(Hwnd, std::string_view text, std::string_view caption, uint32_t type) {
    std::vector<int> buttons = {IDOK};
    // The mask strips icon and default-button flags: MB_YESNO with MB_ICONQUESTION is 0x24, which
    // leaves 4, MB_YESNO. An unknown type keeps the lone OK button.
    for (const auto& kind : message_box_kinds())
        if (kind.type == (type & MB_TYPEMASK)) buttons = kind.buttons;
    int answer = buttons.front();
    // The first queued answer that is one of this box's buttons and whose text (if any) the box shows; an
    // answer that fits no button stays queued for a box that has it.
    for (auto it = answers_.begin(); it != answers_.end(); ++it) {
        // The text may stand anywhere in the box's text, but its case must match.
        if (!it->text.empty() && text.find(it->text) == std::string_view::npos) continue;
        if (std::find(buttons.begin(), buttons.end(), it->answer) == buttons.end()) continue;
        // With No and then OK queued, a plain OK box takes OK and leaves No at the front.
        answer = it->answer;
        answers_.erase(it);
        break;
    }
    record("msgbox", Transcript::quote(caption) + " " + Transcript::quote(text) + " " + answer_name(answer));
    return answer;
}

// ----------------------------------------------------------------------------------------------------------
// Time

void Machine::sleep(uint32_t ms) {
    scheduler_.sleep(ms);
}

uint32_t Machine::time_set_event(uint32_t delay_ms, std::function<void()> callback) {
    const uint32_t id = next_mm_timer_++;
    // Fires once. The id is dropped before the callback runs, so killing the timer from inside its
    // own callback returns false.
    const uint64_t cb = scheduler_.schedule_callback(clock_.now() + delay_ms, [this, id, callback] {
        mm_timers_.erase(id);
        callback();
    });
    mm_timers_[id] = MmTimer{cb, get_current_process_id()};
    return id;
}

uint32_t Machine::time_get_dev_caps(TimeCaps* caps) const {
    if (!caps) return TIMERR_NOCANDO;
    *caps = {kTimerPeriodMin, kTimerPeriodMax};
    return TIMERR_NOERROR;
}

// The request is only counted, since it changes nothing about how time runs. Each period has its
// own count, so two begins with 5 need two ends with 5, and an end with 6 does not match them.
uint32_t Machine::time_begin_period(uint32_t period_ms) {
    if (period_ms < kTimerPeriodMin || period_ms > kTimerPeriodMax) return TIMERR_NOCANDO;
    ++time_periods_[period_ms];
    return TIMERR_NOERROR;
}

uint32_t Machine::time_end_period(uint32_t period_ms) {
    auto it = time_periods_.find(period_ms);
    if (it == time_periods_.end()) return TIMERR_NOCANDO;  // no matching begin
    if (--it->second == 0) time_periods_.erase(it);
    return TIMERR_NOERROR;
}

// False for an unknown id and for a timer that has already fired.
bool Machine::time_kill_event(uint32_t id) {
    auto it = mm_timers_.find(id);
    if (it == mm_timers_.end()) return false;
    scheduler_.cancel_callback(it->second.callback);
    mm_timers_.erase(it);
    return true;
}

}  // namespace orvix
