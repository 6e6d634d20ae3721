// "Netscape.Network.1": the automation object through which another program reads a page's source from the
// browser — open, read in blocks, status, close.
//
// Status after open: 0 for a page that can be read, 256 when the page store refused this read (try again),
// 404 for a URL nothing answers. A read before the page's source is readable (its delay after a browser
// showed it) answers 0 ("not yet"); at the end it answers -1, once per open with a `fetch` record.
#include <algorithm>

#include "platform/automation/automation.h"
#include "platform/browsers/browser_app.h"
#include "platform/core/machine.h"
#include "platform/core/transcript.h"
#include "platform/internet/internet.h"

namespace orvix::browsers {

namespace {

constexpr char kProgId[] = "Netscape.Network.1";
constexpr int32_t kClose = 6, kRead = 7, kGetStatus = 8, kOpen = 9;
constexpr int32_t kStatusRefused = 256, kStatusNotFound = 404;
constexpr int32_t kMaxBlock = 512;

bool is_number(const Variant& v) {
    return v.kind == Variant::Kind::i2 || v.kind == Variant::Kind::i4 || v.kind == Variant::Kind::boolean;
}

class NetworkObject final : public DispatchObject {
  public:
    HResult invoke(int32_t dispid, std::vector<Variant>& args, Variant* result,
                   const CallContext& context) override {
        switch (dispid) {
            case kOpen:
                if (args.size() != 5) return DISP_E_BADPARAMCOUNT;
                if (args[0].kind != Variant::Kind::string || args[0].null) return DISP_E_TYPEMISMATCH;
                if (result) *result = Variant::boolean(open(args[0].text));
                return S_OK;
            case kRead: {
                if (args.size() != 2) return DISP_E_BADPARAMCOUNT;
                if (args[0].kind != Variant::Kind::string_ref || !is_number(args[1]))
                    return DISP_E_TYPEMISMATCH;
                if (result) *result = Variant::i2(read(args[0].text, args[1].number, context));
                return S_OK;
            }
            case kGetStatus:
                if (!args.empty()) return DISP_E_BADPARAMCOUNT;
                if (result) *result = Variant::i4(status_);
                return S_OK;
            case kClose:
                if (!args.empty()) return DISP_E_BADPARAMCOUNT;
                open_ = false;
                source_.clear();
                position_ = 0;
                if (result) *result = Variant{};
                return S_OK;
            default:
                return DISP_E_MEMBERNOTFOUND;
        }
    }

  private:
    bool open(const std::string& url) {
        Internet& net = sys().internet();
        open_ = false;
        position_ = 0;
        ended_ = false;
        url_ = url;
        auto page = net.get_page(url);
        if (!page) {
            status_ = kStatusNotFound;
            return false;
        }
        if (net.refused(url)) {
            status_ = kStatusRefused;
            return false;
        }
        status_ = 0;
        open_ = true;
        source_ = std::move(page->source);
        // Readable as the page's delay says, counted from when a browser showed (and cached) it.
        const uint32_t wait = net.cache_wait_ms(url).value_or(page->delay_ms);
        readable_at_ = uint64_t{sys().time().get_tick_count()} + wait;
        return true;
    }

    int16_t read(std::string& buffer, int32_t wanted, const CallContext& context) {
        if (!open_ || ended_) return -1;
        if (sys().time().get_tick_count() < readable_at_) return 0;  // not yet
        const size_t n = std::min<size_t>(static_cast<size_t>(std::clamp(wanted, 0, kMaxBlock)),
                                          source_.size() - position_);
        if (n == 0) {
            ended_ = true;
            sys().observe("fetch", context.caller_name + " " + Transcript::quote(url_) + " " +
                                       std::to_string(source_.size()));
            return -1;
        }
        buffer = source_.substr(position_, n);
        position_ += n;
        return static_cast<int16_t>(n);
    }

    bool open_ = false;
    bool ended_ = false;
    int32_t status_ = 0;
    std::string url_;
    std::string source_;
    size_t position_ = 0;
    uint64_t readable_at_ = 0;
};

}  // namespace

uint32_t offer_network_object() {
    uint32_t cookie = 0;
    sys().automation().register_class_object(
        kProgId, [] { return std::make_unique<NetworkObject>(); }, &cookie);
    return cookie;
}

}  // namespace orvix::browsers
