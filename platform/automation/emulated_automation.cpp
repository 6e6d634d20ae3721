// Offers, objects and calls of the emulated automation layer.
#include "platform/automation/emulated_automation.h"

#include <cassert>

#include "platform/core/machine.h"
#include "platform/core/text.h"
#include "platform/storage/registry.h"

namespace orvix {

namespace {

// Carries calls between programs by sending messages to a hidden window on each server thread. A
// server's offer goes into one shared table under a cookie; a client's create, invoke or release
// fills a Pending on its own stack, files it under a fresh number and sends that number to the
// server's window. The window procedure looks the number up, does the work on the server's thread
// and leaves the outcome in the same Pending for the waiting caller. Entries of ended programs are
// swept out when a later operation prunes the tables.
constexpr char kWindowClass[] = "OrvixAutomation";
// The private message that carries a pending call's id to the server's window.
constexpr uint32_t kCallMessage = WM_USER + 0x0A7;

bool prog_id_registered(Registry& registry, std::string_view prog_id) {
    HKEY key = 0;
    // An empty id is refused first, since it would otherwise ask for the path "\CLSID".
    if (prog_id.empty() || registry.open_key(HKEY_CLASSES_ROOT, std::string(prog_id) + "\\CLSID", KEY_READ,
                                             &key) != ERROR_SUCCESS)
        return false;
    registry.close_key(key);
    return true;
}

bool set_default(Registry& registry, const std::string& path, std::string_view text) {
    HKEY key = 0;
    if (registry.create_key(HKEY_CLASSES_ROOT, path, KEY_ALL_ACCESS, &key, nullptr) != ERROR_SUCCESS)
        return false;
    // The copy supplies a terminating zero, which a string_view need not have; the size passed on
    // counts it, so "abc" is stored with length 4.
    const std::string value(text);
    const WinError e =
        registry.set_value(key, "", REG_SZ, value.c_str(), static_cast<uint32_t>(value.size() + 1));
    registry.close_key(key);
    return e == ERROR_SUCCESS;
}

}  // namespace

bool register_prog_id(Registry& registry, std::string_view prog_id, std::string_view clsid,
                      std::string_view server_path) {
    // Stops at the first write that fails and leaves the earlier keys in place, so false can mean
    // a partly registered program.
    return set_default(registry, std::string(prog_id) + "\\CLSID", clsid) &&
           set_default(registry, "CLSID\\" + std::string(clsid) + "\\ProgID", prog_id) &&
           set_default(registry, "CLSID\\" + std::string(clsid) + "\\LocalServer32", server_path);
}

EmulatedAutomation::EmulatedAutomation(Machine& machine) : machine_(machine) {}

EmulatedAutomation& install_automation(Machine& machine) {
    auto automation = std::make_shared<EmulatedAutomation>(machine);
    // The machine takes shared ownership before the plain pointer is published, so the object
    // outlives this function's own reference.
    machine.keep(automation);
    machine.devices().automation = automation.get();
    return *automation;
}

HResult EmulatedAutomation::initialize() {
    // A first call creates the entry at 0 and raises it to 1, giving S_OK; a nested one gives
    // S_FALSE, which still passes succeeded().
    const int count = ++initialized_[machine_.processes().get_current_process_id()];
    return count == 1 ? S_OK : S_FALSE;
}

void EmulatedAutomation::uninitialize() {
    auto it = initialized_.find(machine_.processes().get_current_process_id());
    // The entry must go at zero, because create_object tests only whether one exists, not its
    // count.
    if (it != initialized_.end() && --it->second <= 0) initialized_.erase(it);
}

// The calling thread's hidden window, made on first use.
Hwnd EmulatedAutomation::window_of_thread() {
    Windows& win = machine_.windows();
    const uint32_t thread = machine_.processes().get_current_thread_id();
    // A remembered window is used only while it still exists; otherwise a new one replaces it
    // under the same thread id.
    if (auto it = windows_.find(thread); it != windows_.end() && win.is_window(it->second)) return it->second;
    win.register_class(WindowClass{
        kWindowClass, [this](Hwnd h, uint32_t m, Wparam wp, Lparam lp) { return serve(h, m, wp, lp); }});
    CreateWindowArgs args;
    args.class_name = kWindowClass;
    const Hwnd hwnd = win.create_window(args);
    if (hwnd) windows_[thread] = hwnd;
    return hwnd;
}

// Offers last as long as their server window, while objects also need their owning process alive,
// so a client that ends without releasing leaves nothing behind. Erasing invalidates iterators to
// the dropped entries, so callers prune before they look anything up.
void EmulatedAutomation::prune() {
    Windows& win = machine_.windows();
    for (auto it = offers_.begin(); it != offers_.end();)
        it = win.is_window(it->second.hwnd) ? std::next(it) : offers_.erase(it);
    for (auto it = objects_.begin(); it != objects_.end();) {
        const bool owner_alive = machine_.process_alive(it->second.owner);
        it = win.is_window(it->second.hwnd) && owner_alive ? std::next(it) : objects_.erase(it);
    }
    for (auto it = windows_.begin(); it != windows_.end();)
        it = win.is_window(it->second) ? std::next(it) : windows_.erase(it);
}

HResult EmulatedAutomation::register_class_object(std::string_view prog_id, ObjectFactory factory,
                                                  uint32_t* cookie) {
    if (prog_id.empty() || !factory || !cookie) return E_INVALIDARG;
    const Hwnd hwnd = window_of_thread();
    if (!hwnd) return E_FAIL;
    prune();
    *cookie = next_cookie_++;
    offers_[*cookie] = Offer{std::string(prog_id), std::move(factory), hwnd};
    return S_OK;
}

HResult EmulatedAutomation::revoke_class_object(uint32_t cookie) {
    // Objects already made from the offer stay usable, as they are held in their own table.
    return offers_.erase(cookie) ? S_OK : E_INVALIDARG;
}

size_t EmulatedAutomation::object_count() {
    prune();
    return objects_.size();
}

// Sends a pending call to a server window and waits (bounded) for its answer.
HResult EmulatedAutomation::carry(Hwnd hwnd, Pending& pending) {
    const Pid self = machine_.processes().get_current_process_id();
    pending.context.caller = self;
    for (const auto& p : machine_.processes().snapshot())
        if (p.pid == self) pending.context.caller_name = p.name;
    // The message carries a number rather than the Pending's address, so a message handled late
    // finds no entry instead of a dead stack object.
    const uintptr_t id = next_pending_++;
    pending_[id] = &pending;
    Lresult ignored = 0;
    const bool answered = machine_.windows().send_message_timeout(
        hwnd, kCallMessage, 0, static_cast<Lparam>(id), kCallTimeoutMs, &ignored);
    // Must happen before returning on either outcome, as the table points into the caller's stack
    // frame.
    pending_.erase(id);
    // Without an answer, a window that still exists means the server was too slow; a missing one
    // means it has gone.
    if (!answered) return machine_.windows().is_window(hwnd) ? RPC_E_TIMEOUT : RPC_E_DISCONNECTED;
    return pending.hr;
}

// A server's hidden window: runs a pending call on the server's thread.
Lresult EmulatedAutomation::serve(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) {
    if (msg != kCallMessage) return machine_.windows().def_window_proc(hwnd, msg, wp, lp);
    auto it = pending_.find(static_cast<uintptr_t>(lp));
    if (it == pending_.end()) return 0;  // the caller gave up before the server handled it
    Pending& p = *it->second;
    switch (p.kind) {
        case CallKind::create: {
            auto offer = offers_.find(p.offer);
            if (offer == offers_.end()) {
                p.hr = CO_E_SERVER_EXEC_FAILURE;
                break;
            }
            const ObjectFactory factory = offer->second.factory;  // a copy: the factory may revoke its offer
            std::unique_ptr<DispatchObject> impl = factory();
            if (!impl) {
                p.hr = E_FAIL;
                break;
            }
            p.object = next_object_++;
            // The object belongs to the calling process, not the server's; invoke and release
            // check this owner.
            objects_[p.object] = Object{p.context.caller, hwnd, std::move(impl)};
            p.hr = S_OK;
            break;
        }
        case CallKind::invoke: {
            auto object = objects_.find(p.object);
            if (object == objects_.end()) {
                p.hr = RPC_E_DISCONNECTED;
                break;
            }
            p.hr = object->second.impl->invoke(p.dispid, p.args, &p.result, p.context);
            break;
        }
        case CallKind::release:
            // The object goes on its own thread, where it lived.
            p.hr = objects_.erase(p.object) ? S_OK : E_INVALIDARG;
            break;
    }
    // The sender discards this value; the real outcome travels in p.hr.
    return 1;
}

HResult EmulatedAutomation::create_object(std::string_view prog_id, ObjectId* object) {
    if (!object) return E_INVALIDARG;
    *object = 0;
    if (!initialized_.count(machine_.processes().get_current_process_id())) return CO_E_NOTINITIALIZED;
    if (!prog_id_registered(machine_.registry(), prog_id)) return REGDB_E_CLASSNOTREG;
    prune();
    uint32_t cookie = 0;
    // The map runs in cookie order, so with offers 2 and 5 for the same id, 2 serves the request.
    // Cookies start at 1, which leaves 0 free to mean no match.
    for (const auto& [c, offer] : offers_)
        if (iequals(offer.prog_id, prog_id)) {
            cookie = c;
            break;
        }
    if (cookie == 0) return CO_E_SERVER_EXEC_FAILURE;
    Pending p;
    p.kind = CallKind::create;
    p.offer = cookie;
    const HResult hr = carry(offers_[cookie].hwnd, p);
    // To a client creating an object, a server that vanished or never answered is the same as one
    // that could not be started.
    if (hr == RPC_E_DISCONNECTED || hr == RPC_E_TIMEOUT) return CO_E_SERVER_EXEC_FAILURE;
    if (succeeded(hr)) *object = p.object;
    return hr;
}

HResult EmulatedAutomation::invoke(ObjectId object, int32_t dispid, std::vector<Variant>& args,
                                   Variant* result) {
    prune();
    auto it = objects_.find(object);
    if (it == objects_.end()) return RPC_E_DISCONNECTED;
    if (it->second.owner != machine_.processes().get_current_process_id()) return E_INVALIDARG;
    Pending p;
    p.kind = CallKind::invoke;
    p.object = object;
    p.dispid = dispid;
    p.args = args;
    for (Variant& a : p.args) a.ref = nullptr;  // the server writes the copies, never the caller's buffers
    const HResult hr = carry(it->second.hwnd, p);
    // On failure the caller's arguments, buffers and result stay as they were.
    if (!succeeded(hr)) return hr;
    // Copies are matched to the caller's arguments by position, so an implementation must keep the
    // vector's size and order.
    for (size_t i = 0; i < args.size(); ++i)
        if (args[i].kind == Variant::Kind::string_ref && args[i].ref) {
            args[i].text = p.args[i].text;
            *args[i].ref = p.args[i].text;
        }
    if (result) *result = std::move(p.result);
    return hr;
}

uint32_t EmulatedAutomation::release(ObjectId object) {
    prune();
    auto it = objects_.find(object);
    // Releasing an unknown object, or one owned by another process, does nothing and also answers
    // 0.
    if (it == objects_.end() || it->second.owner != machine_.processes().get_current_process_id()) return 0;
    Pending p;
    p.kind = CallKind::release;
    p.object = object;
    // Dropping the entry here ends the reference even when the server did not do it.
    if (!succeeded(carry(it->second.hwnd, p))) objects_.erase(object);  // its server is gone or stuck
    return 0;
}

}  // namespace orvix
