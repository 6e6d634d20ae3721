// Dialogs: data exchange with its checks, a dialog that refuses Enter and Escape, the message table.
#include <gtest/gtest.h>

#include <string>

#include "appkit/app.h"
#include "appkit/data_exchange.h"
#include "appkit/dialog.h"
#include "platform/controls/control_codes.h"
#include "platform/core/keyboard.h"
#include "platform/dialogs/dialog_codes.h"
#include "tests/appkit/appkit_demo_ids.h"
#include "tests/appkit/appkit_pc.h"

namespace orvix::appkit {
namespace {

using test::AppPc;

// The form's members: what the dialog starts with, and what OK saved.
struct FormData {
    // These defaults differ from one another where they can, so that a loaded control shows which
    // member it came from.
    std::string name = "Ada";
    int count = 5;
    int loop = 0;
    // The position in the radio group that starts at IDC_RED: 0 is red, 1 green, 2 off.
    int lamp = 2;
    int track = 1;
    int drive = 0;
    // What do_modal returned; it stays 0 while the dialog is open.
    intptr_t result = 0;
    // Filled in when the dialog initialises, so that the test can address the controls from
    // outside the program.
    Hwnd dialog = 0;
};

// Holds only a reference to the data, so what the exchange saves is visible to the test at once,
// even while the dialog is still open.
class FormDialog : public Dialog {
  public:
    explicit FormDialog(FormData& data) : Dialog(IDD_FORM), data_(data) {}

  protected:
    bool on_init_dialog() override {
        data_.dialog = hwnd();
        // The rows go in before the base class's call, so that they exist when the exchange
        // selects track 1 and drive 0.
        for (const char* track : {"Track 1", "Track 2", "Track 3"})
            sys().windows().send_message(item(IDC_TRACKS), LB_ADDSTRING, 0, reinterpret_cast<Lparam>(track));
        for (const char* drive : {"D:", "E:"})
            sys().windows().send_message(item(IDC_DRIVE), CB_ADDSTRING, 0, reinterpret_cast<Lparam>(drive));
        return Dialog::on_init_dialog();
    }
    // One list serves both loading and saving. Its order matters: a refused field ends the
    // exchange, so a name that is too long means the count is not even looked at.
    void do_data_exchange(DataExchange& dx) override {
        dx.text(IDC_NAME, data_.name, 20);
        dx.number(IDC_COUNT, data_.count, 1, 99);
        dx.check(IDC_LOOP, data_.loop);
        dx.radio(IDC_RED, data_.lamp);
        dx.selection(IDC_TRACKS, data_.track);
        dx.selection(IDC_DRIVE, data_.drive);
    }

  private:
    FormData& data_;
};

class FormApp : public App {
  public:
    explicit FormApp(FormData& data) : App("Form test"), data_(data) {}
    bool init_instance() override {
        FormDialog form(data_);
        // The whole dialog runs inside init_instance, and the false below then ends the program.
        // For the tests, a program without an exit code therefore means a dialog that is still
        // open.
        data_.result = form.do_modal();
        return false;
    }

  private:
    FormData& data_;
};

class FormTest : public ::testing::Test {
  protected:
    // The program's entry captures this and uses data_ when it runs, which is not before start is
    // called in the body. Every test thus begins with the form already on the screen.
    FormTest()
        : pc_([this](const StartInfo& start) {
              FormApp app(data_);
              return app.main(start);
          }) {
        pc_.start();
    }
    void set_text(int id, const std::string& text) {
        pc_.run([&] { sys().dialogs().set_dlg_item_text(data_.dialog, id, text); });
    }
    std::string text(int id) {
        std::string out;
        pc_.run([&] { out = sys().dialogs().get_dlg_item_text(data_.dialog, id); });
        return out;
    }
    // The message's last parameter is fixed at 0, so this suits only messages that need no text or
    // pointer.
    Lresult send(int id, uint32_t msg, Wparam wp = 0) {
        Lresult out = 0;
        pc_.run([&] { out = sys().dialogs().send_dlg_item_message(data_.dialog, id, msg, wp, 0); });
        return out;
    }
    // The key is sent to the window found by its caption, and the wait gives the dialog time to
    // save and close or to show its message.
    void enter() {
        pc_.machine().key_to_window("Appkit form", VK_RETURN);
        pc_.wait(100);
    }

