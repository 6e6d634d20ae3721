// The deck's settings: the first run, corrections of stored values, and the writes at shut-down.
#include "deck/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/deck/deck_storage.h"

namespace orvix::deck {
namespace {

using test::DeckStorageTest;

// Both sizes go into every load in these tests and set the bounds for the corrections: a left edge
// of 1000 lies on the desktop and is kept, while 1025, or a top of 769, is beyond it.
constexpr int kDesktopWidth = 1024;
constexpr int kDesktopHeight = 768;

// Every field, for comparing whole settings.
std::vector<int> fields(const DeckSettings& s) {
    const Rect& v = s.video_rect;
    const Rect& p = s.panel_rect;
    // The round-trip test compares only what is listed here, so a setting left out could be lost
    // on saving without a failure.
    return {s.continuous_play, v.left, v.top, v.right, v.bottom, p.left, p.top, p.right, p.bottom};
}

class SettingsTest : public DeckStorageTest {
  protected:
    // ASSERT_EQ returns from this helper alone; after a failed write the calling test still
    // carries on.
    void store(const char* name, uint32_t type, std::vector<uint8_t> data) {
        ASSERT_EQ(write_registry_value(*registry_, HKEY_CURRENT_USER, kSettingKey, name, type, data),
                  ERROR_SUCCESS);
    }
    // A negative number is stored as its 32-bit two's complement, so -5000 goes in as 0xFFFFEC78
    // and the load has to read it back as signed.
    void store_dword(const char* name, int value) {
        store(name, REG_DWORD, reg_dword_data(static_cast<uint32_t>(value)));
    }
    // Expects 1, the result when the key could be opened or created; the settings come back even
    // if that check fails.
    DeckSettings load() {
        DeckSettings s;
        EXPECT_EQ(load_settings(*registry_, kDesktopWidth, kDesktopHeight, s), 1);
        return s;
    }
};

TEST_F(SettingsTest, TheFirstRunCreatesTheKeyAndUsesTheDefaults) {
    DeckSettings s;
    // Set to the opposite of the default, so the 1 expected below can only come from the load.
    s.continuous_play = 0;
    ASSERT_EQ(load_settings(*registry_, kDesktopWidth, kDesktopHeight, s), 1);
    EXPECT_EQ(s.continuous_play, 1);
    EXPECT_EQ(s.video_rect.left, 0);
    EXPECT_EQ(s.video_rect.top, 0);
    EXPECT_EQ(s.video_rect.right, 200);
    EXPECT_EQ(s.video_rect.bottom, 200);
    EXPECT_EQ(s.panel_rect.left, 0);
    EXPECT_EQ(s.panel_rect.top, 0);
    EXPECT_EQ(s.panel_rect.width(), kPanelWidth);
    EXPECT_EQ(s.panel_rect.height(), kPanelHeight);
    // The load itself must have made the key: without one, this same open gives
    // ERROR_FILE_NOT_FOUND, as the last test shows.
    HKEY key = 0;
    ASSERT_EQ(registry_->open_key(HKEY_CURRENT_USER, kSettingKey, KEY_READ, &key), ERROR_SUCCESS);
    registry_->close_key(key);
}

// A position beyond the desktop is not treated like a missing one: the video's left edge becomes
// 50 here, but 0 when nothing is stored. The panel's edges go back to 0 in both cases.
TEST_F(SettingsTest, StoredValuesAreCorrectedOntoTheDesktop) {
    struct Case {
        const char* name;
        const char* value_name;
        int stored;
        // A pointer to member lets one loop check any edge; `panel` picks the rectangle it is
        // applied to.
        int Rect::*edge;
        bool panel;
        int expected;
    } cases[] = {
        {"video left beyond the desktop", "VideoX", 5000, &Rect::left, false, 50},
        {"video left on it", "VideoX", 1000, &Rect::left, false, 1000},
        {"video top beyond the desktop", "VideoY", 769, &Rect::top, false, 50},
        {"video left far off to the left", "VideoX", -5000, &Rect::left, false, 50},
        {"right edge of 0", "VideoW", 0, &Rect::right, false, 200},
        {"negative bottom edge", "VideoH", -3, &Rect::bottom, false, 200},
        {"panel left beyond the desktop", "PanelX", 1025, &Rect::left, true, 0},
        {"panel top beyond the desktop", "PanelY", 900, &Rect::top, true, 0},
        {"panel top on it", "PanelY", 700, &Rect::top, true, 700},
    };
    for (const auto& c : cases) {
        store_dword(c.value_name, c.stored);
        DeckSettings s = load();
        const Rect& rect = c.panel ? s.panel_rect : s.video_rect;
        EXPECT_EQ(rect.*c.edge, c.expected) << c.name;
        // The panel keeps its fixed size wherever it is moved, since only its left and top are
        // stored.
        EXPECT_EQ(s.panel_rect.width(), kPanelWidth) << c.name;
        HKEY key = 0;  // each case on its own
        ASSERT_EQ(registry_->open_key(HKEY_CURRENT_USER, kSettingKey, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        registry_->delete_value(key, c.value_name);
        registry_->close_key(key);
    }
}

TEST_F(SettingsTest, ContinuousPlayReadsAsZeroOrOne) {
    struct Case {
        std::vector<uint8_t> data;
        uint32_t type;
        int expected;
    } cases[] = {
        {{0}, REG_BINARY, 0},
        {{1}, REG_BINARY, 1},
        {{2}, REG_BINARY, 1},
        {{0xFF}, REG_BINARY, 1},
        {{0, 0, 0, 0}, REG_DWORD, 1},                  // not the byte it should be: the default
        {std::vector<uint8_t>(81, 0), REG_BINARY, 1},  // longer than any setting
    };
    // No clean-up is needed between cases, because each store replaces the value's data and type
    // together. The last two cases hold only zeros, so the 1 they expect shows that the data was
    // ignored.
    for (const auto& c : cases) {
        store("ContinuousPlay", c.type, c.data);
        EXPECT_EQ(load().continuous_play, c.expected) << static_cast<int>(c.data[0]) << " type " << c.type;
    }
}

// Were the text converted, the left edge would be 300; it is 0, the default for a missing value,
// and not the 50 of a corrected one.
TEST_F(SettingsTest, ValuesOfTheWrongTypeReadAsMissing) {
    store("VideoX", REG_SZ, reg_sz_data("300"));
    store("VideoW", REG_BINARY, {1, 2});
    DeckSettings s = load();
    EXPECT_EQ(s.video_rect.left, 0);
    EXPECT_EQ(s.video_rect.right, 200);
}

TEST_F(SettingsTest, ShutDownWritesEveryValueAndTheNextStartReadsThem) {
    // Loading first matters: it creates the key, and saving does not.
    DeckSettings s = load();
    s.continuous_play = 0;
    s.video_rect = {10, 20, 330, 260};
    s.panel_rect = {300, 400, 300 + kPanelWidth, 400 + kPanelHeight};
    ASSERT_EQ(save_settings(*registry_, s), 1);

    auto byte = read_registry_value(*registry_, HKEY_CURRENT_USER, kSettingKey, "ContinuousPlay");
    ASSERT_TRUE(byte);
    EXPECT_EQ(byte->type, REG_BINARY);
    EXPECT_EQ(byte->data, std::vector<uint8_t>{0});
    struct Expected {
        const char* name;
        // VideoW and VideoH hold the right and bottom edges, not a width and height: the rectangle
        // from 10 to 330 is stored as 330, not 320.
        int value;
    } expected[] = {{"VideoX", 10},  {"VideoY", 20},  {"VideoW", 330},
                    {"VideoH", 260}, {"PanelX", 300}, {"PanelY", 400}};
    for (const auto& e : expected) {
        auto v = read_registry_value(*registry_, HKEY_CURRENT_USER, kSettingKey, e.name);
        ASSERT_TRUE(v) << e.name;
        EXPECT_EQ(v->type, REG_DWORD) << e.name;
        EXPECT_EQ(v->data, reg_dword_data(static_cast<uint32_t>(e.value))) << e.name;
    }
    // The panel's right and bottom are not among the stored values; they match because the
    // rectangle above was built with the fixed panel size.
    EXPECT_EQ(fields(load()), fields(s));
}

// A registry that refuses every call, as a user profile without write access would.
class RefusingRegistry final : public Registry {
  public:
    WinError open_key(HKEY, std::string_view, uint32_t, HKEY*) override { return ERROR_ACCESS_DENIED; }
    // Creation is refused as well as opening, so a load cannot fall back on making the key. The
    // output arguments stay untouched, leaving the return code as the only sign of failure.
    WinError create_key(HKEY, std::string_view, uint32_t, HKEY*, uint32_t*) override {
        return ERROR_ACCESS_DENIED;
    }
    WinError close_key(HKEY) override { return ERROR_ACCESS_DENIED; }
    WinError query_value(HKEY, std::string_view, uint32_t*, void*, uint32_t*) override {
        return ERROR_ACCESS_DENIED;
    }
    WinError set_value(HKEY, std::string_view, uint32_t, const void*, uint32_t) override {
        return ERROR_ACCESS_DENIED;
    }
    WinError delete_value(HKEY, std::string_view) override { return ERROR_ACCESS_DENIED; }
    WinError delete_key(HKEY, std::string_view) override { return ERROR_ACCESS_DENIED; }
    WinError enum_key(HKEY, uint32_t, std::string*) override { return ERROR_ACCESS_DENIED; }
    WinError enum_value(HKEY, uint32_t, std::string*, uint32_t*, std::vector<uint8_t>*) override {
        return ERROR_ACCESS_DENIED;
    }
};

TEST(SettingsWithoutKey, LoadUsesTheFixedDefaultsAndSaveWritesNothing) {
    RefusingRegistry registry;
    DeckSettings s;
    s.continuous_play = 0;
    // A 1 by 1 panel away from the corner, so the position and size checked below must have been
    // set by the load.
    s.panel_rect = {5, 5, 6, 6};
    EXPECT_EQ(load_settings(registry, kDesktopWidth, kDesktopHeight, s), 0);
    EXPECT_EQ(s.continuous_play, 1);
    // Without a key the video rectangle runs from 100 to 200, unlike the 0 to 200 used when the
    // key exists but is empty.
    EXPECT_EQ(s.video_rect.left, 100);
    EXPECT_EQ(s.video_rect.top, 100);
    EXPECT_EQ(s.video_rect.right, 200);
    EXPECT_EQ(s.video_rect.bottom, 200);
    EXPECT_EQ(s.panel_rect.left, 0);
    EXPECT_EQ(s.panel_rect.width(), kPanelWidth);
    EXPECT_EQ(s.panel_rect.height(), kPanelHeight);
    EXPECT_EQ(save_settings(registry, s), 0);
}

// No load comes first here, so the key does not exist; saving reports 0 and must not create it.
TEST_F(SettingsTest, SavingWithoutTheKeyWritesNothing) {
    EXPECT_EQ(save_settings(*registry_, DeckSettings{}), 0);
    HKEY key = 0;
    EXPECT_EQ(registry_->open_key(HKEY_CURRENT_USER, kSettingKey, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace orvix::deck
