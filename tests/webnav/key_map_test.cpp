/*
 * Checks the key sequences behind the navigator's slots, from the built-in defaults through a map
 * text laid over them to the stock map texts. default_key_slots gives the start for a browser kind
 * and version, and apply_key_map changes that array in place. key_map_base_id picks the first of
 * ten text ids, one per language number. The last test holds the resource library's strings
 * against builtin_text, so a text changed in one place has to be changed in the other.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/resources/resource_types.h"
#include "webnav/key_map.h"
#include "webnav/texts.h"

namespace orvix {
const ResourceSet& webnavres_resources();
}

namespace orvix::webnav {
namespace {

KeyMacro macro(std::initializer_list<uint8_t> keys) {
    KeyMacro m;
    for (uint8_t k : keys) m.keys[static_cast<size_t>(m.count++)] = k;
    return m;
}

TEST(KeyMap, DefaultsDifferByBrowserAndVersion) {
    struct Case {
        BrowserKind kind;
        bool new_version;
        int slot;
        KeyMacro keys;
    };
    // 0x12 is Alt and 0x11 is Ctrl, so the third row means Alt F S for Save As in the newer
    // Netscape, where the older one has Alt F A. For Explorer the flag moves Home from Alt G S to
    // Alt G H.
    const Case cases[] = {
        {BrowserKind::netscape, false, kSlotHome, macro({0x12, 'G', 'H'})},
        {BrowserKind::netscape, false, kSlotSaveAs, macro({0x12, 'F', 'A'})},
        {BrowserKind::netscape, true, kSlotSaveAs, macro({0x12, 'F', 'S'})},
        {BrowserKind::netscape, true, kSlotPrint, macro({0x12, 'F', 'P'})},
        {BrowserKind::netscape, true, kSlotReload, macro({0x11, 'R'})},
        {BrowserKind::explorer, true, kSlotHome, macro({0x12, 'G', 'H'})},
        {BrowserKind::explorer, false, kSlotHome, macro({0x12, 'G', 'S'})},
        {BrowserKind::explorer, true, kSlotSaveAs, macro({0x12, 'F', 'A'})},
        {BrowserKind::explorer, false, kSlotPrint, macro({0x11, 'P'})},
        {BrowserKind::explorer, false, kSlotReload, macro({0x74})},  // F5
        {BrowserKind::explorer, false, kSlotBack, macro({0x12, 0x25})},
        {BrowserKind::netscape, false, kSlotForward, macro({0x12, 0x27})},
        {BrowserKind::netscape, false, kSlotPageDown, macro({0x22})},
        {BrowserKind::netscape, false, 12, KeyMacro{}},  // the free slots stay empty
    };
    for (const Case& c : cases) {
        EXPECT_EQ(default_key_slots(c.kind, c.new_version)[static_cast<size_t>(c.slot)], c.keys)
            << (c.kind == BrowserKind::explorer ? "explorer" : "netscape") << " new=" << c.new_version
            << " slot " << c.slot;
    }
}

TEST(KeyMap, TextOverridesOnlyTheSlotsItNames) {
    const KeySlots defaults = default_key_slots(BrowserKind::netscape, false);
    struct Case {
        const char* text;
        int slot;       // the slot that changes, -1 for none
        KeyMacro keys;  // its new keys
    };
    // The text is pairs of hex digits: a slot, up to four key codes, and 00 to end an entry with
    // fewer than four. A slot of 00 ends the map. In "021150000000", 02 is Print, 11 50 are its
    // keys, the next 00 closes the entry and the one after it the map.
    const Case cases[] = {
        {"0000", -1, {}},
        {"", -1, {}},
        {"021150000000", kSlotPrint, macro({0x11, 0x50})},         // Print becomes Ctrl P
        {"0112464C0000", kSlotSaveAs, macro({0x12, 0x46, 0x4C})},  // Alt F L
        {"00021150", -1, {}},                                      // 00 first: the map ends at once
        {"0211500", -1, {}},                                       // cut inside the entry: dropped
        {"13115000", -1, {}},                                      // slot 19: skipped whole
        {"1311500002115000", kSlotPrint, macro({0x11, 0x50})},     // ... and the next entry still counts
        {"031112131415", kSlotBack,
         macro({0x11, 0x12, 0x13, 0x14})},  // four keys end the entry by themselves
    };
    for (const Case& c : cases) {
        KeySlots slots = defaults;
        apply_key_map(slots, c.text);
        // Starting from the defaults makes the comparison cover the slots the text does not name
        // as well, so a stray write to one of them fails the case.
        KeySlots expected = defaults;
        if (c.slot >= 0) expected[static_cast<size_t>(c.slot)] = c.keys;
        EXPECT_EQ(slots, expected) << c.text;
    }
    // Two entries after each other.
    KeySlots slots = defaults;
    // Reads as 01, 12 46 53, 00, then 02, 12 46 49, 00, then 00: the single 00 between the entries
    // closes the first without ending the map.
    apply_key_map(slots, "0112465300021246490000");
    EXPECT_EQ(slots[kSlotSaveAs], macro({0x12, 'F', 'S'}));
    EXPECT_EQ(slots[kSlotPrint], macro({0x12, 'F', 'I'}));
}

TEST(KeyMap, BuiltInMapsByBaseAndLanguage) {
    // Explorer lies 30 above Netscape and the newer version 60 above the older, so the ten
    // language ids of one base do not run into the next.
    EXPECT_EQ(key_map_base_id(BrowserKind::netscape, false), 370);
    EXPECT_EQ(key_map_base_id(BrowserKind::netscape, true), 430);
    EXPECT_EQ(key_map_base_id(BrowserKind::explorer, false), 400);
    EXPECT_EQ(key_map_base_id(BrowserKind::explorer, true), 460);
    EXPECT_EQ(builtin_key_map(370), "0000");
    EXPECT_EQ(builtin_key_map(430), "011246530000");
    // Id 373 is base 370 plus language 3: Alt D U for Save As and Alt D D for Print. Ids 432 and
    // 372 share offset 2 and the same text.
    EXPECT_EQ(builtin_key_map(373), "0112445500021244440000");
    EXPECT_EQ(builtin_key_map(432), builtin_key_map(372));
    EXPECT_EQ(builtin_key_map(402), "0112464F000212464D0000");
    EXPECT_EQ(builtin_key_map(466), builtin_key_map(406));
    EXPECT_EQ(builtin_key_map(380), "");
}

// The resource library and the program's own table must give the same texts for every id the program asks.
TEST(WebnavResources, LibraryAgreesWithTheProgramsOwnTexts) {
    const ResourceSet& set = webnavres_resources();
    std::vector<int> ids = {kStrProgramName,    kStrMessageTitle,    kStrNoResourceLibrary,
                            kStrRegisterFailed, kStrUseNextBrowser,  kStrBrowserBusy,
                            kStrNoBrowser,      kStrNoNetscapeLinks, kStrDefaultBrowserName};
    for (int id = kStrTypeUsed; id <= kStrLang; ++id) ids.push_back(id);
    for (int id = kFirstButtonLabel; id < kFirstButtonLabel + kButtonLabelCount; ++id) ids.push_back(id);
    for (int id = kFirstLanguageName; id < kFirstLanguageName + kLanguageCount; ++id) ids.push_back(id);
    for (int base : {370, 400, 430, 460}) {
        for (int i = 0; i < 10; ++i) ids.push_back(base + i);
    }
    for (int id : ids) {
        auto it = set.strings.find(static_cast<uint16_t>(id));
        // ASSERT and not EXPECT, because the next line dereferences the iterator.
        ASSERT_NE(it, set.strings.end()) << id;
        EXPECT_EQ(it->second, builtin_text(id)) << id;
    }
    EXPECT_TRUE(set.menus.count(ResourceName(static_cast<uint16_t>(kTemplateId))));
    EXPECT_TRUE(set.accelerators.count(ResourceName(static_cast<uint16_t>(kTemplateId))));
    EXPECT_TRUE(set.dialogs.count(ResourceName(static_cast<uint16_t>(kAboutDialogId))));
}

}  // namespace
}  // namespace orvix::webnav
