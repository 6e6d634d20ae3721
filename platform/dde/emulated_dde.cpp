// Instances, conversations and transactions of the emulated DDE.
#include "platform/dde/emulated_dde.h"

#include <array>
#include <cassert>

#include "platform/core/machine.h"
#include "platform/core/transcript.h"

namespace orvix {

namespace {

// Carries conversations between instances as window messages, so that a server's callback runs on
// the server's own thread. initialize ties an instance to its thread and a hidden window. connect,
// client_transaction and end_conversation fill a Pending and hand it to deliver, which files it
// under an id and sends that id; serve looks it up and returns the callback's answer. Callbacks
// can change the instance and conversation tables while deliver waits, so code after a delivery
// must check its entries again.
constexpr char kWindowClass[] = "OrvixDdeCommon";
// The private message that carries a pending transaction's id to the server's window.
constexpr uint32_t kServeMessage = WM_USER + 0x1DE;

// One row for each transaction type that client_transaction carries out; it refuses a type without
// a row. serve reads refused_by from the same row, so connects and notices, which have none, skip
// that filter.
struct TransactionKind {
    uint32_t type;
    const char* verb;
    uint32_t timeout_error;
    uint32_t refused_by;  // the server's filter flag that fails it without asking the callback
};
constexpr std::array<TransactionKind, 3> kKinds{{
    {XTYP_REQUEST, "request", DMLERR_DATAACKTIMEOUT, CBF_FAIL_REQUESTS},
    {XTYP_POKE, "poke", DMLERR_POKEACKTIMEOUT, CBF_FAIL_POKES},
    {XTYP_EXECUTE, "execute", DMLERR_EXECACKTIMEOUT, CBF_FAIL_EXECUTES},
}};

const TransactionKind* kind_of(uint32_t type) {
    for (const auto& k : kKinds)
        if (k.type == type) return &k;
    return nullptr;
}

}  // namespace

EmulatedDde::EmulatedDde(Machine& machine) : machine_(machine) {}

EmulatedDde& install_dde(Machine& machine) {
    auto dde = std::make_shared<EmulatedDde>(machine);
    // The devices table gets a bare pointer and the caller a reference, so both depend on the
    // machine keeping the object.
    machine.keep(dde);
    machine.devices().dde = dde.get();
    return *dde;
}

// ----------------------------------------------------------------------------------------------------------
// Instances

EmulatedDde::Instance* EmulatedDde::find(uint32_t inst) {
    // Pruning comes first, so the pointer returned does not belong to an instance whose window is
    // gone. It is good only until the next prune or delivery, either of which may erase the entry.
    prune();
    auto it = instances_.find(inst);
    return it == instances_.end() ? nullptr : &it->second;
}

EmulatedDde::Instance* EmulatedDde::caller(uint32_t inst) {
    Instance* in = find(inst);
    if (!in) return nullptr;
    if (in->thread != machine_.processes().get_current_thread_id()) return nullptr;
    return in;
}

void EmulatedDde::fail(uint32_t inst, uint32_t error) {
    if (auto it = instances_.find(inst); it != instances_.end()) it->second.last_error = error;
}

void EmulatedDde::prune() {
    // The ids are gathered first because drop erases from instances_, which would invalidate the
    // loop's iterator.
    std::vector<uint32_t> dead;
    for (const auto& [id, in] : instances_)
        if (!machine_.windows().is_window(in.hwnd)) dead.push_back(id);
    for (uint32_t id : dead) drop(id);
}

// Forgets an instance without calling anybody: its thread is gone or is leaving.
void EmulatedDde::drop(uint32_t inst) {
    auto it = instances_.find(inst);
    if (it == instances_.end()) return;
    // Conversations go whichever side the instance was on, and the other side gets no notice. Each
    // holds one reference on its service and one on its topic, taken in connect.
    for (auto c = conversations_.begin(); c != conversations_.end();) {
        if (c->second.client == inst || c->second.server == inst) {
            release(c->second.service);
            release(c->second.topic);
            c = conversations_.erase(c);
        } else {
            ++c;
        }
    }
    for (Hsz s : it->second.services) release(s);
    // One release is due for each create not yet freed, so a count of 3 needs three.
    for (const auto& [hsz, count] : it->second.strings)
        for (int i = 0; i < count; ++i) release(hsz);
    for (auto d = data_.begin(); d != data_.end();) {
        if (d->second.owner != inst) {
            ++d;
        } else if (d->second.accessed == 0) {
            d = data_.erase(d);
        } else {
            d->second.freed = true;  // goes with its last unaccess
            ++d;
        }
    }
    instances_.erase(it);
}

uint32_t EmulatedDde::initialize(uint32_t* inst, DdeCallback callback, uint32_t flags) {
    if (!inst || !callback) return DMLERR_INVALIDPARAMETER;
    // With an existing id the callback argument must still be non-empty, but the one stored at
    // first stays in use.
    if (*inst != 0) {
        Instance* in = caller(*inst);
        if (!in) return DMLERR_INVALIDPARAMETER;
        in->flags = flags;
        return DMLERR_NO_ERROR;
    }
    Windows& win = machine_.windows();
    // The class is the process's own; registering it again in the same process changes nothing.
    win.register_class(WindowClass{
        kWindowClass, [this](Hwnd h, uint32_t m, Wparam wp, Lparam lp) { return serve(h, m, wp, lp); }});
    CreateWindowArgs args;
    args.class_name = kWindowClass;
    const Hwnd hwnd = win.create_window(args);
    // The window comes before the id, so a failure leaves *inst at 0 and no entry behind.
    if (!hwnd) return DMLERR_SYS_ERROR;
    Instance in;
    in.id = next_instance_++;
    in.thread = machine_.processes().get_current_thread_id();
    in.pid = machine_.processes().get_current_process_id();
    in.callback = std::move(callback);
    in.flags = flags;
    in.hwnd = hwnd;
    *inst = in.id;
    instances_[in.id] = std::move(in);
    return DMLERR_NO_ERROR;
}

bool EmulatedDde::uninitialize(uint32_t inst) {
    Instance* in = caller(inst);
    if (!in) return false;
    // end_conversation erases from conversations_ and may run callbacks, so the handles are copied
    // out first. One whose conversation has gone by its turn is ignored there.
    std::vector<Hconv> mine;
    for (const auto& [h, c] : conversations_)
        if (c.client == inst || c.server == inst) mine.push_back(h);
    for (Hconv h : mine) end_conversation(h, inst);
    // Read after the notices, since a callback may meanwhile have ended this instance, and before
    // drop, which erases the entry.
    const Hwnd hwnd = instances_.count(inst) ? instances_[inst].hwnd : 0;
    drop(inst);
    if (hwnd) machine_.windows().destroy_window(hwnd);
    return true;
}

uint32_t EmulatedDde::get_last_error(uint32_t inst) {
    Instance* in = find(inst);
    if (!in) return DMLERR_INVALIDPARAMETER;
    const uint32_t e = in->last_error;
    in->last_error = DMLERR_NO_ERROR;
    return e;
}

Hddedata EmulatedDde::name_service(uint32_t inst, Hsz service, Hsz /*reserved*/, uint32_t command) {
    Instance* in = caller(inst);
    if (!in) return 0;
    auto& services = in->services;
    // Register wins when both bits are set; the filter bits below are handled separately and may
    // come in the same call. Registering a service twice stores two entries with a reference each,
    // and one unregister by name removes one of them.
    if (command & DNS_REGISTER) {
        if (!strings_.count(service) || (in->flags & APPCMD_CLIENTONLY)) {
            in->last_error = DMLERR_INVALIDPARAMETER;
            return 0;
        }
        add_ref(service);
        services.push_back(service);
    } else if (command & DNS_UNREGISTER) {
        if (service == 0) {
            for (Hsz s : services) release(s);
            services.clear();
        } else {
            auto it = std::find_if(services.begin(), services.end(),
                                   [&](Hsz s) { return cmp_string_handles(s, service) == 0; });
            if (it == services.end()) {
                in->last_error = DMLERR_INVALIDPARAMETER;
                return 0;
            }
            release(*it);
            services.erase(it);
        }
    }
    if (command & DNS_FILTERON) in->filter = true;
    if (command & DNS_FILTEROFF) in->filter = false;
    return 1;
}

size_t EmulatedDde::instance_count() {
    prune();
    return instances_.size();
}

size_t EmulatedDde::conversation_count() {
    prune();
    return conversations_.size();
}

// ----------------------------------------------------------------------------------------------------------
// Conversations

std::optional<Hddedata> EmulatedDde::deliver(const Pending& pending, uint32_t timeout_ms) {
    auto server = instances_.find(pending.server);
    if (server == instances_.end()) return std::nullopt;
    // Only the id travels in the message. Erasing the entry after the wait, answered or not, makes
    // a late message find nothing. An empty result means a missing server or a failed send, while
    // 0 is a real answer.
    const uintptr_t id = next_pending_++;
    pending_[id] = pending;
    Lresult answer = 0;
    const bool done = machine_.windows().send_message_timeout(server->second.hwnd, kServeMessage, 0,
                                                              static_cast<Lparam>(id), timeout_ms, &answer);
    pending_.erase(id);
    if (!done) return std::nullopt;
    return static_cast<Hddedata>(answer);
}

// The server's window: runs a pending transaction's callback on the server's thread.
Lresult EmulatedDde::serve(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) {
    if (msg != kServeMessage) return machine_.windows().def_window_proc(hwnd, msg, wp, lp);
    auto it = pending_.find(static_cast<uintptr_t>(lp));
    if (it == pending_.end()) return 0;  // the client gave up before the server pumped
    // Copied because the callback can start deliveries of its own, which change pending_.
    const Pending p = it->second;
    auto server = instances_.find(p.server);
    if (server == instances_.end()) return 0;
    // A filtered transaction still reaches the server's thread but answers 0 without the callback;
    // for a poke or execute, client_transaction turns that into DMLERR_NOTPROCESSED.
    if (const TransactionKind* k = kind_of(p.type); k && (server->second.flags & k->refused_by)) return 0;
    // A copy: the callback may end its own instance.
    const DdeCallback callback = server->second.callback;
    const Hddedata answer = callback(p.type, p.format, p.conv, p.hsz1, p.hsz2, p.data, 0, p.data2);
    return static_cast<Lresult>(answer);
}

Hconv EmulatedDde::connect(uint32_t inst, Hsz service, Hsz topic) {
    Instance* client = caller(inst);
    if (!client) return 0;
    // Offers are collected before any server is asked, because a delivery can run callbacks that
    // add or remove instances and so disturb a loop over instances_.
    std::vector<std::pair<uint32_t, Hsz>> offers;  // server, the service it is asked for
    for (const auto& [id, s] : instances_) {
        if ((s.flags & (APPCMD_CLIENTONLY | CBF_FAIL_CONNECTIONS)) != 0) continue;
        if (id == inst && (s.flags & CBF_FAIL_SELFCONNECTIONS)) continue;
        if (service == 0) {
            // With no service named, a server is asked under the first one it registered, and an
            // instance with none is left out.
            if (!s.services.empty()) offers.emplace_back(id, s.services.front());
            continue;
        }
        const bool registered = std::any_of(s.services.begin(), s.services.end(),
                                            [&](Hsz h) { return cmp_string_handles(h, service) == 0; });
        if (registered || !s.filter) offers.emplace_back(id, service);
    }
    for (const auto& [server, asked] : offers) {
        if (!instances_.count(server)) continue;
        Pending ask{server, XTYP_CONNECT, 0, 0, topic, asked, 0, server == inst ? 1u : 0u};
        auto accepted = deliver(ask, kNoticeTimeoutMs);
        // Both instances must have outlived the callback, or a conversation would be stored with a
        // side that no longer exists.
        if (!accepted || *accepted == 0 || !instances_.count(server) || !instances_.count(inst)) continue;
        const Hconv conv = next_conv_++;
        conversations_[conv] = Conversation{inst, server, asked, topic};
        add_ref(asked);
        add_ref(topic);
        if (!(instances_[server].flags & CBF_SKIP_CONNECT_CONFIRMS)) {
            Pending confirm = ask;
            confirm.type = XTYP_CONNECT_CONFIRM;
            confirm.conv = conv;
            deliver(confirm, kNoticeTimeoutMs);
        }
        return conv;
    }
    fail(inst, DMLERR_NO_CONV_ESTABLISHED);
    return 0;
}

// Ends a conversation and tells the side other than `by` (unless it skips such notices).
void EmulatedDde::end_conversation(Hconv conv, uint32_t by) {
    auto it = conversations_.find(conv);
    if (it == conversations_.end()) return;
    // Copied and erased before the notice goes out, so that a callback that disconnects the same
    // handle or ends an instance cannot release the two names a second time.
    const Conversation c = it->second;
    conversations_.erase(it);
    const uint32_t other = c.client == by ? c.server : c.client;
    // An instance talking to itself is both sides, so other equals by and no notice is sent.
    if (other != by && instances_.count(other) && !(instances_[other].flags & CBF_SKIP_DISCONNECTS)) {
        Pending notice{other, XTYP_DISCONNECT, 0, conv, 0, 0, 0, 0};
        deliver(notice, kNoticeTimeoutMs);
    }
    release(c.service);
    release(c.topic);
}

bool EmulatedDde::disconnect(Hconv conv) {
    prune();
    auto it = conversations_.find(conv);
    if (it == conversations_.end()) return false;
    const uint32_t self = machine_.processes().get_current_thread_id();
    const Conversation& c = it->second;
    uint32_t by = 0;
    // When the thread owns both sides, the server, checked last, counts as the one ending the
    // conversation. A thread on neither side gets false.
    for (uint32_t side : {c.client, c.server})
        if (instances_.count(side) && instances_[side].thread == self) by = side;
    if (by == 0) return false;
    end_conversation(conv, by);
    return true;
}

void EmulatedDde::record(uint32_t client, const Conversation& conv, std::string_view verb,
                         std::string_view item, std::string_view outcome) {
    // This name stays when no process in the snapshot matches. A full line reads, for example,
    // viewer request "files" "list" "count" "12"; ack, nack or timeout can stand last instead.
    std::string program = "system";
    const Pid pid = instances_.count(client) ? instances_[client].pid : 0;
    for (const auto& p : machine_.processes().snapshot())
        if (p.pid == pid) program = p.name;
    machine_.record("dde", program + " " + std::string(verb) + " " +
                               Transcript::quote(text_of(conv.service)) + " " +
                               Transcript::quote(text_of(conv.topic)) + " " + Transcript::quote(item) + " " +
                               std::string(outcome));
}

Hddedata EmulatedDde::client_transaction(const void* data, uint32_t size, Hconv conv, Hsz item,
                                         uint32_t format, uint32_t type, uint32_t timeout_ms,
                                         uint32_t* result) {
    if (result) *result = 0;
    prune();
    auto it = conversations_.find(conv);
    if (it == conversations_.end()) {
        // Without a conversation the error belongs to whichever instance the calling thread has.
        const uint32_t self = machine_.processes().get_current_thread_id();
        for (auto& [id, in] : instances_)
            if (in.thread == self) in.last_error = DMLERR_NO_CONV_ESTABLISHED;
        return 0;
    }
    const Conversation c = it->second;
    // Transactions run from the client's side: on another thread this gives null, and the call
    // fails without setting an error code.
    Instance* client = caller(c.client);
    if (!client) return 0;
    const TransactionKind* kind = kind_of(type);
    if (!kind || timeout_ms == TIMEOUT_ASYNC) {
        client->last_error = DMLERR_INVALIDPARAMETER;
        return 0;
    }
    // Pokes and executes carry a copy of the data, owned by the system until the server has answered.
    Hddedata carried = 0;
    std::string carried_text;
    if (type != XTYP_REQUEST) {
        std::vector<uint8_t> bytes;
        if (size == 0xFFFFFFFF) {
            const auto given = static_cast<Hddedata>(reinterpret_cast<uintptr_t>(data));
            Data* d = data_of(given);
            if (!d) {
                client->last_error = DMLERR_INVALIDPARAMETER;
                return 0;
            }
            // Copied before the free, since d points into that entry. A handle made with
            // HDATA_APPOWNED stays with the client; another is used up here, whatever the server
            // answers.
            bytes = d->bytes;
            if (!d->app_owned) free_data_handle(given);
        } else if (data && size) {
            const auto* p = static_cast<const uint8_t*>(data);
            bytes.assign(p, p + size);
        }
        carried = new_data(c.server, std::move(bytes), format, false);
        // Read now, because the callback may free the handle. The transcript shows this text as
        // the item, while the server gets 0 for it.
        if (type == XTYP_EXECUTE) carried_text = dde_data_text(*this, carried);
    }
    const std::string item_text = type == XTYP_EXECUTE ? carried_text : text_of(item);
    Pending p{c.server, type, format, conv, c.topic, type == XTYP_EXECUTE ? 0 : item, carried, 0};
    const std::optional<Hddedata> answer = deliver(p, timeout_ms);
    // Needed after a timeout too. If the server still has the block accessed, it is only marked
    // and goes with the last unaccess; if it is already freed, nothing changes.
    if (carried) free_data_handle(carried);
    if (!instances_.count(c.client)) return 0;  // the callback ended the client's own instance
    client = &instances_[c.client];
    if (!answer) {
        client->last_error = kind->timeout_error;
        record(c.client, c, kind->verb, item_text, "timeout");
        return 0;
    }
    if (type == XTYP_REQUEST) {
        // For a request the answer is a data handle, not flags, and one that names no live block
        // counts as not processed.
        Data* reply = data_of(*answer);
        if (!reply) {
            client->last_error = DMLERR_NOTPROCESSED;
            record(c.client, c, kind->verb, item_text, "nack");
            return 0;
        }
        // The client gets a new handle holding this copy, so the server's own can be freed here,
        // or left alone when it was made with HDATA_APPOWNED.
        std::vector<uint8_t> bytes = reply->bytes;
        const uint32_t reply_format = reply->format;
        if (!reply->app_owned) free_data_handle(*answer);
        // Text shows up to its end; other formats show every byte.
        std::string shown(bytes.begin(), bytes.end());
        if (reply_format == CF_TEXT) shown = shown.substr(0, shown.find('\0'));
        record(c.client, c, kind->verb, item_text, Transcript::quote(shown));
        if (result) *result = DDE_FACK;
        return new_data(c.client, std::move(bytes), reply_format, false);
    }
    // Only the low 16 bits count: 0x8000 acknowledges and returns 1, 0x4000 gives DMLERR_BUSY, and
    // 0 gives DMLERR_NOTPROCESSED. With both flags set, the acknowledgement wins.
    const auto flags = static_cast<uint32_t>(*answer & 0xFFFF);
    if (result) *result = flags;
    if (flags & DDE_FACK) {
        record(c.client, c, kind->verb, item_text, "ack");
        return 1;
    }
    client->last_error = (flags & DDE_FBUSY) ? DMLERR_BUSY : DMLERR_NOTPROCESSED;
    record(c.client, c, kind->verb, item_text, "nack");
    return 0;
}

}  // namespace orvix
