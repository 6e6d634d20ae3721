/*
 * Runs the navigator from start to exit and routes what reaches it in between. The start loads the
 * resource library, takes a place in the copy counter, creates the frame, registers with the
 * service, opens the DDE link and connects a browser driver; later steps use what earlier ones set
 * up. After that, service buttons go to the button handler, change codes act on the driver, the
 * settings or the program itself, and page fetches go to the driver. driver_ and connected_ are
 * the state these paths share, and a reconnect replaces the driver while the program keeps
 * running.
 */
#include "webnav/webnav_app.h"

#include <atomic>
#include <cassert>

#include "platform/core/system.h"
#include "platform/shell/shell.h"
#include "webnav/browser_choice.h"
#include "webnav/page_channels.h"
#include "webnav/texts.h"
#include "webnav/webnav.h"
#include "webnav/webnav_windows.h"

namespace orvix {
const ResourceSet& webnavres_resources();  // written by orvix-rc from webnavres.rc
}

namespace orvix::webnav {

namespace {

constexpr uint32_t kReconnectPauseMs = 2500;
constexpr uint32_t kUnregisterPauseMs = 100;
constexpr uint16_t kVoiceQuery = 1088;  // rclkQueryApp code: speak the voice prompt of a button

}  // namespace

WebNavApp::WebNavApp() = default;

WebNavApp::~WebNavApp() = default;

// Gives null when the current application is missing or of another type, so callers test the
// result.
WebNavApp* WebNavApp::nav() {
    return dynamic_cast<WebNavApp*>(appkit::App::current());
}

std::string WebNavApp::text(int id) const {
    return load_text(library_, id);
}

bool WebNavApp::init_instance() {
    if (!start()) {
        if (Hwnd frame = main_window(); frame != 0) sys().windows().destroy_window(frame);
        return false;
    }
    return true;
}

bool WebNavApp::start() {
    System& s = sys();
    library_ = s.modules().load_library(kResourceLibrary);
    // This message has to come from the built-in texts, because the usual ones are in the library
    // that did not load.
    if (!library_) {
        s.dialogs().message_box(0, builtin_text(kStrNoResourceLibrary), builtin_text(kStrMessageTitle),
                                MB_OK);
        return false;
    }
    set_resources(library_);
    set_title(text(kStrMessageTitle));

    live_copies_ = static_cast<int32_t*>(s.modules().shared_section(kExeName, sizeof(int32_t)));
    assert(live_copies_);
    // The block starts zeroed, so it counts copies; the counter of the description is this count minus one.
    counted_ = true;
    // fetch_add returns the count before the increment: the first copy gets 0 and goes on, a
    // second gets 1 and stops. counted_ is already true by then, so exit_instance takes the second
    // copy's increment back and the count returns to 1.
    if (std::atomic_ref<int32_t>(*live_copies_).fetch_add(1) != 0) return false;

    names_ = ValueNames::load(library_);
    const appkit::CommandLineInfo info = parse_command_line();
    icon_ = info.has_switch("icon");
    verbose_ = info.has_switch("verbose");
    if (!icon_) set_show_command(SW_HIDE);
    set_document_template(appkit::DocumentTemplate::of<WebNavDoc, MainFrame, WebNavView>(kTemplateId));
    if (!process_shell_command(info)) return false;

    // The frame must exist by now, since the service is given its handle. An app_id_ of 0 means
    // not registered, and set_first and exit_instance then leave the service alone.
    if (!service_.bind() || !service_.register_app ||
        service_.register_app(main_window(), &service_message_, &app_id_) != rclk::RCLK_OK) {
        app_id_ = 0;
        message_box(text(kStrRegisterFailed), MB_OK);
        return false;
    }
    s.windows().set_window_text(main_window(), text(kStrProgramName));

    settings_ = read_app_settings(names_);
    buttons_ = std::make_unique<ButtonHandler>(*this, settings_.n_timeout);

    if (!dde_.initialise([this](std::string_view item) { return driver_ && driver_->on_url_echo(item); })) {
        return false;
    }
    if (!connect_browser()) return false;
    change_message_ = s.windows().register_window_message(kChangeMessage);
    return true;
}

bool WebNavApp::connect_browser() {
    BrowserChoice choice = choose_browser(*this);
    browser_type_ = choice.method;
    // With /icon a NullDriver fills the gap, so the program stays up. Without it the result is
    // false, which fails the start or makes reconnect post WM_CLOSE.
    if (!choice.driver) {
        browser_type_ = 4;
        message_box(text(kStrNoBrowser), MB_OK);
        if (!icon_) return false;
        choice.driver = std::make_unique<NullDriver>(*this);
    }
    install(std::move(choice.driver));
    return true;
}

void WebNavApp::install(std::unique_ptr<BrowserDriver> driver) {
    // Held before echo is registered: a browser may echo its page from inside the registration itself.
    driver_ = std::move(driver);
    driver_->initialise();
    driver_->list_windows();
    driver_->locate_windows();
    driver_->url_echo(true);
    // Set after the setup calls, so driver() gives the button handler null until then, while the
    // DDE callback reads driver_ itself and already works.
    connected_ = true;
    set_first();
}

// Empties driver_ before closing the browser, so code called back during close_browser finds no
// driver.
void WebNavApp::drop_driver() {
    connected_ = false;
    if (std::unique_ptr<BrowserDriver> old = std::move(driver_)) old->close_browser();
}

void WebNavApp::reconnect() {
    drop_driver();
    sys().time().sleep(kReconnectPauseMs);
    if (!connect_browser()) sys().windows().post_message(main_window(), WM_CLOSE, 0, 0);
}

int WebNavApp::exit_instance() {
    System& s = sys();
    // The driver goes first, while the DDE link and the library it can reach through DriverHost
    // still exist. The tests on app_id_, library_ and counted_ skip what a failed start never
    // obtained.
    drop_driver();
    if (app_id_ != 0) {
        s.time().sleep(kUnregisterPauseMs);
        if (service_.unregister_app) service_.unregister_app(app_id_);
        app_id_ = 0;
    }
    dde_.shutdown();
    if (library_) s.modules().free_library(library_);
    library_ = 0;
    if (counted_ && live_copies_) std::atomic_ref<int32_t>(*live_copies_).fetch_sub(1);
    counted_ = false;
    return appkit::DocumentApp::exit_instance();
}

// An empty result means the frame should handle the message as usual. Both message numbers are 0
// until registered, and the tests for 0 keep WM_NULL, which is also 0, from matching.
std::optional<Lresult> WebNavApp::frame_message(uint32_t message, Wparam wp, Lparam lp) {
    if (service_message_ != 0 && message == service_message_) {
        return buttons_ ? buttons_->handle(static_cast<uint32_t>(wp)) : kAnswerNotHandled;
    }
    if (change_message_ == 0 || message != change_message_) return std::nullopt;
    switch (wp) {
        case kChangeKeymap:
            if (driver_) driver_->reset_keys();
            return 1;
        case kChangeNumeric:
            settings_.numeric_navigation = read_numeric_navigation(names_, settings_.numeric_navigation);
            return 1;
        case kChangeReconnect:
            reconnect();
            return 1;
        case kChangeEnd:
            sys().windows().post_message(main_window(), WM_CLOSE, 0, 0);
            return 1;
        case kChangePresence:
            // The broadcast reaches this frame too. It carries 0x0B01 in lp as well as wp, so it
            // is recognised as an answer and not broadcast again without end.
            if (lp != static_cast<Lparam>(kChangePresence)) {
                sys().windows().post_message(HWND_BROADCAST, change_message_, kChangePresence,
                                             kChangePresence);
            }
            return kChangePresence;
        default:
            return 1;
    }
}

void WebNavApp::on_frame_focus() {
    set_first();
}

// The pointer arrives as a bare message parameter, so owns_url judges it before the string is
// read.
void WebNavApp::fetch(const std::string* url) {
    if (!driver_ || !driver_->owns_url(url)) return;
    const std::string copy = *url;  // a fetch may replace the driver's buffer
    driver_->fetch_page(copy);
}

void WebNavApp::refetch() {
    if (driver_) driver_->refetch();
}

Hwnd WebNavApp::our_view() {
    auto* tmpl = document_template();
    return tmpl && tmpl->view() ? tmpl->view()->hwnd() : 0;
}

int WebNavApp::message_box(std::string_view text, uint32_t style) {
    return appkit::App::message_box(text, style);
}

// The webnav:: qualifier picks the free function; the bare name would call this member again
// without end.
std::unique_ptr<NetworkObject> WebNavApp::create_network_object() {
    return webnav::create_network_object();
}

std::unique_ptr<InternetLibrary> WebNavApp::load_internet_library() {
    return webnav::load_internet_library();
}

void WebNavApp::set_first() {
    if (app_id_ == 0 || !service_.set_first_app) return;
    service_.set_first_app(app_id_);
    if (icon_ && verbose_) set_caption(text(kStrVerboseSetFirst));
}

void WebNavApp::speak(uint32_t code) {
    if (service_.query_app) service_.query_app(kVoiceQuery, code);
}

void WebNavApp::post_close() {
    sys().windows().post_message(main_window(), WM_CLOSE, 0, 0);
}

// Posted, not called, because reconnect destroys the driver and must not do so beneath a caller
// still using it.
void WebNavApp::post_reconnect() {
    sys().windows().post_message(main_window(), change_message_, kChangeReconnect, 0);
}

uint32_t WebNavApp::now() {
    return sys().time().get_tick_count();
}

void WebNavApp::sleep(uint32_t ms) {
    sys().time().sleep(ms);
}

void WebNavApp::set_caption(std::string_view caption) {
    if (Hwnd frame = main_window()) sys().windows().set_window_text(frame, caption);
}

// Nine characters plus the ending zero fill a slot, so "ABCDEFGHIJK" becomes "ABCDEFGHI".
std::string WebNavApp::label(int id) {
    // The labels are kept in 10-byte slots.
    return text(id).substr(0, 9);
}

Program webnav_program() {
    return Program{kExeName, kProgramName, "C:\\ORVIX", {rclk::kLibraryName}, appkit::app_entry<WebNavApp>()};
}

Library webnavres_library() {
    Library lib;
    lib.name = kResourceLibrary;
    lib.install_dir = "C:\\ORVIX";
    // This shared_ptr has an empty owner: it points at the resource set but never deletes it.
    lib.resources = std::shared_ptr<const ResourceSet>(std::shared_ptr<void>(), &webnavres_resources());
    return lib;
}

}  // namespace orvix::webnav
