// A PC with the suite installed and a probe program that has the service loaded, so that tests can call
// the service's entry points and internals from inside an emulated process, step by step.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/storage/file_system.h"
#include "service/rclk_client.h"
#include "service/service.h"
#include "tests/platform/core/test_programs.h"
#include "tools/orvix/pc.h"

namespace orvix::rclk::test {

class ServiceFixture : public ::testing::Test {
  protected:
    std::unique_ptr<Pc> pc;
    Hwnd probe = 0;
    // The answers the probe's window gives to "RCLK_MSG", and what it received.
    Lresult probe_answer = kPassOn;
    std::vector<uint16_t> probe_events;
    std::function<void(uint16_t code, Lparam lparam)> probe_handler;  // runs before the probe answers

    Machine& machine() { return pc->machine(); }

    // Boots the PC; `setup` may change the configuration and runs before anything starts.
    void boot(std::function<void(PcConfig&)> setup = {}) {
        PcConfig config;
        if (setup) setup(config);
        auto booted = Pc::boot(config);
        ASSERT_TRUE(booted) << booted.error();
        pc = std::move(*booted);
    }

    // Starts the probe (which loads the service, and with it the pump host) and lets the service start.
    void start_probe(uint64_t settle_ms = 4000) {
        Machine& m = machine();
        m.add_program(Program{"PROBE.EXE", "probe", "C:\\ORVIX", {kLibraryName}, [this](const StartInfo&) {
                                  probe = orvix::test::make_window(
                                      "Probe", "Probe",
                                      [this](Hwnd h, uint32_t msg, Wparam wp, Lparam lp) -> Lresult {
                                          if (msg == WM_USER + 77) {
                                              (*reinterpret_cast<std::function<void()>*>(lp))();
                                              return 0;
                                          }
                                          if (msg == shared().messageNumber && msg != 0) {
                                              probe_events.push_back(static_cast<uint16_t>(wp));
                                              if (probe_handler) probe_handler(static_cast<uint16_t>(wp), lp);
                                              return probe_answer;
                                          }
                                          if (msg == WM_DESTROY) sys().windows().post_quit_message(0);
                                          return sys().windows().def_window_proc(h, msg, wp, lp);
                                      });
                                  return orvix::test::message_loop();
                              }});
        write_file(m.files(), "C:\\ORVIX\\PROBE.EXE", "C:\\", "");
        m.shell_execute("C:\\ORVIX\\PROBE.EXE");
        m.run_for(settle_ms);
    }

    // Runs fn on the probe's thread, now, and lets the machine go on until it returns (or `limit_ms` pass).
    void in_probe(std::function<void()> fn, uint64_t limit_ms = 60000) {
        bool done = false;
        std::function<void()> call = [&] {
            fn();
            done = true;
        };
        machine().run_task(
            "call probe",
            [&] { sys().windows().post_message(probe, WM_USER + 77, 0, reinterpret_cast<Lparam>(&call)); },
            10);
        machine().run_until([&] { return done; }, limit_ms);
        ASSERT_TRUE(done) << "the probe did not finish in time";
    }

    const SharedBlock& block() {
        return *static_cast<const SharedBlock*>(machine().find_shared_section(kLibraryName));
    }

    std::vector<std::string> lines_with(const std::string& text) {
        std::vector<std::string> out;
        for (const auto& l : machine().transcript().lines())
            if (l.find(text) != std::string::npos) out.push_back(l);
        return out;
    }
};

}  // namespace orvix::rclk::test
