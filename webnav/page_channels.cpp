/*
 * Implements the two page channels over the platform's services: automation calls to the browser's
 * network object, and internet library functions looked up by name. Each class owns its resource
 * and gives it back in its destructor. The factories report trouble differently:
 * create_network_object returns null, while load_internet_library returns an object even when
 * loading failed, and its calls then fail one by one.
 */
#include "webnav/page_channels.h"

#include "platform/automation/automation.h"
#include "platform/core/system.h"
#include "platform/internet/internet.h"

namespace orvix::webnav {

namespace {

constexpr const char* kNetworkProgId = "Netscape.Network.1";
// The methods are invoked by these numbers, not by name, so they must match the ones the object
// itself uses.
constexpr int32_t kDispClose = 6, kDispRead = 7, kDispStatus = 8, kDispOpen = 9;

// The browser's network object through the platform's automation calls.
class AutomationNetwork final : public NetworkObject {
  public:
    explicit AutomationNetwork(ObjectId object) : object_(object) {}
    ~AutomationNetwork() override { sys().automation().release(object_); }

    // Two things must hold for success: the automation call itself went through, and the object
    // answered with a nonzero result.
    bool open(std::string_view url) override {
        std::vector<Variant> args = {Variant::string(url), Variant::i2(1), Variant::null_string(),
                                     Variant::i4(0), Variant::null_string()};
        Variant result;
        return succeeded(sys().automation().invoke(object_, kDispOpen, args, &result)) && result.number != 0;
    }
    // The object writes its text through the string reference, and the caller's buffer is replaced
    // only if the call succeeds. max is passed as a 16-bit value, so it must not exceed 32767.
    int read(std::string& buffer, int max) override {
        std::string text;
        std::vector<Variant> args = {Variant::string_ref(&text), Variant::i2(static_cast<int16_t>(max))};
        Variant result;
        // A call that fails reads as the end of the page.
        if (!succeeded(sys().automation().invoke(object_, kDispRead, args, &result))) return -1;
        buffer = std::move(text);
        return result.number;
    }
    long status() override {
        std::vector<Variant> args;
        Variant result;
        // A failed call gives -1, which a caller testing for status 0 takes as an error.
        if (!succeeded(sys().automation().invoke(object_, kDispStatus, args, &result))) return -1;
        return result.number;
    }
    void close() override {
        std::vector<Variant> args;
        Variant result;
        sys().automation().invoke(object_, kDispClose, args, &result);
    }

  private:
    ObjectId object_;
};

// "wininet.dll" through its four entry points, found by name.
class Wininet final : public InternetLibrary {
  public:
    // Unloading leaves the four function pointers dangling, so handles opened through this object
    // must be closed before it is destroyed.
    ~Wininet() override {
        if (module_) sys().modules().free_library(module_);
    }
    // True means only that the library was loaded. A missing entry point leaves its pointer null,
    // which each wrapper tests before calling.
    bool load() {
        Modules& m = sys().modules();
        module_ = m.load_library(kInternetLibrary);
        if (!module_) return false;
        read_ = reinterpret_cast<InternetReadFileFn>(m.get_proc_address(module_, "InternetReadFile"));
        close_ = reinterpret_cast<InternetCloseHandleFn>(m.get_proc_address(module_, "InternetCloseHandle"));
        open_ = reinterpret_cast<InternetOpenAFn>(m.get_proc_address(module_, "InternetOpenA"));
        open_url_ = reinterpret_cast<InternetOpenUrlAFn>(m.get_proc_address(module_, "InternetOpenUrlA"));
        return true;
    }

    Handle open(std::string_view agent, uint32_t access, uint32_t flags) override {
        // A string_view need not end in a zero byte, and the library function expects one, hence
        // the copy.
        const std::string name(agent);
        return open_ ? open_(name.c_str(), access, nullptr, nullptr, flags) : 0;
    }
    Handle open_url(Handle internet, std::string_view url) override {
        const std::string text(url);
        return open_url_ ? open_url_(internet, text.c_str(), nullptr, 0, 0, 0) : 0;
    }
    bool read_file(Handle h, char* buffer, uint32_t size, uint32_t* read) override {
        // True with a count of 0 marks the end of the data, so callers must check the count as
        // well as the result.
        return read_ && read_(h, buffer, size, read) != 0;
    }
    bool close_handle(Handle h) override { return close_ && close_(h) != 0; }
    uint32_t last_error() override { return sys().processes().get_last_error(); }

  private:
    ModuleHandle module_ = 0;
    InternetReadFileFn read_ = nullptr;
    InternetCloseHandleFn close_ = nullptr;
    InternetOpenAFn open_ = nullptr;
    InternetOpenUrlAFn open_url_ = nullptr;
};

struct OleState {
    bool started = false;
};

}  // namespace

std::unique_ptr<NetworkObject> create_network_object() {
    Automation& automation = sys().automation();
    // OLE is started once for the process and stays until the process ends.
    bool& ole_started = sys().process_local<OleState>().started;
    if (!ole_started) {
        if (!succeeded(automation.initialize())) return nullptr;
        // Set only after success, so a failed start is tried again on the next call.
        ole_started = true;
    }
    ObjectId object = 0;
    // A call that succeeds but yields object 0 also counts as a failure, so a wrapper never holds
    // an empty id.
    if (!succeeded(automation.create_object(kNetworkProgId, &object)) || object == 0) return nullptr;
    return std::make_unique<AutomationNetwork>(object);
}

std::unique_ptr<InternetLibrary> load_internet_library() {
    auto library = std::make_unique<Wininet>();
    // A missing library or entry point makes the calls through it fail.
    library->load();
    return library;
}

}  // namespace orvix::webnav
