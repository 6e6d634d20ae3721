// Scheduler: deterministic cooperative threads in virtual time.
//
// Every emulated thread is a fiber with its own stack. Exactly one runs at a time; it runs until it blocks
// (waits for messages, sleeps, waits for a send's reply ...), and the scheduler then picks the next ready
// thread in the order threads became ready. When nothing is ready, virtual time jumps to the earliest
// deadline. The same inputs therefore always give the same interleaving, and an hour of idle timers costs
// only the work of the timers themselves.
//
// Rules: block() and yield() may only be called from inside a thread; wake() from anywhere. A thread that is
// woken re-checks whatever it waits for (waking is a hint, not a promise). Timed callbacks run between
// threads, on the scheduler's own stack, and must not block.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "platform/core/clock.h"

namespace orvix {

class Process;
struct MessageQueue;

class Thread {
  public:
    enum class State { ready, running, blocked, finished };

    uint32_t id() const { return id_; }
    State state() const { return state_; }
    const std::string& name() const { return name_; }

    // Set by the process layer: the process this thread belongs to (null for system tasks) and its queue.
    Process* process = nullptr;
    MessageQueue* queue = nullptr;
    // Asks the thread to unwind at its next blocking point (process termination).
    bool kill_requested = false;

  private:
    friend class Scheduler;
    struct Context;
    uint32_t id_ = 0;
    std::string name_;
    State state_ = State::ready;
    uint64_t wait_generation_ = 0;  // invalidates stale deadline entries
    bool timed_out_ = false;
    std::function<void()> body_;
    std::unique_ptr<Context> ctx_;
};

// Thrown (inside the platform only) to unwind a thread whose process was terminated; caught where the thread
// started, never seen by the suite.
struct ThreadUnwind {};

class Scheduler {
  public:
    explicit Scheduler(VirtualClock& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    VirtualClock& clock() { return clock_; }

    // Creates a thread that becomes ready now. The scheduler owns it until it has finished and been reaped.
    Thread* spawn(std::string name, std::function<void()> body);

    // The running thread, or null when called between threads (from the host).
    Thread* current() const { return current_; }

    // Blocks the running thread until wake() or, with a deadline, until virtual time reaches it.
    // Returns false when it returned because of the deadline. Unwinds a thread whose process is being killed.
    bool block(std::optional<uint64_t> deadline = std::nullopt);
    // Lets every other ready thread run first.
    void yield();
    // Blocks the running thread for ms of virtual time.
    void sleep(uint64_t ms);
    void wake(Thread* t);

    // Runs fn on the scheduler's stack when virtual time reaches `at`. fn must not block. Returns an id for
    // cancel_callback.
    uint64_t schedule_callback(uint64_t at, std::function<void()> fn);
    void cancel_callback(uint64_t id);

    // Runs threads and callbacks until nothing more can happen at or before time t; the clock ends at t.
    void run_until(uint64_t t);
    // Runs everything that is ready now, without moving the clock.
    void run_ready() { run_until(clock_.now()); }
    // Runs until pred() holds or the clock would pass `limit`; returns whether pred() holds.
    bool run_until_pred(const std::function<bool()>& pred, uint64_t limit);

    size_t live_threads() const;
    uint64_t switches() const { return switches_; }

  private:
    struct Timed {
        uint64_t at;
        uint64_t seq;
        Thread* thread;  // null for a callback
        uint64_t generation;
        uint64_t callback_id;
        bool operator>(const Timed& o) const { return at != o.at ? at > o.at : seq > o.seq; }
    };

    void switch_to(Thread* t);
    void switch_out();  // from the running thread back to the scheduler
    static void trampoline(unsigned lo, unsigned hi);
    void reap(Thread* t);
    bool step(uint64_t limit);

    VirtualClock& clock_;
    std::vector<std::unique_ptr<Thread>> threads_;
    std::deque<Thread*> ready_;
    std::priority_queue<Timed, std::vector<Timed>, std::greater<>> timed_;
    std::map<uint64_t, std::function<void()>> callbacks_;
    Thread* current_ = nullptr;
    uint32_t next_thread_id_ = 1;
    uint64_t next_seq_ = 0;
    uint64_t next_callback_id_ = 1;
    uint64_t switches_ = 0;
    struct HostContext;
    std::unique_ptr<HostContext> host_;
};

}  // namespace orvix
