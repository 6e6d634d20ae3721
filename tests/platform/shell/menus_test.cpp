/*
 * Tests the table that holds menus and the functions that read a person's choice, directly and
 * without a running machine. Menus refer to each other by handle inside one table, so looking up,
 * changing or destroying a bar reaches into the pop-ups attached to it. Most tests start from the
 * same small bar, and the expected values often depend on the calls made before them. The last
 * tests turn item text and choice words into a form that can be matched and then into a path
 * through the menus.
 */
#include "platform/shell/menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/shell/menu_choice.h"

namespace orvix {
namespace {

// Lists ids in position order, with 0 for a separator. The menu has to exist, because the
// looked-up pointer is used unchecked.
std::vector<uint32_t> ids_of(const MenuTable& t, Hmenu m) {
    std::vector<uint32_t> out;
    for (const auto& item : t.get(m)->items) out.push_back(item.id);
    return out;
}

// A bar with File ▸ (Open 10, Save 11) and Edit ▸ (Cut 20, Paste 21).
struct Bar {
    // Has to stay the first member: the handles below are created from it during initialisation,
    // in declaration order.
    MenuTable t;
    Hmenu bar = t.create(false, 1);
    Hmenu file = t.create(true, 1);
    Hmenu edit = t.create(true, 1);
    Bar() {
        t.append(file, MF_STRING, 10, "&Open");
        t.append(file, MF_STRING, 11, "&Save");
        t.append(edit, MF_STRING, 20, "Cu&t");
        t.append(edit, MF_STRING, 21, "&Paste");
        t.append(bar, MF_POPUP, file, "&File");
        t.append(bar, MF_POPUP, edit, "&Edit");
    }
};

TEST(MenuTable, ItemsAreFoundByCommandThroughSubMenusAndByPosition) {
    Bar b;
    struct Case {
        uint32_t item;
        uint32_t flags;
        Hmenu menu;
        size_t index;
    };
    // By command the search descends from the bar and answers the menu that really holds the item,
    // so 21 is found in Edit at index 1. By position it stays in the given menu, where 1 is Edit
    // itself.
    const Case cases[] = {
        {21, MF_BYCOMMAND, b.edit, 1},
        {10, MF_BYCOMMAND, b.file, 0},
        {1, MF_BYPOSITION, b.bar, 1},
    };
    for (const auto& c : cases) {
        auto ref = b.t.find(b.bar, c.item, c.flags);
        ASSERT_TRUE(ref) << c.item;
        EXPECT_EQ(ref->menu, c.menu);
        EXPECT_EQ(ref->index, c.index);
    }
    // A sub-menu item's command is its sub-menu's handle.
    EXPECT_EQ(b.t.find(b.bar, b.edit, MF_BYCOMMAND)->index, 1u);
    EXPECT_FALSE(b.t.find(b.bar, 99, MF_BYCOMMAND));
    // The bar has two items, so 2 is the first position past its end.
    EXPECT_FALSE(b.t.find(b.bar, 2, MF_BYPOSITION));
    EXPECT_FALSE(b.t.find(0x9999, 0, MF_BYPOSITION));
}

TEST(MenuTable, InsertGoesBeforeTheNamedItemOrAppendsPastTheEnd) {
    Bar b;
    EXPECT_TRUE(b.t.insert(b.bar, 11, MF_BYCOMMAND, 12, "Save &As"));  // into File, before Save
    EXPECT_TRUE(b.t.insert(b.file, 0, MF_BYPOSITION, 9, "&New"));
    // As a position, kMenuFail lies past the end and so appends. An unknown command, as in the
    // next call, fails instead of appending.
    EXPECT_TRUE(b.t.insert(b.file, kMenuFail, MF_BYPOSITION, 13, "E&xit"));
    EXPECT_FALSE(b.t.insert(b.bar, 77, MF_BYCOMMAND, 14, "nowhere"));
    EXPECT_FALSE(b.t.append(b.file, MF_POPUP, 0x9999, "no such sub-menu"));
    // A menu inside itself would turn the search through sub-menus into an endless loop.
    EXPECT_FALSE(b.t.append(b.file, MF_POPUP, b.file, "itself"));
    // File goes from 10, 11 to 10, 12, 11, then 9 is put in front and 13 at the end.
    EXPECT_EQ(ids_of(b.t, b.file), (std::vector<uint32_t>{9, 10, 12, 11, 13}));
}

TEST(MenuTable, DeleteDestroysTheSubMenuRemoveKeepsIt) {
    Bar b;
    // The last argument decides whether the sub-menu is destroyed with its item. With false the
    // File menu lives on unattached and its handle stays usable.
    EXPECT_TRUE(b.t.remove(b.bar, 0, MF_BYPOSITION, false));
    EXPECT_TRUE(b.t.exists(b.file));
    EXPECT_TRUE(b.t.remove(b.bar, b.edit, MF_BYCOMMAND, true));
    EXPECT_FALSE(b.t.exists(b.edit));
    EXPECT_TRUE(b.t.get(b.bar)->items.empty());
    // Destroying a menu takes its sub-menus along.
    Bar c;
    EXPECT_TRUE(c.t.destroy(c.bar));
    EXPECT_FALSE(c.t.exists(c.file));
    EXPECT_FALSE(c.t.destroy(c.bar));
}

TEST(MenuTable, StateChangesAnswerThePreviousState) {
    Bar b;
    // Each call answers the state from before it, so every expected value here is what the
    // previous line set.
    EXPECT_EQ(b.t.enable(b.bar, 11, MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(b.t.enable(b.bar, 11, MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(b.t.check(b.bar, 20, MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(b.t.check(b.bar, 20, MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(b.t.enable(b.bar, 99, MF_GRAYED), kMenuFail);
    EXPECT_EQ(b.t.check(b.bar, 99, MF_CHECKED), kMenuFail);

    // Position 1 in File is command 11, so the next line sees the change through the bar. Disabled
    // and grayed are kept as separate states.
    b.t.enable(b.file, 1, MF_BYPOSITION | MF_DISABLED);
    EXPECT_EQ(b.t.state(b.bar, 11, MF_BYCOMMAND), MF_DISABLED);
    // For a sub-menu item the number of items is placed above the low byte: two items give 0x200,
    // combined with MF_POPUP.
    EXPECT_EQ(b.t.state(b.bar, 0, MF_BYPOSITION), (2u << 8) | MF_POPUP);  // a sub-menu of two items
    EXPECT_EQ(b.t.state(b.bar, 55, MF_BYCOMMAND), kMenuFail);
}

TEST(MenuTable, ARadioCheckMarksOneItemOfTheRange) {
    MenuTable t;
    const Hmenu m = t.create(true, 1);
    for (uint32_t id = 1; id <= 4; ++id) t.append(m, MF_STRING, id, "x");
    t.check(m, 4, MF_CHECKED);
    EXPECT_TRUE(t.check_radio(m, 1, 3, 2, MF_BYCOMMAND));
    EXPECT_TRUE(t.check_radio(m, 1, 3, 3, MF_BYCOMMAND));
    std::vector<uint32_t> checked;
    for (const auto& item : t.get(m)->items) checked.push_back(item.flags & (MF_CHECKED | MFT_RADIOCHECK));
    // Item 4 lies outside the range and keeps its own mark.
    EXPECT_EQ(checked, (std::vector<uint32_t>{0, MFT_RADIOCHECK, MF_CHECKED | MFT_RADIOCHECK, MF_CHECKED}));
    EXPECT_FALSE(t.check_radio(m, 1, 3, 4, MF_BYCOMMAND));  // not in the range
    EXPECT_FALSE(t.check_radio(m, 3, 1, 2, MF_BYCOMMAND));  // an empty range
}

TEST(MenuTable, OneDefaultItemPerMenu) {
    Bar b;
    EXPECT_EQ(b.t.get_default(b.file, false, 0), kMenuFail);
    EXPECT_TRUE(b.t.set_default(b.file, 10, false));
    // Position 1 is command 11, which takes over from 10 as the default. Reading it back gives 11
    // by command and 1 by position.
    EXPECT_TRUE(b.t.set_default(b.file, 1, true));
    EXPECT_EQ(b.t.get_default(b.file, false, 0), 11u);
    EXPECT_EQ(b.t.get_default(b.file, true, 0), 1u);
    b.t.enable(b.file, 11, MF_GRAYED);
    // A grayed default counts as none unless GMDI_USEDISABLED is given.
    EXPECT_EQ(b.t.get_default(b.file, false, 0), kMenuFail);
    EXPECT_EQ(b.t.get_default(b.file, false, GMDI_USEDISABLED), 11u);
    // Into a sub-menu that is the bar's default.
    b.t.set_default(b.bar, b.file, false);
    // The search goes from the bar's default, File, to File's own default. GMDI_USEDISABLED is
    // needed because item 11 is still grayed from above.
    EXPECT_EQ(b.t.get_default(b.bar, false, GMDI_GOINTOPOPUPS | GMDI_USEDISABLED), 11u);
    // kMenuFail clears the default and succeeds, while an unknown command such as 99 fails.
    EXPECT_TRUE(b.t.set_default(b.file, kMenuFail, false));
    EXPECT_EQ(b.t.get_default(b.file, false, GMDI_USEDISABLED), kMenuFail);
    EXPECT_FALSE(b.t.set_default(b.file, 99, false));
}

TEST(MenuTable, AResourceLoadsAsABarOfPopUps) {
    MenuTemplate r;
    r.items = {{"&Configure", 0, MF_POPUP, {{"E&xit", 40001, 0, {}}}},
               {"&Help",
                0,
                MF_POPUP,
                {{"&Help Topics\tF1", 40002, MF_CHECKED, {}},
                 {"", 0, MF_SEPARATOR, {}},
                 {"&About", 40003, MF_GRAYED, {}}}}};
    MenuTable t;
    // The second argument is the owning process, which destroy_owned_by uses below to find the
    // menus.
    const Hmenu bar = t.load(r, 3);
    ASSERT_NE(bar, 0u);
    const Menu* m = t.get(bar);
    EXPECT_FALSE(m->popup);
    ASSERT_EQ(m->items.size(), 2u);
    const Menu* help = t.get(m->items[1].submenu);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->popup);
    EXPECT_EQ(ids_of(t, m->items[1].submenu), (std::vector<uint32_t>{40002, 0, 40003}));
    EXPECT_EQ(t.state(bar, 40002, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(t.state(bar, 40003, MF_BYCOMMAND), MF_GRAYED);
    // The handle is copied out now because m points into the table and must not be read once the
    // menus are destroyed.
    EXPECT_TRUE(help->items[1].is_separator());
    // The process's menus go with it.
    const Hmenu help_handle = m->items[1].submenu;
    t.destroy_owned_by(3);
    EXPECT_FALSE(t.exists(bar));
    EXPECT_FALSE(t.exists(help_handle));
}

TEST(MenuText, WhatAPersonReads) {
    struct Case {
        const char* raw;
        const char* shown;
    };
    // A doubled ampersand shows as one and a single one disappears: in "&&&Both" the first two
    // give "&" and the third only marks the B. Text from the tab on is the key hint and is
    // dropped.
    const Case cases[] = {
        {"&Open...\tCtrl+O", "Open..."}, {"Save &As", "Save As"},
        {"Tom && Jerry", "Tom & Jerry"}, {"&&&Both", "&Both"},
        {"Trailing&", "Trailing"},       {"\tonly a key", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(menu_display_text(c.raw), c.shown) << c.raw;
}

TEST(ItemChoice, ParsesTheChooseArgument) {
    struct Case {
        const char* word;
        bool valid;
        ItemChoice::Kind kind;
        uint32_t command;
        const char* text;
    };
    // A number has to fill the whole rest of the word and fit in 32 bits, which 99999999999 does
    // not. For invalid words the last three columns are not compared.
    const Case cases[] = {
        {"None", true, ItemChoice::Kind::none, 0, ""},
        {"#40001", true, ItemChoice::Kind::command, 40001, ""},
        {"#0xF060", true, ItemChoice::Kind::command, 0xF060, ""},
        {"Help Topics", true, ItemChoice::Kind::text, 0, "Help Topics"},
        {"", false, ItemChoice::Kind::none, 0, ""},
        {"#", false, ItemChoice::Kind::none, 0, ""},
        {"#12x", false, ItemChoice::Kind::none, 0, ""},
        {"#99999999999", false, ItemChoice::Kind::none, 0, ""},
    };
    for (const auto& c : cases) {
        const auto parsed = ItemChoice::parse(c.word);
        ASSERT_EQ(parsed.has_value(), c.valid) << c.word;
        if (!parsed) continue;
        EXPECT_EQ(parsed->kind, c.kind) << c.word;
        EXPECT_EQ(parsed->command, c.command) << c.word;
        EXPECT_EQ(parsed->text, c.text) << c.word;
    }
}

TEST(ItemChoice, FindsTheFirstMatchDepthFirstAndSkipsWhatCannotBeChosen) {
    Bar b;
    b.t.append(b.bar, MF_SEPARATOR, 0, "");
    b.t.append(b.bar, MF_STRING, 30, "&Paste");  // a second Paste, after Edit's
    // Matching ignores case and the ampersand. Edit comes before the second Paste in the bar, so
    // going depth first reaches 21 in Edit before 30.
    auto path = find_choice(b.t, b.bar, ItemChoice::by_text("PASTE"));
    ASSERT_TRUE(path);
    // The path has one step per menu, from the bar down: Edit in the bar, then Paste in Edit. An
    // item directly in the bar, like 30 below, needs a single step.
    ASSERT_EQ(path->size(), 2u);
    EXPECT_EQ((*path)[0].index, 1u);  // Edit
    EXPECT_EQ((*path)[1].menu, b.edit);
    EXPECT_FALSE(find_choice(b.t, b.bar, ItemChoice::by_text("File")));  // opens a sub-menu only
    EXPECT_FALSE(find_choice(b.t, b.bar, ItemChoice::by_command(0)));    // the separator
    EXPECT_FALSE(find_choice(b.t, b.bar, ItemChoice::dismiss()));
    EXPECT_EQ(find_choice(b.t, b.bar, ItemChoice::by_command(30))->size(), 1u);
}

}  // namespace
}  // namespace orvix
