// A booted PC with the control panel running, for the tests: its two windows, the service's message number,
// and a way to send an event to its hook as the service does (with a state record of the test's making).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>

#include "platform/core/machine.h"
#include "service/rclkapi.h"
#include "tools/orvix/pc.h"

namespace orvix::detector {

struct DetectorPc {
    std::unique_ptr<Pc> pc;
    Hwnd menu = 0;
    Hwnd status = 0;
    uint32_t service_message = 0;
    Rect status_rect;

    explicit DetectorPc(const PcConfig& config = {}) {
        auto booted = Pc::boot(config);
        EXPECT_TRUE(booted) << booted.error();
        pc = std::move(*booted);
        pc->machine().shell_execute("C:\\ORVIX\\DETECTOR.EXE");
        pc->machine().run_for(3000);
        run([&] {
            Windows& w = sys().windows();
            menu = w.find_window("RclkDetectorClass", "Rclk Detector");
            status = w.find_window("RclkDetectorClass", "Status");
            service_message = w.register_window_message("RCLK_MSG");
            status_rect = w.get_window_rect(status);
        });
        EXPECT_NE(menu, 0u);
        EXPECT_NE(status, 0u);
    }
    void run(const std::function<void()>& fn) {
        EXPECT_TRUE(pc->machine().run_task("test", fn, 1000));
        pc->machine().run_for(1);
    }
    // Sends an event as the service does; the hook's answer.
    Lresult event(uint16_t code, const rclk::StateRecord& record = {}) {
        Lresult answer = 0;
        run([&] {
            answer =
                sys().windows().send_message(menu, service_message, code, reinterpret_cast<Lparam>(&record));
        });
        pc->machine().run_for(50);  // the repaints it caused
        return answer;
    }
    bool transcript_has(std::string_view text) {
        for (const auto& line : pc->machine().transcript().lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace orvix::detector
