// rclk_client: how a program of the suite binds the service's entry points by ordinal.
//
// A program lists "rclkapi.dll" among the libraries it binds at load time; RclkClient then resolves the
// entry points by their ordinals in the program's own process. Entry points a program does not use may be
// left unresolved; calling one that is null is a programming error.
#pragma once

#include "platform/core/system.h"
#include "service/rclkapi.h"

namespace orvix::rclk {

struct RclkClient {
    RclkInitFn init = nullptr;
    RclkEventHandlerFn event_handler = nullptr;
    RclkGetVersionFn get_version = nullptr;
    RclkRegisterAppFn register_app = nullptr;
    RclkUnregisterAppFn unregister_app = nullptr;
    RclkSetFirstAppFn set_first_app = nullptr;
    RclkGetCapFn get_cap = nullptr;
    RclkSetCapFn set_cap = nullptr;
    RclkSetHookFn set_hook = nullptr;
    RclkReleaseHookFn release_hook = nullptr;
    RclkQueryAppFn query_app = nullptr;

    // Resolves every entry point of the loaded library; false when the library is not loaded.
    bool bind() {
        Modules& m = sys().modules();
        const ModuleHandle lib = m.get_module_handle(kLibraryName);
        if (!lib) return false;
        auto get = [&](auto& fn, int ordinal) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(m.get_proc_address(lib, ordinal));
        };
        get(init, ORD_INIT);
        get(event_handler, ORD_EVENT_HANDLER);
        get(get_version, ORD_GET_VERSION);
        get(register_app, ORD_REGISTER_APP);
        get(unregister_app, ORD_UNREGISTER_APP);
        get(set_first_app, ORD_SET_FIRST_APP);
        get(get_cap, ORD_GET_CAP);
        get(set_cap, ORD_SET_CAP);
        get(set_hook, ORD_SET_HOOK);
        get(release_hook, ORD_RELEASE_HOOK);
        get(query_app, ORD_QUERY_APP);
        return true;
    }
};

}  // namespace orvix::rclk
