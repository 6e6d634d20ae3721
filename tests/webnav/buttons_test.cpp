/*
 * Feeds remote button codes to a ButtonHandler and compares what it asks of the browser and the
 * program around it. The handler calls back into FakeButtonHost, whose driver is a NotingDriver,
 * and both write to the same log, so a test sees the calls of both sides in one order. Voices and
 * captions are kept in lists of their own. Time is a number in the host that moves only when press
 * or sleep adds to it, so the time-out can be tested to the millisecond without waiting.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "webnav/browser_driver.h"
#include "webnav/buttons.h"
#include "webnav/page_channels.h"

namespace orvix::webnav {
namespace {

// A driver that notes the operations it is asked for; whether the browser is in front is the test's choice.
class NotingDriver final : public BrowserDriver {
  public:
    // The log belongs to the caller and is held by reference, so it must outlive the driver.
    explicit NotingDriver(DriverHost& host, std::vector<std::string>& log)
        : BrowserDriver(host, "01"), log_(log) {}
    bool bring_to_front() override {
        // The question mark records that dialog mode was on for this call, which lets a test tell
        // the check made by Enter from the one made by the Web button.
        log_.push_back(dialog_mode_ ? "front?" : "front");
        return in_front;
    }
    bool url_echo(bool on) override {
        log_.push_back(on ? "echo on" : "echo off");
        return true;
    }
    bool run_slot(int slot, bool keep_focus) override {
        log_.push_back("slot " + std::to_string(slot) + (keep_focus ? " keep" : ""));
        return true;
    }
    // Goes through run_slot, so it appears in the log as an ordinary slot line with its number.
    bool save_as(bool keep_focus) override { return run_slot(kSlotSaveAs, keep_focus); }
    bool enter() override {
        log_.push_back("return");
        return true;
    }
    bool cancel() override {
        log_.push_back("escape");
        return true;
    }
    bool in_front = true;

  private:
    std::vector<std::string>& log_;
};

// Fills the host that the driver's base class requires. The calls for DDE and links abort, so a
// button test that strayed into them would stop at once; the others give empty or fixed answers.
class NoHost final : public DriverHost {
  public:
    DdeLink& dde() override { std::abort(); }
    LinkTable& links() override { std::abort(); }
    const ValueNames& names() override { return names_; }
    ModuleHandle library() override { return 0; }
    Hwnd our_view() override { return 0; }
    int numeric_navigation() override { return 1; }
    int message_box(std::string_view, uint32_t) override { return 0; }
    std::unique_ptr<NetworkObject> create_network_object() override { return nullptr; }
    std::unique_ptr<InternetLibrary> load_internet_library() override { return nullptr; }

  private:
    ValueNames names_;
};

class FakeButtonHost final : public ButtonHost {
  public:
    // Returns null while connected is false, although the driver object still exists, so a test
    // can break the connection with one flag.
    BrowserDriver* driver() override { return connected ? driver_.get() : nullptr; }
    void set_first() override { log.push_back("first"); }
    void speak(uint32_t code) override { voices.push_back(code); }
    void post_close() override { log.push_back("close"); }
    void post_reconnect() override { log.push_back("reconnect"); }
    uint32_t now() override { return clock; }
    // Moves the clock instead of waiting, so any pause the handler makes counts towards its
    // time-outs.
    void sleep(uint32_t ms) override { clock += ms; }
    std::optional<std::string> link(int n) override {
        auto it = links.find(n);
        return it == links.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void open_url(std::string_view url) override { log.push_back("open " + std::string(url)); }
    bool verbose() override { return verbose_caption; }
    void set_caption(std::string_view text) override { captions.emplace_back(text); }
    // Ids 221 to 230 share the label "." and other ids become L and the number, so a caption of
    // "L217" shows which label was asked for.
    std::string label(int id) override { return id >= 221 && id <= 230 ? "." : "L" + std::to_string(id); }

    NoHost driver_host;
    std::vector<std::string> log;
    // Must stay below driver_host and log: members are initialized in the order of declaration,
    // and the driver takes references to both.
    std::unique_ptr<NotingDriver> driver_ = std::make_unique<NotingDriver>(driver_host, log);
    bool connected = true;
    bool verbose_caption = false;
    uint32_t clock = 100000;
    // Only links 2 and 12 exist, so an opened address shows whether a leading 1 was kept or
    // dropped, and other numbers stand for a missing link.
    std::map<int, std::string> links = {{2, "http://e.org/2.htm"}, {12, "http://e.org/12.htm"}};
    std::vector<uint32_t> voices;
    std::vector<std::string> captions;
};

constexpr uint32_t kDigit1 = 1039, kDigit2 = 1040, kEnter = 1048, kPrint = 1054, kWeb = 1026;

struct Buttons : ::testing::Test {
    FakeButtonHost host;
    // Built after host, which it is given. 5000 is the longest pause in milliseconds that still
    // continues a number.
    ButtonHandler handler{host, 5000};

    // Presses the codes `gap` ms apart and returns the log from the last one.
    void press(std::initializer_list<uint32_t> codes, uint32_t gap = 100) {
        for (uint32_t code : codes) {
            // The gap comes before each code, the first included, so it also separates this call
            // from the previous one. Codes the handler leaves alone have to go to handle directly,
            // since press expects each one to be handled.
            host.clock += gap;
            EXPECT_EQ(handler.handle(code), kAnswerHandled) << code;
        }
    }
};

TEST_F(Buttons, DigitsThenEnterOpenTheTypedLink) {
    // The digits build the number as 1 * 10 + 2 = 12, and Enter first asks whether the browser is
    // in front.
    press({kDigit1, kDigit2, kEnter});
    EXPECT_EQ(host.log, (std::vector<std::string>{"front?", "open http://e.org/12.htm"}));
    EXPECT_EQ(handler.typed_number(), 0u);                // the number is used up
    EXPECT_EQ(host.voices, std::vector<uint32_t>{1048});  // digits speak nothing
}

TEST_F(Buttons, PauseLongerThanTheTimeOutStartsTheNumberAgain) {
    press({kDigit1});
    // The 2 comes 5001 ms after the 1, one more than the limit, so the 1 is dropped. Had it been
    // kept, Enter would open link 12.
    press({kDigit2}, 5001);
    press({kEnter});
    EXPECT_EQ(host.log.back(), "open http://e.org/2.htm");
    // A number whose last digit is older than the time-out is gone by Enter: Return is pressed.
    host.log.clear();
    press({kDigit1});
    press({kEnter}, 5001);
    EXPECT_EQ(host.log, (std::vector<std::string>{"front?", "return"}));
}

TEST_F(Buttons, EnterPressesReturnWithoutDigitsOrLinkOrBrowserInFront) {
    press({kEnter});
    EXPECT_EQ(host.log, (std::vector<std::string>{"front?", "return"}));
    host.log.clear();
    // The digit codes are consecutive, so kDigit1 + 6 is the 7.
    press({kDigit1 + 6, kEnter});  // link 7 does not exist: nothing opens, and nothing is pressed either
    EXPECT_EQ(host.log, (std::vector<std::string>{"front?"}));
    host.log.clear();
    host.driver_->in_front = false;  // a dialog of the browser in front
    press({kDigit2, kEnter});
    EXPECT_EQ(host.log, (std::vector<std::string>{"front?", "return"}));
}

TEST_F(Buttons, EnterAfterPrintConfirmsTheDialogAndKeepsTheNumber) {
    // Print leaves a dialog pending, so the next Enter goes to the dialog and does not use the
    // number. The digits before and after Print still join to 12, which the second Enter opens.
    press({kDigit1, kPrint, kDigit2, kEnter});
    EXPECT_EQ(host.log, (std::vector<std::string>{"first", "slot 2 keep", "front?", "return"}));
    EXPECT_FALSE(handler.dialog_pending());
    host.log.clear();
    press({kEnter});
    EXPECT_EQ(host.log.back(), "open http://e.org/12.htm");
}

TEST_F(Buttons, WebEndsTheProgramOrReconnects) {
    press({kWeb});
    EXPECT_EQ(host.log, (std::vector<std::string>{"echo off", "first", "front", "close"}));
    EXPECT_EQ(host.voices, std::vector<uint32_t>{kVoiceWebEnds});
    host.log.clear();
    host.voices.clear();
    // With the browser not in front the same button reconnects instead of closing, and speaks its
    // own code rather than the ending voice.
    host.driver_->in_front = false;
    press({kWeb});
    EXPECT_EQ(host.log.back(), "reconnect");
    EXPECT_EQ(host.voices, std::vector<uint32_t>{kWeb});
}

TEST_F(Buttons, TableActionsAndAnswers) {
    struct Case {
        uint32_t code;
        uint32_t answer;
        std::vector<std::string> log;
    };
    // Answer 1 means handled and 2 not handled. A handled code also speaks itself, while one left
    // alone must add nothing to the log or the voices.
    const Case cases[] = {
        {1051, 1, {"escape"}},
        {1052, 1, {"first", "slot 11 keep"}},
        {1053, 1, {"first", "slot 0 keep"}},
        {1057, 1, {"first", "slot 1 keep"}},
        {1058, 1, {"first", "slot 3 keep"}},
        {1059, 1, {"first", "slot 4 keep"}},
        {1049, 2, {}},
        {1050, 2, {}},
        {1055, 2, {}},
        {1056, 2, {}},
        {1060, 2, {}},
        {1063, 2, {}},
        {1025, 2, {}},
        {1064, 2, {}},
    };
    for (const Case& c : cases) {
        host.log.clear();
        host.voices.clear();
        EXPECT_EQ(handler.handle(c.code), c.answer) << c.code;
        EXPECT_EQ(host.log, c.log) << c.code;
        EXPECT_EQ(host.voices, c.answer == 1 ? std::vector<uint32_t>{c.code} : std::vector<uint32_t>{})
            << c.code;
    }
    host.connected = false;
    // The same code was handled in the table above, so the refusal comes from the missing driver
    // alone.
    EXPECT_EQ(handler.handle(1053), kAnswerNotHandled);
}

TEST_F(Buttons, VerboseCaptionFollowsTheButtons) {
    host.verbose_caption = true;
    press({kDigit1, kDigit2});
    // Each digit sets the caption twice, first without and then with the number so far, so the
    // second digit ends in 12.
    EXPECT_EQ(host.captions, (std::vector<std::string>{"..", "1 .", "..", "12 ."}));
    host.captions.clear();
    EXPECT_EQ(handler.handle(1055), kAnswerNotHandled);  // a listed button left to the service
    EXPECT_EQ(host.captions, std::vector<std::string>{"L217"});
    host.captions.clear();
    EXPECT_EQ(handler.handle(1025), kAnswerNotHandled);  // an unlisted code leaves the caption alone
    EXPECT_TRUE(host.captions.empty());
}

}  // namespace
}  // namespace orvix::webnav
