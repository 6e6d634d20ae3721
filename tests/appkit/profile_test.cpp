// Profile settings: the program's registry key and initialisation files.
#include <gtest/gtest.h>

#include "appkit/app.h"
#include "platform/storage/ini_file.h"
#include "platform/storage/registry.h"
#include "tests/appkit/appkit_pc.h"

namespace orvix::appkit {
namespace {

using test::AppPc;

// Writes and reads back a number and a text, and reads a missing entry, in the mode `configure` sets.
struct RoundTrip {
    int number = 0;
    std::string text;
    int missing_number = 0;
    std::string missing_text;
    // True only if all three writes succeeded.
    bool wrote = false;
};

// The fallbacks 99 and "none" differ from the values written, so a failed read cannot pass for a
// good one. The negative number also checks that the sign survives storage.
RoundTrip round_trip(App& app) {
    RoundTrip r;
    // The chain stops at the first failed write, leaving later entries unwritten.
    r.wrote = app.write_profile_int("Settings", "Volume", -12) &&
              app.write_profile_string("Settings", "Drive", "E:") &&
              app.write_profile_int("Other", "Count", 3);
    r.number = app.get_profile_int("Settings", "Volume", 99);
    r.text = app.get_profile_string("Settings", "Drive", "none");
    // Here the section exists but the entry does not; the next read names a section that was never
    // written.
    r.missing_number = app.get_profile_int("Settings", "Nothing", 99);
    r.missing_text = app.get_profile_string("Missing", "Drive", "none");
    return r;
}

class ProfileTest : public ::testing::Test {
  protected:
    // Runs `body` inside the demo program, with its App.
    void in_program(std::function<void(App&)> body) {
        // A new PC for each call, so settings from one test cannot reach another.
        AppPc pc([&](const StartInfo& start) {
            struct BodyApp : App {
                std::function<void(App&)> body;
                bool init_instance() override {
                    body(*this);
                    // The body has done all the work by now, so the program has no reason to go on
                    // to a message loop.
                    return false;
                }
            } app;
            // Must be set before main, which calls init_instance and with it the body.
            app.body = body;
            return app.main(start);
        });
        pc.start();
        // Runs after the program's part, so it sees what was really stored and not what the App
        // object remembers.
        pc.run([&] { check(pc); });
    }
    // Tests that look at the storage must assign this before calling in_program; the default
    // checks nothing.
    std::function<void(AppPc&)> check = [](AppPc&) {};
};

// The path is built from the company key, the program's name and the section, with each entry as a
// value below it. Numbers are stored as REG_DWORD, texts as strings.
TEST_F(ProfileTest, RegistryModeUsesTheProgramsKey) {
    RoundTrip r;
    check = [](AppPc&) {
        auto volume = read_registry_value(sys().registry(), HKEY_CURRENT_USER,
                                          "Software\\Acme\\AKDEMO\\Settings", "Volume");
        // Guards the dereference below. A failed ASSERT leaves only this lambda, so the checks on
        // the round trip still run.
        ASSERT_TRUE(volume);
        EXPECT_EQ(volume->type, REG_DWORD);
        auto drive = read_registry_value(sys().registry(), HKEY_CURRENT_USER,
                                         "Software\\Acme\\AKDEMO\\Settings", "Drive");
        ASSERT_TRUE(drive);
        EXPECT_EQ(reg_sz_text(drive->data), "E:");
        EXPECT_TRUE(read_registry_value(sys().registry(), HKEY_CURRENT_USER, "Software\\Acme\\AKDEMO\\Other",
                                        "Count"));
    };
    in_program([&](App& app) {
        app.set_registry_key("Acme");
        r = round_trip(app);
    });
    EXPECT_TRUE(r.wrote);
    EXPECT_EQ(r.number, -12);
    EXPECT_EQ(r.text, "E:");
    EXPECT_EQ(r.missing_number, 99);
    EXPECT_EQ(r.missing_text, "none");
}

TEST_F(ProfileTest, IniModeWritesTheNamedFileInTheWindowsFolder) {
    RoundTrip r;
    check = [](AppPc&) {
        EXPECT_EQ(sys().ini().get_string("Settings", "Drive", "", "C:\\WINDOWS\\cdplayer.ini"), "E:");
        // An initialisation file holds only text, so the number is stored as its decimal digits
        // with the sign.
        EXPECT_EQ(sys().ini().get_string("Settings", "Volume", "", "C:\\WINDOWS\\cdplayer.ini"), "-12");
        EXPECT_FALSE(read_registry_value(sys().registry(), HKEY_CURRENT_USER, "Software\\Acme", ""));
    };
    in_program([&](App& app) {
        app.set_registry_key("Acme");
        app.profile().use_ini_file("cdplayer.ini");  // switched after the key was set
        r = round_trip(app);
    });
    EXPECT_TRUE(r.wrote);
    EXPECT_EQ(r.number, -12);
    EXPECT_EQ(r.text, "E:");
    EXPECT_EQ(r.missing_number, 99);
    EXPECT_EQ(r.missing_text, "none");
}

// With neither set_registry_key nor use_ini_file called, the file takes its name from the program:
// AKDEMO.ini in the Windows folder.
TEST_F(ProfileTest, WithoutAKeySettingsGoToTheProgramsOwnFile) {
    check = [](AppPc&) {
        EXPECT_EQ(sys().ini().get_string("Other", "Count", "", "C:\\WINDOWS\\AKDEMO.ini"), "3");
    };
    RoundTrip r;
    in_program([&](App& app) { r = round_trip(app); });
    EXPECT_EQ(r.number, -12);
}

}  // namespace
}  // namespace orvix::appkit
