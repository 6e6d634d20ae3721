// The application object: start and end, the pump's idle work and pre-translation, message boxes.
#include <gtest/gtest.h>

#include <vector>

#include "appkit/app.h"
#include "appkit/dialog.h"
#include "tests/appkit/appkit_demo_ids.h"
#include "tests/appkit/appkit_pc.h"

namespace orvix::appkit {
namespace {

using test::AppPc;

constexpr uint32_t kWork = WM_USER + 1;
constexpr uint32_t kSwallowed = WM_USER + 5;

// What the pump test's program saw, read by the test after the machine ran.
struct PumpLog {
    std::vector<int> idle_counts;
    std::vector<uint32_t> dispatched;
    std::vector<uint32_t> pre_translated;
    Hwnd window = 0;
};

class PumpApp : public App {
  public:
    explicit PumpApp(PumpLog& log) : log_(log) {}

    bool init_instance() override {
        WindowClass wc{"PumpDemo", [this](Hwnd h, uint32_t m, Wparam wp, Lparam lp) -> Lresult {
                           if (m >= WM_USER) log_.dispatched.push_back(m);
                           if (m == WM_DESTROY) sys().windows().post_quit_message(4);
                           return sys().windows().def_window_proc(h, m, wp, lp);
                       }};
        sys().windows().register_class(wc);
        // A timer's messages come and go without starting idle work again.
        CreateWindowArgs args;
        args.class_name = "PumpDemo";
        args.title = "Pump";
        log_.window = sys().windows().create_window(args);
        sys().windows().set_timer(log_.window, 1, 100);
        set_main_window(log_.window);
        return true;
    }
    // Three calls of idle work each time the queue runs dry.
    bool on_idle(int count) override {
        log_.idle_counts.push_back(count);
        return count < 2;
    }
    bool pre_translate_message(Msg& msg) override {
        if (msg.message >= WM_USER) log_.pre_translated.push_back(msg.message);
        return msg.message == kSwallowed || App::pre_translate_message(msg);
    }
    int exit_instance() override { return exit_code() * 10; }

  private:
    PumpLog& log_;
};

TEST(AppPump, IdleWorkIsBoundedAndRestartsAfterAMessage) {
    PumpLog log;
    AppPc pc([&log](const StartInfo& start) {
        PumpApp app(log);
        return app.main(start);
    });
    pc.start();
    // The first dry spell: counts 0, 1, 2 and then no more, however long the program waits (with its timer
    // ticking).
    pc.wait(5000);
    EXPECT_EQ(log.idle_counts, (std::vector<int>{0, 1, 2}));
    // A message starts a new spell from 0.
    pc.run([&] { sys().windows().post_message(log.window, kWork, 0, 0); });
    pc.wait(100);
    EXPECT_EQ(log.idle_counts, (std::vector<int>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(log.dispatched, (std::vector<uint32_t>{kWork}));
}

TEST(AppPump, PreTranslationSeesEveryMessageAndMayTakeIt) {
    PumpLog log;
    AppPc pc([&log](const StartInfo& start) {
        PumpApp app(log);
        return app.main(start);
    });
    pc.start();
    pc.run([&] {
        sys().windows().post_message(log.window, kSwallowed, 0, 0);
        sys().windows().post_message(log.window, kWork, 0, 0);
    });
    pc.wait(100);
    EXPECT_EQ(log.pre_translated, (std::vector<uint32_t>{kSwallowed, kWork}));
    EXPECT_EQ(log.dispatched, (std::vector<uint32_t>{kWork}));
    // WM_QUIT ends the pump with its code, and exit_instance's answer is the exit code.
    pc.run([&] { sys().windows().post_message(log.window, WM_CLOSE, 0, 0); });
    pc.wait(100);
    EXPECT_EQ(pc.exit_code(), 40);
}

class RefusingApp : public App {
  public:
    RefusingApp() : App("Refuser") {}
    bool init_instance() override {
        message_box("Cannot start.", MB_OK | MB_ICONWARNING);
        return false;
    }
    int exit_instance() override { return 17; }
};

TEST(AppStart, AFailedStartEndsAtOnceThroughExitInstance) {
    AppPc pc(app_entry<RefusingApp>());
    pc.start();
    EXPECT_EQ(pc.exit_code(), 17);
    // The message box carries the application's title.
    EXPECT_TRUE(pc.saw("msgbox \"Refuser\" \"Cannot start.\"")) << pc.transcript();
}

class NamedApp : public App {
  public:
    bool init_instance() override {
        // Without a title of its own the program's file name stands in.
        message_box(title() + " " + app_name() + " [" + command_line() + "] " +
                    std::to_string(show_command()));
        return false;
    }
};

TEST(AppStart, KnowsItsNameCommandLineAndShowState) {
    AppPc pc(app_entry<NamedApp>());
    pc.start("/icon  file.txt", SW_SHOWMINIMIZED);
    EXPECT_TRUE(pc.saw("msgbox \"AKDEMO\" \"AKDEMO AKDEMO [/icon  file.txt] 2\"")) << pc.transcript();
}

class LibraryApp : public App {
  public:
    bool init_instance() override {
        const ModuleHandle library = sys().modules().load_library("AKDEMORS.DLL");
        if (!library) return false;
        set_resources(library);
        // The library's strings first, the program's where the library lacks one.
        message_box(load_string(1) + " / " + load_string(IDS_STOP_TIP) + " / [" + load_string(999) + "]");
        // Dialogs come from the library too.
        Dialog panel(IDD_PANEL);
        return panel.create() && sys().windows().get_window_text(panel.hwnd()) == "Library panel";
    }
    bool on_idle(int) override {
        sys().windows().post_quit_message(3);
        return false;
    }
};

TEST(AppResources, ALibraryOfResourcesWithTheProgramsStringsBehindIt) {
    AppPc pc(app_entry<LibraryApp>());
    pc.start();
    EXPECT_TRUE(pc.saw("msgbox \"AKDEMO\" \"Library string / Stop playing / []\"")) << pc.transcript();
    EXPECT_EQ(pc.exit_code(), 3) << "the start went through";
}

}  // namespace
}  // namespace orvix::appkit
