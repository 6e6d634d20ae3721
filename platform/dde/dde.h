// Dynamic data exchange as the management library offers it: programs open conversations with a service on a
// topic and carry out requests, pokes and executes on them; servers answer in a callback.
//
// Rules: an instance belongs to the thread that initialised it and is used only from that thread. A server's
// callback runs on its own thread, and only while that thread processes messages: every transaction reaches
// it as a message sent to the instance's hidden window, so a server that does not pump makes the client's
// transaction time out in virtual time. Failures answer 0 and leave a DMLERR_ code that get_last_error
// returns (and clears). String handles are shared by every process and compare without regard to case.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/dde/dde_codes.h"

namespace orvix {

using Hsz = uintptr_t;       // a string handle
using Hconv = uintptr_t;     // a conversation
using Hddedata = uintptr_t;  // a data handle (or, from a callback, a DDE_ flag answer)

// A server's or client's callback: (type, format, conversation, hsz1, hsz2, data, data1, data2). For the
// server's transactions hsz1 is the topic and hsz2 the item (XTYP_CONNECT: the topic and the service).
using DdeCallback =
    std::function<Hddedata(uint32_t, uint32_t, Hconv, Hsz, Hsz, Hddedata, uintptr_t, uintptr_t)>;

class Dde {
  public:
    virtual ~Dde() = default;

    // A new instance for the calling thread when *inst is 0 (its id is stored there); with the id of one of
    // its instances, only that instance's filter flags change. DMLERR_NO_ERROR or the reason it failed.
    virtual uint32_t initialize(uint32_t* inst, DdeCallback callback, uint32_t flags) = 0;
    // Ends the instance's conversations, withdraws its services and frees its handles.
    virtual bool uninitialize(uint32_t inst) = 0;
    virtual uint32_t get_last_error(uint32_t inst) = 0;

    // The same text (in any case) gives the same handle; each create needs a free.
    virtual Hsz create_string_handle(uint32_t inst, std::string_view text, int code_page) = 0;
    virtual bool free_string_handle(uint32_t inst, Hsz hsz) = 0;
    // Copies at most size - 1 characters and a terminating zero; the text's length when buffer is null.
    virtual uint32_t query_string(uint32_t inst, Hsz hsz, char* buffer, uint32_t size, int code_page) = 0;
    // 0 when the handles name the same text (without regard to case), -1 or 1 for their order otherwise.
    virtual int cmp_string_handles(Hsz a, Hsz b) const = 0;

    // DNS_REGISTER / DNS_UNREGISTER a service (0 with DNS_UNREGISTER: all of the instance's), DNS_FILTERON /
    // DNS_FILTEROFF whether the server hears connects for services it has not registered. Nonzero on success.
    virtual Hddedata name_service(uint32_t inst, Hsz service, Hsz reserved, uint32_t command) = 0;

    // A conversation with the first server that accepts the service (0: any) and topic; 0 when none does.
    virtual Hconv connect(uint32_t inst, Hsz service, Hsz topic) = 0;
    virtual bool disconnect(Hconv conv) = 0;

    // XTYP_REQUEST returns a data handle of the client's (to free); XTYP_POKE and XTYP_EXECUTE return nonzero
    // when the server acknowledged. `result` gets the server's DDE_ flags. size 0xFFFFFFFF means `data` is a
    // data handle. A server that has not answered within timeout_ms of virtual time fails the transaction.
    virtual Hddedata client_transaction(const void* data, uint32_t size, Hconv conv, Hsz item,
                                        uint32_t format, uint32_t type, uint32_t timeout_ms,
                                        uint32_t* result) = 0;

    // A data handle of size + offset bytes holding `size` bytes of data (zeros when null) at `offset`.
    virtual Hddedata create_data_handle(uint32_t inst, const void* data, uint32_t size, uint32_t offset,
                                        Hsz item, uint32_t format, uint32_t command) = 0;
    // Copies at most `size` bytes from `offset`; the handle's size when dest is null. The bytes copied.
    virtual uint32_t get_data(Hddedata data, void* dest, uint32_t size, uint32_t offset) = 0;
    virtual uint8_t* access_data(Hddedata data, uint32_t* size) = 0;
    virtual bool unaccess_data(Hddedata data) = 0;
    virtual bool free_data_handle(Hddedata data) = 0;
};

// The text of a CF_TEXT data handle, up to its terminating zero or its end, whichever comes first.
std::string dde_data_text(Dde& dde, Hddedata data);

}  // namespace orvix
