// The settings pages' pure rules: the idle-timer box, the mouse speed, the voice tabs and their labels.
#include <algorithm>
#include <cctype>

#include "detector/settings_sheet.h"
#include "service/rclkapi.h"

namespace orvix::detector {

IdleTimerView idle_timer_view(uint32_t status, uint32_t value, int items) {
    if (status != rclk::RCLK_OK) return {};
    if (value >= static_cast<uint32_t>(items)) return {true, 0, true};
    return {true, static_cast<int>(value), false};
}

int parse_mouse_speed(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    int value = 0;
    size_t digits = 0;
    // A long number only needs to stay beyond the range, not exact.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits)
        value = std::min(value * 10 + (text[i] - '0'), 1000);
    while (i < text.size() && text[i] == ' ') ++i;
    if (digits == 0 || i != text.size()) return -1;
    return value >= 1 && value <= 10 ? value : -1;
}

namespace {

std::vector<uint16_t> number_voices() {
    std::vector<uint16_t> v;
    for (uint16_t i = 0; i < 100; ++i) v.push_back(i);
    // The hundreds, each followed by its "... and" form.
    for (uint16_t h = 0; h < 9; ++h) {
        v.push_back(static_cast<uint16_t>(108 + h));
        if (h < 8) v.push_back(static_cast<uint16_t>(100 + h));
    }
    return v;
}

// The first label string of tabs 1 to 4; their lines are labelled in order from there.
constexpr int kFirstLabel[5] = {0, 2500, 2600, 2701, 2801};

}  // namespace

const std::array<VoiceTab, 5>& voice_tabs() {
    static const std::array<VoiceTab, 5> tabs = {{
        {2300, number_voices()},
        {2301, {133, 171, 173, 167, 172, 136, 135, 145, 118, 117, 123, 122, 174, 139, 170, 140, 141,
                165, 175, 138, 169, 142, 143, 166, 168, 146, 144, 120, 119, 121, 164, 126, 127}},
        {2302, {159, 151, 154, 152, 157, 155, 158, 153, 156}},
        {2303, {128, 129}},
        {2304, {148, 147, 150, 149, 161, 162, 160}},
    }};
    return tabs;
}

std::vector<int> voice_label_strings(int tab, int line) {
    if (tab < 0 || tab >= 5 || line < 0 || line >= static_cast<int>(voice_tabs()[tab].voices.size()))
        return {};
    if (tab != 0) return {kFirstLabel[tab] + line};
    const int k = line + 1;
    if (k < 20) return {2399 + k};
    if (k < 100 && k % 10 == 0) return {2415 + 2 * (k / 10)};
    if (k < 100) return {2416 + 2 * (k / 10), 2399 + k % 10};
    return {2335 + k};
}

}  // namespace orvix::detector
