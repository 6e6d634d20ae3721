// A PC whose media devices read files from a map, and a test player program whose window records the MCI
// notices it gets, for the tests of the file-playing devices.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/machine.h"
#include "platform/media/media.h"
#include "test_programs.h"

namespace orvix::test {

struct PlayerFixture : ::testing::Test {
    struct Notice {
        uint64_t at;
        Wparam flag;
    };

    Machine m;
    std::map<std::string, std::vector<uint8_t>> files;
    std::vector<Notice> notices;
    Hwnd window = 0;  // the player's window: the callback of its notifying commands
    Media media;

    void SetUp() override {
        MediaConfig config;
        config.reader = [this](const std::string& path) -> std::optional<std::vector<uint8_t>> {
            auto it = files.find(path);
            if (it == files.end()) return std::nullopt;
            return it->second;
        };
        media = install_media(m, config);
    }

    // Runs `body` in the player once its window exists, then its message loop, for `ms` of virtual time.
    void run(std::function<void()> body, uint64_t ms) {
        add_program(m, "PLAYER.EXE", [this, body](const StartInfo&) {
            window = make_window("Player", "Player",
                                 proc_with([this](Hwnd, uint32_t msg, Wparam wp, Lparam) -> Lresult {
                                     if (msg != MM_MCINOTIFY) return -2;
                                     notices.push_back({m.clock().now(), wp});
                                     return 0;
                                 }));
            body();
            return message_loop();
        });
        m.shell_execute("PLAYER.EXE");
        m.run_for(ms);
    }

    static MciError open(const char* type, const char* element, MciDeviceId* id) {
        MciOpenParms p;
        p.lpstrDeviceType = type;
        p.lpstrElementName = element;
        const MciError e = sys().mci().send_command(
            0, MCI_OPEN, MCI_OPEN_TYPE | (element ? MCI_OPEN_ELEMENT : 0) | MCI_WAIT, &p);
        *id = p.wDeviceID;
        return e;
    }
    // The status item, or 0xFFFFFFFF when the device refuses it.
    static uint32_t status(MciDeviceId id, uint32_t item) {
        MciStatusParms s;
        s.dwItem = item;
        const MciError e = sys().mci().send_command(id, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, &s);
        return e ? 0xFFFFFFFF : static_cast<uint32_t>(s.dwReturn);
    }
};

// The loudest sample of a recording between two times, to tell sound from silence.
inline int loudest(const std::vector<uint8_t>& wave, uint32_t from_ms, uint32_t to_ms) {
    const auto info = parse_wave(wave);
    if (!info) return -1;
    int peak = 0;
    for (size_t i = size_t{from_ms} * info->sample_rate / 1000; i < size_t{to_ms} * info->sample_rate / 1000;
         ++i) {
        const size_t at = info->data_offset + 2 * i;
        if (at + 1 >= wave.size()) break;
        peak = std::max(peak, std::abs(static_cast<int16_t>(wave[at] | wave[at + 1] << 8)));
    }
    return peak;
}

}  // namespace orvix::test
