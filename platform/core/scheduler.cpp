/*
 * Runs each thread as a ucontext fiber on its own mmap'd stack and swaps between those stacks and
 * the host's. Control always passes through the host: step() takes one ready thread or one due
 * timer, switch_to() enters the fiber, and switch_out() returns when the thread blocks or yields.
 * The clock moves only when the ready queue is empty. Threads and timers share one deadline heap
 * whose outdated entries are not removed but skipped by step(). Killing a thread sets a flag that
 * its next block() or yield() turns into a ThreadUnwind exception, caught in trampoline().
 */
#include "platform/core/scheduler.h"

#include <sys/mman.h>
#include <ucontext.h>

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <exception>

#if defined(__SANITIZE_ADDRESS__)
#define ORVIX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVIX_ASAN 1
#endif
#endif

#ifdef ORVIX_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace orvix {

namespace {

#ifdef ORVIX_ASAN
constexpr size_t kStackSize = 4u << 20;  // instrumented frames are much larger
#else
constexpr size_t kStackSize = 1u << 20;
#endif
constexpr size_t kGuardSize = 4096;

// Tells the address sanitizer which stack the next instructions run on, so that it neither reports the
// switch as a stack overflow nor loses track of fake stacks.
inline void start_switch([[maybe_unused]] void** fake_save, [[maybe_unused]] const void* bottom,
                         [[maybe_unused]] size_t size) {
#ifdef ORVIX_ASAN
    __sanitizer_start_switch_fiber(fake_save, bottom, size);
#endif
}

inline void finish_switch([[maybe_unused]] void* fake, [[maybe_unused]] const void** old_bottom,
                          [[maybe_unused]] size_t* old_size) {
#ifdef ORVIX_ASAN
    __sanitizer_finish_switch_fiber(fake, old_bottom, old_size);
#endif
}

}  // namespace

// The scheduler pointer is how the static trampoline() finds its way back to the host context.
struct Thread::Context {
    ucontext_t uc{};
    void* mapping = nullptr;
    void* stack = nullptr;
    size_t size = 0;
    void* fake_stack = nullptr;
    Scheduler* scheduler = nullptr;

    // The mapping includes the guard area below the stack, so both sizes are unmapped together.
    ~Context() {
        if (mapping) munmap(mapping, size + kGuardSize);
    }
};

struct Scheduler::HostContext {
    ucontext_t uc{};
    void* fake_stack = nullptr;
    const void* stack_bottom = nullptr;
    size_t stack_size = 0;
};

Scheduler::Scheduler(VirtualClock& clock) : clock_(clock), host_(std::make_unique<HostContext>()) {}

Scheduler::~Scheduler() {
    // Unwind every thread that is still alive so that the objects on its stack are destroyed.
    for (auto& t : threads_) {
        if (t->state_ != Thread::State::finished) {
            t->kill_requested = true;
            // The flag alone would not resume a blocked thread; waking it puts it in the ready
            // queue that the loop below drains.
            if (t->state_ == Thread::State::blocked) wake(t.get());
        }
    }
    while (!ready_.empty()) {
        Thread* t = ready_.front();
        ready_.pop_front();
        if (t->state_ == Thread::State::ready) switch_to(t);
    }
}