    // Declared before pc_ and so destroyed after it, because the program inside pc_ holds
    // references to this data.
    FormData data_;
    AppPc pc_;
};

TEST_F(FormTest, LoadingPutsTheMembersIntoTheControls) {
    EXPECT_EQ(text(IDC_NAME), "Ada");
    EXPECT_EQ(text(IDC_COUNT), "5");
    EXPECT_EQ(send(IDC_LOOP, BM_GETCHECK), BST_UNCHECKED);
    // The lamp member is 2, which is the third button of the group.
    EXPECT_EQ(send(IDC_OFF, BM_GETCHECK), BST_CHECKED);
    EXPECT_EQ(send(IDC_RED, BM_GETCHECK), BST_UNCHECKED);
    EXPECT_EQ(send(IDC_TRACKS, LB_GETCURSEL), 1);
    EXPECT_EQ(send(IDC_DRIVE, CB_GETCURSEL), 0);
    // The text's limit reaches the edit, so a person cannot type past it.
    EXPECT_EQ(send(IDC_NAME, EM_GETLIMITTEXT), 20);
}

TEST_F(FormTest, RefusedValuesKeepTheDialogOpenWithTheFieldFocused) {
    struct Case {
        const char* name;
        const char* count;
        const char* message;
        int field;
    };
    // The long name has 21 characters, one more than allowed, and 100 and 0 lie just outside 1 to
    // 99. "4x" and the empty text are no numbers at all and get a different message. All cases run
    // against the same open dialog, so each sets both fields anew.
    const Case cases[] = {
        {"123456789012345678901", "5", "Please type no more than 20 characters.", IDC_NAME},
        {"Grace", "100", "Please type a number from 1 to 99.", IDC_COUNT},
        {"Grace", "0", "Please type a number from 1 to 99.", IDC_COUNT},
        {"Grace", "4x", "Please type a whole number.", IDC_COUNT},
        {"Grace", "", "Please type a whole number.", IDC_COUNT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.count);
        // The edit's own limit would cut a program's text too, so the long name goes past it as a paste
        // would.
        send(IDC_NAME, EM_LIMITTEXT, 100);
        set_text(IDC_NAME, c.name);
        set_text(IDC_COUNT, c.count);
        enter();
        EXPECT_TRUE(pc_.saw(std::string("msgbox \"Form test\" \"") + c.message + "\" OK"))
            << pc_.transcript();
        EXPECT_FALSE(pc_.exit_code().has_value()) << "the dialog closed";
        Hwnd focus = 0, field = 0;
        // Focus and control handle are read in one task, so nothing can move the focus between the
        // two.
        pc_.run([&] {
            focus = sys().windows().get_focus();
            field = sys().dialogs().get_dlg_item(data_.dialog, c.field);
        });
        EXPECT_EQ(focus, field);
        // The refused value never reaches its member (fields before it are saved; the exchange stops there).
        if (c.field == IDC_NAME) {
            EXPECT_EQ(data_.name, "Ada");
        }
        // Holds for the name case too, since the exchange never gets as far as the count there.
        EXPECT_EQ(data_.count, 5);
    }
}

TEST_F(FormTest, OkSavesEveryKindOfControl) {
    set_text(IDC_NAME, "Grace Hopper");
    // Spaces around a number are accepted, and 42 is saved.
    set_text(IDC_COUNT, " 42 ");
    pc_.run([&] {
        sys().dialogs().check_dlg_button(data_.dialog, IDC_LOOP, BST_CHECKED);
        // The first two ids give the range of the group and the third the button to check. Green
        // is one past red, so the lamp is saved as 1.
        sys().dialogs().check_radio_button(data_.dialog, IDC_RED, IDC_OFF, IDC_GREEN);
    });
    // Selections count from 0: this is "Track 3", and the next line picks "E:".
    send(IDC_TRACKS, LB_SETCURSEL, 2);
    send(IDC_DRIVE, CB_SETCURSEL, 1);
    enter();
    EXPECT_EQ(data_.result, IDOK);
    EXPECT_EQ(data_.name, "Grace Hopper");
    EXPECT_EQ(data_.count, 42);
    EXPECT_EQ(data_.loop, 1);
    EXPECT_EQ(data_.lamp, 1);
    EXPECT_EQ(data_.track, 2);
    EXPECT_EQ(data_.drive, 1);
    EXPECT_TRUE(pc_.saw("dialog akdemo close \"Appkit form\""));
}

// Escape ends the dialog without a saving exchange, so the text typed into the control is dropped.
TEST_F(FormTest, CancelKeepsTheMembers) {
    set_text(IDC_NAME, "Changed");
    pc_.machine().key_to_window("Appkit form", VK_ESCAPE);
    pc_.wait(100);
    EXPECT_EQ(data_.result, IDCANCEL);
    EXPECT_EQ(data_.name, "Ada");
}

// A modeless form in the App's own pump: its keys work through pre-translation, and OK hides it.
class ModelessApp : public App {
  public:
    explicit ModelessApp(FormData& data) : App("Modeless test"), form_(data) {}
    bool init_instance() override {
        if (!form_.create()) return false;
        sys().windows().show_window(form_.hwnd(), SW_SHOWNORMAL);
        set_main_window(form_.hwnd());
        return true;
    }

