// The emulated PC's automation layer: one object per machine holds the offered class objects, the live
// objects and the calls on their way to a server.
//
// Rules: a program id counts as registered when HKEY_CLASSES_ROOT\<id>\CLSID exists. Every server thread has
// a hidden window of class "OrvixAutomation"; creates, calls and releases reach it as sent messages carrying
// a pending call's id, so a call the caller gave up on is never run late. Offers and objects whose server
// window is gone (its process ended) are dropped the next time anything looks.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/automation/automation.h"
#include "platform/core/types.h"

namespace orvix {

class Machine;
class Registry;

class EmulatedAutomation final : public Automation {
  public:
    explicit EmulatedAutomation(Machine& machine);

    HResult initialize() override;
    void uninitialize() override;
    HResult register_class_object(std::string_view prog_id, ObjectFactory factory, uint32_t* cookie) override;
    HResult revoke_class_object(uint32_t cookie) override;
    HResult create_object(std::string_view prog_id, ObjectId* object) override;
    HResult invoke(ObjectId object, int32_t dispid, std::vector<Variant>& args, Variant* result) override;
    uint32_t release(ObjectId object) override;

    // Host side: how many objects are alive (for tests of clean-up).
    size_t object_count();

  private:
    struct Offer {
        std::string prog_id;
        ObjectFactory factory;
        Hwnd hwnd = 0;  // the server thread's hidden window
    };
    struct Object {
        Pid owner = 0;  // the caller that holds the reference
        Hwnd hwnd = 0;
        std::unique_ptr<DispatchObject> impl;
    };
    enum class CallKind { create, invoke, release };
    struct Pending {
        CallKind kind = CallKind::invoke;
        uint32_t offer = 0;
        ObjectId object = 0;
        int32_t dispid = 0;
        std::vector<Variant> args;
        Variant result;
        HResult hr = E_FAIL;
        CallContext context;
    };

    Hwnd window_of_thread();
    void prune();
    HResult carry(Hwnd hwnd, Pending& pending);
    Lresult serve(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp);

    Machine& machine_;
    uint32_t next_cookie_ = 1;
    ObjectId next_object_ = 0x5000;
    uintptr_t next_pending_ = 1;
    std::map<uint32_t, Hwnd> windows_;  // thread id -> its hidden window
    std::map<uint32_t, Offer> offers_;
    std::map<ObjectId, Object> objects_;
    std::map<uintptr_t, Pending*> pending_;
    std::map<Pid, int> initialized_;
};

// Registers a program id (HKEY_CLASSES_ROOT\<id>\CLSID and HKEY_CLASSES_ROOT\CLSID\<clsid>\LocalServer32), as
// a program's installation does; false when the registry refuses.
bool register_prog_id(Registry& registry, std::string_view prog_id, std::string_view clsid,
                      std::string_view server_path);

// Makes the machine's automation layer (reached through sys().automation()); the machine keeps it alive.
EmulatedAutomation& install_automation(Machine& machine);

}  // namespace orvix