Thread* Scheduler::spawn(std::string name, std::function<void()> body) {
    auto t = std::make_unique<Thread>();
    t->id_ = next_thread_id_++;
    t->name_ = std::move(name);
    t->body_ = std::move(body);
    t->ctx_ = std::make_unique<Thread::Context>();
    auto& c = *t->ctx_;
    c.scheduler = this;
    c.size = kStackSize;
    c.mapping =
        mmap(nullptr, kStackSize + kGuardSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (c.mapping == MAP_FAILED) {
        std::fputs("orvix: out of memory for a thread stack\n", stderr);
        std::abort();
    }
    mprotect(c.mapping, kGuardSize, PROT_NONE);  // overflow faults instead of corrupting a neighbour
    c.stack = static_cast<char*>(c.mapping) + kGuardSize;
    getcontext(&c.uc);
    c.uc.uc_stack.ss_sp = c.stack;
    c.uc.uc_stack.ss_size = c.size;
    // With no successor context, a return from trampoline() would end the OS thread, so it must
    // leave through setcontext.
    c.uc.uc_link = nullptr;
    // makecontext portably passes only int-sized arguments, so the pointer travels in halves:
    // 0x7F1234567890 goes as low 0x34567890 and high 0x7F12.
    auto raw = reinterpret_cast<uintptr_t>(t.get());
    makecontext(&c.uc, reinterpret_cast<void (*)()>(&Scheduler::trampoline), 2,
                static_cast<unsigned>(raw & 0xFFFFFFFFu), static_cast<unsigned>(raw >> 32));
    Thread* result = t.get();
    t->state_ = Thread::State::ready;
    threads_.push_back(std::move(t));
    ready_.push_back(result);
    return result;
}

void Scheduler::trampoline(unsigned lo, unsigned hi) {
    auto* t = reinterpret_cast<Thread*>(static_cast<uintptr_t>(lo) | (static_cast<uintptr_t>(hi) << 32));
    Scheduler* self = t->ctx_->scheduler;
    finish_switch(nullptr, &self->host_->stack_bottom, &self->host_->stack_size);
    try {
        t->body_();  // a thread killed before it ran still runs its body, which sees the request at once
    } catch (const ThreadUnwind&) {
        // the thread's process was terminated; its stack is now unwound
    }
    // Destroys the callable's captures while still on this fiber, before the state says finished
    // and switch_to() unmaps the stack.
    t->body_ = nullptr;
    t->state_ = Thread::State::finished;
    // The fiber never comes back: let the sanitizer drop its fake stack.
    start_switch(nullptr, self->host_->stack_bottom, self->host_->stack_size);
    setcontext(&self->host_->uc);
}

void Scheduler::switch_to(Thread* t) {
    assert(current_ == nullptr && "threads switch only through the scheduler");
    current_ = t;
    t->state_ = Thread::State::running;
    ++switches_;
    start_switch(&host_->fake_stack, t->ctx_->stack, t->ctx_->size);
    swapcontext(&host_->uc, &t->ctx_->uc);
    finish_switch(host_->fake_stack, nullptr, nullptr);
    current_ = nullptr;
    if (t->state_ == Thread::State::finished) reap(t);
}

// The caller must set the thread's state, and queue it if it is ready, before coming here;
// otherwise nothing would resume it.
void Scheduler::switch_out() {
    Thread* t = current_;
    start_switch(&t->ctx_->fake_stack, host_->stack_bottom, host_->stack_size);
    swapcontext(&t->ctx_->uc, &host_->uc);
    finish_switch(t->ctx_->fake_stack, &host_->stack_bottom, &host_->stack_size);
}

// Must run on the host stack, since it unmaps the fiber's. The Thread object itself stays in
// threads_, so old heap entries can still read its state.
void Scheduler::reap(Thread* t) {
    t->ctx_.reset();
}

bool Scheduler::block(std::optional<uint64_t> deadline) {
    Thread* t = current_;
    assert(t && "only a thread can block");
    // Destructors run during an unwind may block; throwing a second exception out of one would
    // terminate the program, so a killed thread gets false instead.
    const bool unwinding = std::uncaught_exceptions() > 0;
    if (t->kill_requested) {
        if (unwinding) return false;
        throw ThreadUnwind{};
    }
    t->state_ = Thread::State::blocked;
    t->timed_out_ = false;
    // Ties the deadline to this wait. If the wait is generation 5, wake() makes it 6 and the next
    // block 7, so the old entry tagged 5 can't end the later wait.
    ++t->wait_generation_;
    if (deadline) timed_.push(Timed{*deadline, next_seq_++, t, t->wait_generation_, 0});
    switch_out();
    if (t->kill_requested && !unwinding) throw ThreadUnwind{};
    return !t->timed_out_;
}

void Scheduler::yield() {
    Thread* t = current_;
    assert(t && "only a thread can yield");
    t->state_ = Thread::State::ready;
    ready_.push_back(t);
    switch_out();
    if (t->kill_requested && std::uncaught_exceptions() == 0) throw ThreadUnwind{};
}

void Scheduler::sleep(uint64_t ms) {
    if (ms == 0) {
        yield();
        return;
    }
    // The end time is fixed once, so an early wake() makes the loop block again for the remainder
    // only.
    const uint64_t until = clock_.now() + ms;
    // A thread being unwound does not block any more; its sleep ends at once.
    while (clock_.now() < until && !current_->kill_requested) block(until);
}

// Ignoring threads that are not blocked keeps a second wake from queueing the same thread twice.
void Scheduler::wake(Thread* t) {
    if (t == nullptr || t->state_ != Thread::State::blocked) return;
    t->state_ = Thread::State::ready;
    ++t->wait_generation_;
    ready_.push_back(t);
}

uint64_t Scheduler::schedule_callback(uint64_t at, std::function<void()> fn) {
    const uint64_t id = next_callback_id_++;
    callbacks_.emplace(id, std::move(fn));
    // A past time is raised to now: at 50 with the clock at 80 is stored as 80, behind entries
    // already queued for 80.
    timed_.push(Timed{at < clock_.now() ? clock_.now() : at, next_seq_++, nullptr, 0, id});
    return id;
}

// The heap entry stays behind; step() discards it when it finds no callback under that id.
void Scheduler::cancel_callback(uint64_t id) {
    callbacks_.erase(id);
}

bool Scheduler::step(uint64_t limit) {
    if (!ready_.empty()) {
        Thread* t = ready_.front();
        ready_.pop_front();
        if (t->state_ == Thread::State::ready) switch_to(t);
        return true;
    }
    while (!timed_.empty()) {
        const Timed& top = timed_.top();
        const bool stale = top.thread ? (top.thread->state_ != Thread::State::blocked ||
                                         top.thread->wait_generation_ != top.generation)
                                      : callbacks_.find(top.callback_id) == callbacks_.end();
        if (!stale) break;
        timed_.pop();
    }
    // Stale entries are gone by now, so the clock can't jump to a cancelled deadline.
    if (timed_.empty() || timed_.top().at > limit) return false;
    const Timed next = timed_.top();
    timed_.pop();
    if (next.at > clock_.now()) clock_.advance_to(next.at);
    if (next.thread) {
        // The thread is only queued here; a later step() runs it, and block() then returns false.
        next.thread->timed_out_ = true;
        next.thread->state_ = Thread::State::ready;
        ++next.thread->wait_generation_;
        ready_.push_back(next.thread);
    } else {
        auto it = callbacks_.find(next.callback_id);
        // Moved out and erased before the call, so fn may schedule or cancel callbacks, even its
        // own id, without disturbing the running function.
        auto fn = std::move(it->second);
        callbacks_.erase(it);
        fn();
    }
    return true;
}

void Scheduler::run_until(uint64_t t) {
    while (step(t)) {
    }
    if (clock_.now() < t) clock_.advance_to(t);
}

// pred is tested before each step, so on success the clock stays where it was instead of moving to
// limit.
bool Scheduler::run_until_pred(const std::function<bool()>& pred, uint64_t limit) {
    while (!pred()) {
        if (!step(limit)) {
            if (clock_.now() < limit) clock_.advance_to(limit);
            return pred();
        }
    }
    return true;
}

size_t Scheduler::live_threads() const {
    size_t n = 0;
    for (const auto& t : threads_)
        if (t->state_ != Thread::State::finished) ++n;
    return n;
}

}  // namespace orvix