  private:
    // A member and not a local of init_instance as in FormApp, because the form has to live on
    // while the pump runs.
    FormDialog form_;
};

// Follows one form through focus, Tab and Enter. Here init_instance returns true, so the program
// stays in its pump and the keys have to reach the dialog from there.
TEST(ModelessDialog, KeysGoThroughTheAppsPumpAndOkHidesIt) {
    FormData data;
    AppPc pc([&data](const StartInfo& start) {
        ModelessApp app(data);
        return app.main(start);
    });
    pc.start();
    // Everything below addresses controls through this handle, so the test stops here if the form
    // was never initialised.
    ASSERT_NE(data.dialog, 0u);
    Hwnd focus = 0, name = 0, count = 0;
    // Reads the focus and both handles afresh, as the focus is expected to move between the calls.
    auto read_focus = [&] {
        pc.run([&] {
            focus = sys().windows().get_focus();
            name = sys().dialogs().get_dlg_item(data.dialog, IDC_NAME);
            count = sys().dialogs().get_dlg_item(data.dialog, IDC_COUNT);
        });
    };
    read_focus();
    EXPECT_EQ(focus, name);
    pc.machine().key_to_window("Appkit form", VK_TAB);
    pc.wait(50);
    read_focus();
    EXPECT_EQ(focus, count) << "Tab is the dialog manager's, reached through pre-translation";
    pc.run([&] { sys().dialogs().set_dlg_item_text(data.dialog, IDC_COUNT, "77"); });
    pc.machine().key_to_window("Appkit form", VK_RETURN);
    pc.wait(50);
    // Enter saved the members just as in the modal form, although no do_modal call is there to
    // return a result.
    EXPECT_EQ(data.count, 77);
    bool visible = true;
    pc.run([&] { visible = sys().windows().is_window_visible(data.dialog); });
    EXPECT_FALSE(visible);
    EXPECT_FALSE(pc.exit_code().has_value()) << "a modeless dialog's end leaves the program running";
}

}  // namespace
}  // namespace orvix::appkit
