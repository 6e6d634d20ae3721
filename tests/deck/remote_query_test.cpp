// The deck answering the service's application-message queries, with the suite running on a booted PC.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/machine.h"
#include "platform/storage/file_system.h"
#include "service/rclk_client.h"
#include "service/rclkapi.h"
#include "test_programs.h"
#include "tools/orvix/pc.h"

namespace orvix::deck {
namespace {

struct Answer {
    uint32_t result = 99;
    uint32_t value = 0xFFFF;
};

struct DeckRunning {
    std::unique_ptr<Pc> pc;
    int askers = 0;

    DeckRunning() {
        auto booted = Pc::boot({});
        EXPECT_TRUE(booted) << booted.error();
        pc = std::move(*booted);
        pc->machine().files().create_directory("C:\\TEST", "C:\\");
        EXPECT_TRUE(pc->bay().insert('E', "audio"));
        pc->machine().run_for(5000);
        EXPECT_TRUE(pc->machine().shell_execute("C:\\ORVIX\\MDECK.EXE /play /cda E:"));
        pc->machine().run_for(3000);
    }
    void press(const char* button) {
        EXPECT_TRUE(pc->bay().remote_button(button, 100));
        pc->machine().run_for(1000);
    }
    // Application messages of kind 1 with these subs, as another program of the suite sends them.
    std::vector<Answer> ask(std::vector<uint16_t> subs) {
        std::vector<Answer> answers(subs.size());
        const std::string exe = "ASKER" + std::to_string(++askers) + ".EXE";
        write_file(pc->machine().files(), "C:\\TEST\\" + exe, "C:\\", "");
        test::add_program(pc->machine(), exe,
                          [&](const StartInfo&) {
                              rclk::RclkClient service;
                              if (!service.bind() || !service.query_app) return 1;
                              for (size_t i = 0; i < subs.size(); ++i) {
                                  rclk::AppMessage message{};
                                  message.header.kind = 1;
                                  message.header.sub = subs[i];
                                  message.header.value = 0xFFFF;
                                  answers[i].result = service.query_app(
                                      rclk::AppMessageEvent, reinterpret_cast<uintptr_t>(&message));
                                  answers[i].value = message.header.value;
                              }
                              return 0;
                          },
                          {rclk::kLibraryName});
        EXPECT_TRUE(pc->machine().shell_execute("C:\\TEST\\" + exe));
        pc->machine().run_for(500);
        return answers;
    }
    bool transcript_has(const std::string& text) {
        for (const auto& line : pc->machine().transcript().lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST(DeckQueries, AnswerEntryAndZoomAndKeepTypedDigits) {
    DeckRunning deck;
    deck.press("Button3");
    // (Sub 1, the play state, is the service's own report and never reaches the applications this way.)
    const auto answers = deck.ask({2, 3});
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].result, rclk::RCLK_OK);
    EXPECT_EQ(answers[0].value, 1u);  // the first entry plays
    EXPECT_EQ(answers[1].value, 0u);  // no zoom on an audio CD
    // The typed 3 outlived the queries: Enter goes to track 3.
    deck.press("Enter");
    EXPECT_TRUE(deck.transcript_has("mci cdaudio play 0 from=3 to=4"));
}

TEST(DeckQueries, AnyOtherMessageClearsTypedDigits) {
    DeckRunning deck;
    deck.press("Button4");
    EXPECT_EQ(deck.ask({7})[0].result, rclk::RCLK_OK);
    deck.press("Enter");
    EXPECT_FALSE(deck.transcript_has("mci cdaudio play 0 from=4 to=5"));
}

}  // namespace
}  // namespace orvix::deck
