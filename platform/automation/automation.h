// Automation: objects named by a class name (a program id registered in the registry) that live in a running
// server program and answer method calls by dispatch id.
//
// Rules: a server registers a class object for its program id while it runs; objects are made by that class
// object's factory on the server's thread and live there. Every create, call and release travels as a message
// sent to the server's hidden window, so it runs only while the server's thread handles messages, and the
// caller waits at most kCallTimeoutMs of virtual time. Arguments are copied to the server; by-reference
// strings come back to the caller's buffers only when the call was answered. Failures are HRESULT values.
// A process calls initialize before it creates objects (as OLE wants), and uninitialize as often.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/types.h"

namespace orvix {

using HResult = int32_t;

inline constexpr HResult S_OK = 0;
inline constexpr HResult S_FALSE = 1;
inline constexpr HResult E_FAIL = static_cast<HResult>(0x80004005);
inline constexpr HResult E_INVALIDARG = static_cast<HResult>(0x80070057);
inline constexpr HResult DISP_E_MEMBERNOTFOUND = static_cast<HResult>(0x80020003);
inline constexpr HResult DISP_E_TYPEMISMATCH = static_cast<HResult>(0x80020005);
inline constexpr HResult DISP_E_BADPARAMCOUNT = static_cast<HResult>(0x8002000E);
inline constexpr HResult REGDB_E_CLASSNOTREG = static_cast<HResult>(0x80040154);
inline constexpr HResult CO_E_NOTINITIALIZED = static_cast<HResult>(0x800401F0);
inline constexpr HResult CO_E_SERVER_EXEC_FAILURE = static_cast<HResult>(0x80080005);
inline constexpr HResult RPC_E_DISCONNECTED = static_cast<HResult>(0x80010108);
inline constexpr HResult RPC_E_TIMEOUT = static_cast<HResult>(0x8001011F);

inline bool succeeded(HResult hr) {
    return hr >= 0;
}

// One argument or result of a call: the kinds the suite passes.
struct Variant {
    enum class Kind { empty, i2, i4, boolean, string, string_ref };
    Kind kind = Kind::empty;
    int32_t number = 0;          // i2, i4, boolean (nonzero is true)
    std::string text;            // string; a string_ref's value
    bool null = false;           // a null string (no text at all)
    std::string* ref = nullptr;  // string_ref: the caller's buffer

    static Variant i2(int16_t v) { return make(Kind::i2, v); }
    static Variant i4(int32_t v) { return make(Kind::i4, v); }
    static Variant boolean(bool v) { return make(Kind::boolean, v ? 1 : 0); }
    static Variant string(std::string_view v) {
        Variant r = make(Kind::string, 0);
        r.text = std::string(v);
        return r;
    }
    static Variant null_string() {
        Variant r = make(Kind::string, 0);
        r.null = true;
        return r;
    }
    // The callee writes the buffer; it keeps its content otherwise.
    static Variant string_ref(std::string* buffer) {
        Variant r = make(Kind::string_ref, 0);
        r.text = buffer ? *buffer : std::string();
        r.null = buffer == nullptr;
        r.ref = buffer;
        return r;
    }

  private:
    static Variant make(Kind kind, int32_t number) {
        Variant r;
        r.kind = kind;
        r.number = number;
        return r;
    }
};

// Who is calling, for a server that reports what its caller did.
struct CallContext {
    Pid caller = 0;
    std::string caller_name;  // the caller's program name, as the transcript gives it
};

// An object as its server implements it. Calls run on the server's thread.
class DispatchObject {
  public:
    virtual ~DispatchObject() = default;
    // A method call; args in the order the caller gave them (string_ref arguments may be written).
    virtual HResult invoke(int32_t dispid, std::vector<Variant>& args, Variant* result,
                           const CallContext& context) = 0;
};

using ObjectFactory = std::function<std::unique_ptr<DispatchObject>()>;
using ObjectId = uintptr_t;  // the caller's reference to an object; 0 is none

class Automation {
  public:
    static constexpr uint32_t kCallTimeoutMs = 60000;

    virtual ~Automation() = default;

    // OLE's per-process start and end (counted).
    virtual HResult initialize() = 0;
    virtual void uninitialize() = 0;

    // Server side: offers objects of `prog_id` made by `factory` on the calling thread until revoked or the
    // thread's process ends. `cookie` names the offer.
    virtual HResult register_class_object(std::string_view prog_id, ObjectFactory factory,
                                          uint32_t* cookie) = 0;
    virtual HResult revoke_class_object(uint32_t cookie) = 0;

    // Client side. REGDB_E_CLASSNOTREG when the registry does not know the program id,
    // CO_E_SERVER_EXEC_FAILURE when no running program serves it.
    virtual HResult create_object(std::string_view prog_id, ObjectId* object) = 0;
    // A method call (the platform's DISPATCH_METHOD). RPC_E_DISCONNECTED when the object's server has gone.
    virtual HResult invoke(ObjectId object, int32_t dispid, std::vector<Variant>& args, Variant* result) = 0;
    // Drops the caller's reference; the object goes with it. The references left (0).
    virtual uint32_t release(ObjectId object) = 0;
};

}  // namespace orvix
