// The desk's own window, under a virtual X server: the picture a person sees, and the scenario it saves.
#include <png.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The desk's window process runs without the leak checker: the display libraries it loads keep memory on
// purpose, some of it from modules unloaded before the check, which no suppression can name. The desk's own
// code is leak-checked in process by the session tests.
constexpr char kDeskEnvironment[] = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0";

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    uint32_t at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2];
    }
};

Picture read_png(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture p;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
    image.format = PNG_FORMAT_RGB;
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    p.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) return {};
    return p;
}

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool on_path(const char* program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    return false;
}

std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// The launcher's place on the 1024 x 768 screen (docs/detector.md), and the fraction of its pixels where
// two pictures differ.
constexpr int kMenuLeft = 192, kMenuTop = 144, kMenuWidth = 640, kMenuHeight = 480;

double changed_in_menu(const Picture& a, const Picture& b) {
    int changed = 0;
    for (int y = kMenuTop; y < kMenuTop + kMenuHeight; ++y)
        for (int x = kMenuLeft; x < kMenuLeft + kMenuWidth; ++x) changed += a.at(x, y) != b.at(x, y);
    return static_cast<double>(changed) / (kMenuWidth * kMenuHeight);
}

TEST(DeskWindow, RemoteMenuButtonShowsTheLauncherAndTheSavedScenarioReplays) {
    if (!on_path("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    const fs::path dir = fs::path(testing::TempDir()) / "orvix_desk_window";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "host.txt") << "wait 3000\n"
                                       "shot "
                                    << (dir / "before.png").string()
                                    << "\n"
                                       "button Menu down\n"
                                       "wait 200\n"
                                       "button Menu up\n"
                                       "wait 1000\n"
                                       "shot "
                                    << (dir / "after.png").string()
                                    << "\n"
                                       "mouse down 400 262\n"
                                       "mouse up 400 262\n"
                                       "wait 500\n"
                                       "quit\n";
    const std::string desk = std::string(kDeskEnvironment) + " xvfb-run -a -s '-screen 0 1400x1000x24' " +
                             quoted(ORVIX_DESK) + " --tones --transcript --save " +
                             quoted(dir / "saved.scn") + " --host-script " + quoted(dir / "host.txt") +
                             " > " + quoted(dir / "live.txt") + " 2> " + quoted(dir / "desk_errors.txt");
    ASSERT_EQ(std::system(desk.c_str()), 0) << read_text(dir / "desk_errors.txt");

    const Picture before = read_png(dir / "before.png");
    const Picture after = read_png(dir / "after.png");
    ASSERT_GT(before.width, kMenuLeft + kMenuWidth);
    ASSERT_EQ(before.width, after.width);
    ASSERT_EQ(before.height, after.height);
    // Before the press the launcher's place shows the bare desktop; after it, the launcher covers it.
    const uint32_t desktop = before.at(kMenuLeft + 5, kMenuTop + 5);
    int bare = 0;
    for (int y = kMenuTop; y < kMenuTop + kMenuHeight; ++y)
        for (int x = kMenuLeft; x < kMenuLeft + kMenuWidth; ++x) bare += before.at(x, y) == desktop;
    EXPECT_GT(bare, kMenuWidth * kMenuHeight * 95 / 100);
    EXPECT_GT(changed_in_menu(before, after), 0.9);
    // Outside the launcher the desktop is as it was.
    EXPECT_EQ(after.at(20, 20), before.at(20, 20));

    const std::string live = read_text(dir / "live.txt");
    EXPECT_NE(live.find("event 1024 Menu Detector=1"), std::string::npos) << live;
    const std::string saved = read_text(dir / "saved.scn");
    EXPECT_NE(saved.find("click \"Rclk Detector\""), std::string::npos) << saved;

    const std::string replay = quoted(ORVIX_CLI) + " run " + quoted(dir / "saved.scn") + " > " +
                               quoted(dir / "replay.txt") + " 2> " + quoted(dir / "replay_errors.txt");
    ASSERT_EQ(std::system(replay.c_str()), 0) << read_text(dir / "replay_errors.txt");
    EXPECT_EQ(read_text(dir / "replay.txt"), live);
}

// The control panel's tray menu opens with no choice waiting and closes at once; the desk offers its items,
// and a pick opens it again with the choice queued. The saved scenario replays to the same transcript.
TEST(DeskWindow, ADismissedMenuIsOfferedAndAPickReplays) {
    if (!on_path("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    const fs::path dir = fs::path(testing::TempDir()) / "orvix_desk_offer";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The icon is the first of the notification area, at the right end of the task bar.
    constexpr int kIconX = 1024 - 2 - (8 + 20 + 40) + 4 + 8, kIconY = 768 - 14;
    std::ofstream(dir / "host.txt") << "wait 3000\n"
                                    << "mouse down " << kIconX << " " << kIconY << " right\n"
                                    << "mouse up " << kIconX << " " << kIconY << " right\n"
                                    << "wait 100\n"
                                    << "shot " << (dir / "offer.png").string() << "\n";
    const std::string desk_base = std::string(kDeskEnvironment) +
                                  " xvfb-run -a -s '-screen 0 1400x1000x24' " + quoted(ORVIX_DESK) +
                                  " --tones --transcript --save " + quoted(dir / "saved.scn") +
                                  " --host-script " + quoted(dir / "host.txt") + " > " +
                                  quoted(dir / "live.txt") + " 2> " + quoted(dir / "desk_errors.txt");
    ASSERT_EQ(std::system(desk_base.c_str()), 0) << read_text(dir / "desk_errors.txt");
    std::string live = read_text(dir / "live.txt");
    ASSERT_NE(live.find("menu Detector none"), std::string::npos) << live;

    // The offer's entries lie below the point of the click, 18 px each after a title row; "Help" is the
    // second item of the control panel's tray menu. Its place on the screen follows from the first run's
    // picture: the offer covers the desktop there.
    const Picture offer = read_png(dir / "offer.png");
    ASSERT_GT(offer.width, 0);
    int title_row = -1;
    for (int y = kIconY; y >= 0 && title_row < 0; --y)
        if (offer.at(kIconX - 100, y) == 0x000080) title_row = y;
    ASSERT_GE(title_row, 0) << "no offer drawn";
    // title_row is the title's lowest inside row: its black edge, then the entries.
    const int help_y = title_row + 2 + 18 + 9;
    std::ofstream(dir / "host.txt", std::ios::app) << "mouse down " << kIconX - 100 << " " << help_y << "\n"
                                                   << "mouse up " << kIconX - 100 << " " << help_y << "\n"
                                                   << "wait 1000\n";
    ASSERT_EQ(std::system(desk_base.c_str()), 0) << read_text(dir / "desk_errors.txt");
    live = read_text(dir / "live.txt");
    EXPECT_NE(live.find("menu Detector \"Help\""), std::string::npos) << live;
    const std::string saved = read_text(dir / "saved.scn");
    EXPECT_NE(saved.find("trayicon Detector rclick\nwait 100\nchoose #"), std::string::npos) << saved;

    const std::string replay = quoted(ORVIX_CLI) + " run " + quoted(dir / "saved.scn") + " > " +
                               quoted(dir / "replay.txt") + " 2> " + quoted(dir / "replay_errors.txt");
    ASSERT_EQ(std::system(replay.c_str()), 0) << read_text(dir / "replay_errors.txt");
    EXPECT_EQ(read_text(dir / "replay.txt"), live);
}

TEST(DeskWindow, WithoutADisplayItSaysSoAndEndsWithTwo) {
    const fs::path dir = fs::path(testing::TempDir()) / "orvix_desk_nodisplay";
    fs::create_directories(dir);
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + quoted(ORVIX_CLI) +
                                " desk --tones 2> " + quoted(dir / "errors.txt");
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(read_text(dir / "errors.txt").find("no display"), std::string::npos);
}

}  // namespace
