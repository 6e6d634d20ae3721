// The emulated PC's dynamic data exchange: one object per machine holds every instance, string handle,
// conversation and data handle, so processes meet through it as they would through the system's library.
//
// Rules: a transaction goes to the server as a message sent (with the caller's timeout) to the server
// instance's hidden window, so the callback runs on the server's thread when it pumps; the pending record is
// looked up by id, and a transaction the client gave up on is never run late. An instance whose window is
// gone (its process ended) is dropped with its conversations and handles the next time anything looks.
// Connects and disconnect notices wait at most kNoticeTimeoutMs.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "platform/dde/dde.h"

namespace orvix {

class Machine;

class EmulatedDde final : public Dde {
  public:
    static constexpr uint32_t kNoticeTimeoutMs = 5000;

    explicit EmulatedDde(Machine& machine);

    uint32_t initialize(uint32_t* inst, DdeCallback callback, uint32_t flags) override;
    bool uninitialize(uint32_t inst) override;
    uint32_t get_last_error(uint32_t inst) override;
    Hsz create_string_handle(uint32_t inst, std::string_view text, int code_page) override;
    bool free_string_handle(uint32_t inst, Hsz hsz) override;
    uint32_t query_string(uint32_t inst, Hsz hsz, char* buffer, uint32_t size, int code_page) override;
    int cmp_string_handles(Hsz a, Hsz b) const override;
    Hddedata name_service(uint32_t inst, Hsz service, Hsz reserved, uint32_t command) override;
    Hconv connect(uint32_t inst, Hsz service, Hsz topic) override;
    bool disconnect(Hconv conv) override;
    Hddedata client_transaction(const void* data, uint32_t size, Hconv conv, Hsz item, uint32_t format,
                                uint32_t type, uint32_t timeout_ms, uint32_t* result) override;
    Hddedata create_data_handle(uint32_t inst, const void* data, uint32_t size, uint32_t offset, Hsz item,
                                uint32_t format, uint32_t command) override;
    uint32_t get_data(Hddedata data, void* dest, uint32_t size, uint32_t offset) override;
    uint8_t* access_data(Hddedata data, uint32_t* size) override;
    bool unaccess_data(Hddedata data) override;
    bool free_data_handle(Hddedata data) override;

    // Host side: how many instances and conversations are open (for tests of clean-up).
    size_t instance_count();
    size_t conversation_count();

  private:
    struct Instance {
        uint32_t id = 0;
        uint32_t thread = 0;
        Pid pid = 0;
        DdeCallback callback;
        uint32_t flags = 0;
        Hwnd hwnd = 0;
        uint32_t last_error = DMLERR_NO_ERROR;
        std::vector<Hsz> services;
        bool filter = true;          // hears connects only for its own services
        std::map<Hsz, int> strings;  // the handles it created, with their counts
    };
    struct String {
        std::string text;
        int refs = 0;
    };
    struct Data {
        uint32_t owner = 0;  // an instance
        std::vector<uint8_t> bytes;
        uint32_t format = 0;
        bool app_owned = false;
        int accessed = 0;
        bool freed = false;  // freed while accessed: goes with the last unaccess
    };
    struct Conversation {
        uint32_t client = 0;
        uint32_t server = 0;
        Hsz service = 0;
        Hsz topic = 0;
    };
    // A transaction on its way to a server's callback.
    struct Pending {
        uint32_t server = 0;
        uint32_t type = 0;
        uint32_t format = 0;
        Hconv conv = 0;
        Hsz hsz1 = 0;
        Hsz hsz2 = 0;
        Hddedata data = 0;
        uintptr_t data2 = 0;
    };

    // The caller's instance, checked to be alive and on the calling thread; null (with the error noted where
    // it can be) otherwise.
    Instance* caller(uint32_t inst);
    Instance* find(uint32_t inst);
    void prune();
    void drop(uint32_t inst);
    void fail(uint32_t inst, uint32_t error);

    // Strings (dde_handles.cpp).
    Hsz intern(std::string_view text);
    void add_ref(Hsz hsz);
    void release(Hsz hsz);
    std::string text_of(Hsz hsz) const;
    Data* data_of(Hddedata data);
    Hddedata new_data(uint32_t owner, std::vector<uint8_t> bytes, uint32_t format, bool app_owned);

    // Sends a pending transaction to its server and gives its callback's answer; nothing on timeout.
    std::optional<Hddedata> deliver(const Pending& pending, uint32_t timeout_ms);
    Lresult serve(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp);
    void end_conversation(Hconv conv, uint32_t notify);
    void record(uint32_t client, const Conversation& conv, std::string_view verb, std::string_view item,
                std::string_view outcome);

    Machine& machine_;
    uint32_t next_instance_ = 1;
    uintptr_t next_string_ = 0xC000;
    uintptr_t next_conv_ = 0x100;
    uintptr_t next_data_ = 0x10000;
    uintptr_t next_pending_ = 1;
    std::map<uint32_t, Instance> instances_;
    std::map<Hsz, String> strings_;
    std::map<std::string, Hsz> string_keys_;  // lower-case text -> handle
    std::map<Hddedata, Data> data_;
    std::map<Hconv, Conversation> conversations_;
    std::map<uintptr_t, Pending> pending_;
};

// Makes the machine's DDE (reached through sys().dde()); the machine keeps it alive.
EmulatedDde& install_dde(Machine& machine);

}  // namespace orvix
