// The tree view: its messages and notifications, and a person's clicks and keys.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/commctl/commctl_codes.h"
#include "platform/core/keyboard.h"
#include "tests/platform/commctl/control_pc.h"

namespace orvix {
namespace {

using test::ControlPc;

// Fills an insert request by hand and returns the new item's handle, or 0 when the control refuses
// the insertion. The mask names text and param alone, so other fields of the item are not part of
// the request. The control is looked up as "tree", so any ControlPc passed in must have a child
// under that name.
Htreeitem add(ControlPc& pc, Htreeitem parent, Htreeitem after, const char* text, Lparam param = 0) {
    TVINSERTSTRUCT ins;
    ins.hParent = parent;
    ins.hInsertAfter = after;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM;
    ins.item.pszText = const_cast<char*>(text);
    ins.item.lParam = param;
    return static_cast<Htreeitem>(pc.send(pc["tree"], TVM_INSERTITEM, 0, reinterpret_cast<Lparam>(&ins)));
}

// Reads a label through TVM_GETITEM into a 32-byte buffer, so a label of 32 or more characters
// would come back cut. A failed request gives "(none)", which keeps an unknown handle apart from
// an item whose label is empty.
std::string text_of(ControlPc& pc, Htreeitem h) {
    char buf[32] = {};
    TVITEM item;
    item.mask = TVIF_TEXT;
    item.hItem = h;
    item.pszText = buf;
    item.cchTextMax = sizeof buf;
    if (!pc.send(pc["tree"], TVM_GETITEM, 0, reinterpret_cast<Lparam>(&item))) return "(none)";
    return buf;
}

// Builds one tree for the tests below: Veg, then Fruit with Apple, banana and pear under it, and
// Fruit closed. The handles are kept in fields so that tests can name items directly.
struct TreeFixture : ::testing::Test {
    ControlPc pc{[](Hwnd frame, std::map<std::string, Hwnd>& c) {
        // Fruit is a root item, and root items get an expand button only with TVS_LINESATROOT
        // beside TVS_HASBUTTONS; the tests that hit or click that button need both.
        c["tree"] = test::make_child(frame, "SysTreeView32", TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT,
                                     Rect{10, 10, 210, 110}, 100);
    }};
    Htreeitem fruit = 0, veg = 0, apple = 0, pear = 0, banana = 0;
    void SetUp() override {
        // Fruit's children are inserted sorted; Veg goes first though added last.
        fruit = add(pc, TVI_ROOT, TVI_LAST, "Fruit", 1);
        // Added as pear, Apple, banana, so the order Apple, banana, pear can come only from the
        // sorting and not from the order of the calls.
        pear = add(pc, fruit, TVI_SORT, "pear", 2);
        apple = add(pc, fruit, TVI_SORT, "Apple", 3);
        banana = add(pc, fruit, TVI_SORT, "banana", 4);
        veg = add(pc, TVI_ROOT, TVI_FIRST, "Veg", 5);
        // Drops whatever the insertions caused, so a test counts just the notifications of its own
        // actions.
        pc.events.clear();
    }
    // Asks for the item that stands in the given relation to h; 0 means there is none. Relations
    // such as the root, the caret or the first visible item do not start from an item, and the
    // tests pass 0 for h there.
    Htreeitem next(Htreeitem h, uint32_t relation) {
        return static_cast<Htreeitem>(pc.send(pc["tree"], TVM_GETNEXTITEM, relation, static_cast<Lparam>(h)));
    }
    // Returns the rectangle of the item's label, or of its whole line when text_only is false. If
    // the control has no rectangle to give, each side is -1, which callers test for.
    Rect item_rect(Htreeitem h, bool text_only) {
        Rect r;
        // TVM_GETITEMRECT uses one block of memory both ways: the handle goes in at the start of
        // the rectangle and the answer overwrites it. The copy must therefore come before the
        // send.
        std::memcpy(static_cast<void*>(&r), &h, sizeof h);
        if (!pc.send(pc["tree"], TVM_GETITEMRECT, text_only, reinterpret_cast<Lparam>(&r)))
            return Rect{-1, -1, -1, -1};
        return r;
    }
};

TEST_F(TreeFixture, InsertionOrderAndNavigation) {
    EXPECT_EQ(pc.send(pc["tree"], TVM_GETCOUNT, 0, 0), 5);
    struct Case {
        Htreeitem from;
        uint32_t relation;
        Htreeitem want;
    };
    // Handle 0 as the wanted value means the walk ends there. 9999 is a handle the tree never gave
    // out, and it must yield 0 too.
    const Case cases[] = {
        {0, TVGN_ROOT, veg},          {veg, TVGN_NEXT, fruit},     {fruit, TVGN_NEXT, 0},
        {fruit, TVGN_PREVIOUS, veg},  {fruit, TVGN_CHILD, apple},  {apple, TVGN_NEXT, banana},
        {banana, TVGN_NEXT, pear},    {pear, TVGN_PARENT, fruit},  {fruit, TVGN_PARENT, 0},
        {veg, TVGN_CHILD, 0},         {0, TVGN_FIRSTVISIBLE, veg}, {veg, TVGN_NEXTVISIBLE, fruit},
        {fruit, TVGN_NEXTVISIBLE, 0},  // collapsed: its children are not visible
        {0, TVGN_CARET, 0},           {9999, TVGN_NEXT, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(next(c.from, c.relation), c.want) << "from " << c.from << " relation " << c.relation;
    EXPECT_EQ(text_of(pc, apple), "Apple");
    EXPECT_EQ(text_of(pc, 9999), "(none)");
    // Texts are cut to the caller's buffer.
    char small[4];
    TVITEM item;
    // The mask asks for three things at once, so one call checks the text, the param given in
    // SetUp and the children mark.
    item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    item.hItem = fruit;
    item.pszText = small;
    // The size counts the closing zero: 4 bytes leave room for "Fru" out of "Fruit".
    item.cchTextMax = sizeof small;
    ASSERT_TRUE(pc.send(pc["tree"], TVM_GETITEM, 0, reinterpret_cast<Lparam>(&item)));
    EXPECT_STREQ(small, "Fru");
    EXPECT_EQ(item.lParam, 1);
    // A yes-or-no mark and not a count: Fruit has three children and still answers 1.
    EXPECT_EQ(item.cChildren, 1);
    // An insertion under an unknown parent fails.
    EXPECT_EQ(add(pc, 9999, TVI_LAST, "x"), 0u);
}

TEST_F(TreeFixture, ExpandSelectAndDeleteNotify) {
    const Hwnd tree = pc["tree"];
    // Expanding asks and tells; a refused expansion leaves the item closed.
    pc.refuse = {TVN_ITEMEXPANDING};
    EXPECT_FALSE(pc.send(tree, TVM_EXPAND, TVE_EXPAND, static_cast<Lparam>(fruit)));
    EXPECT_EQ(next(fruit, TVGN_NEXTVISIBLE), 0u);
    // The refusal stays in force until cleared, so it has to go before the next attempt can
    // succeed.
    pc.refuse.clear();
    // Toggling a closed item opens it, and the notification then names the action carried out,
    // TVE_EXPAND, rather than the toggle that was asked for.
    EXPECT_TRUE(pc.send(tree, TVM_EXPAND, TVE_TOGGLE, static_cast<Lparam>(fruit)));
    EXPECT_EQ(next(fruit, TVGN_NEXTVISIBLE), apple);
    // One and not two: the refused attempt above must not have reported an expansion.
    EXPECT_EQ(pc.of(TVN_ITEMEXPANDED).size(), 1u);
    EXPECT_EQ(pc.of(TVN_ITEMEXPANDED)[0].c, static_cast<intptr_t>(TVE_EXPAND));
    // An item without children does not expand.
    EXPECT_FALSE(pc.send(tree, TVM_EXPAND, TVE_EXPAND, static_cast<Lparam>(veg)));

    // Selecting: SELCHANGING may refuse; SELCHANGED carries the old and new item.
    pc.events.clear();
    EXPECT_TRUE(pc.send(tree, TVM_SELECTITEM, TVGN_CARET, static_cast<Lparam>(banana)));
    pc.refuse = {TVN_SELCHANGING};
    EXPECT_FALSE(pc.send(tree, TVM_SELECTITEM, TVGN_CARET, static_cast<Lparam>(veg)));
    pc.refuse.clear();
    EXPECT_EQ(next(0, TVGN_CARET), banana);
    EXPECT_TRUE(pc.send(tree, TVM_SELECTITEM, TVGN_CARET, static_cast<Lparam>(veg)));
    const auto changed = pc.of(TVN_SELCHANGED);
    // Three selections were tried, but the refused one must not tell of a change, which leaves
    // nothing to banana and banana to Veg. The size is asserted first because the lines below
    // index into the list.
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0].a, 0);
    EXPECT_EQ(changed[0].b, static_cast<intptr_t>(banana));
    EXPECT_EQ(changed[1].a, static_cast<intptr_t>(banana));
    EXPECT_EQ(changed[1].b, static_cast<intptr_t>(veg));

    // Collapsing the parent of the caret moves the caret to it.
    pc.send(tree, TVM_SELECTITEM, TVGN_CARET, static_cast<Lparam>(pear));
    // Fruit is still open from the toggle above and pear, one of its children, holds the caret, so
    // closing it would leave the caret on a hidden item.
    pc.send(tree, TVM_EXPAND, TVE_COLLAPSE, static_cast<Lparam>(fruit));
    EXPECT_EQ(next(0, TVGN_CARET), fruit);

    // Deleting an item takes its children along, each told to the parent.
    pc.events.clear();
    EXPECT_TRUE(pc.send(tree, TVM_DELETEITEM, 0, static_cast<Lparam>(fruit)));
    // Fruit and its three children make 4, and 5 - 4 leaves Veg alone. Deleting Fruit again must
    // fail because its handle is no longer valid; TVI_ROOT then empties the tree.
    EXPECT_EQ(pc.of(TVN_DELETEITEM).size(), 4u);
    EXPECT_EQ(pc.send(tree, TVM_GETCOUNT, 0, 0), 1);
    EXPECT_FALSE(pc.send(tree, TVM_DELETEITEM, 0, static_cast<Lparam>(fruit)));
    EXPECT_TRUE(pc.send(tree, TVM_DELETEITEM, 0, static_cast<Lparam>(TVI_ROOT)));
    EXPECT_EQ(pc.send(tree, TVM_GETCOUNT, 0, 0), 0);
}

TEST_F(TreeFixture, ItemRectanglesAndHitTestsAgree) {
    const Hwnd tree = pc["tree"];
    pc.send(tree, TVM_EXPAND, TVE_EXPAND, static_cast<Lparam>(fruit));
    const Rect veg_line = item_rect(veg, false);
    const Rect apple_text = item_rect(apple, true);
    EXPECT_EQ(veg_line.top, 0);
    EXPECT_GT(apple_text.top, veg_line.top);
    EXPECT_GT(apple_text.left, item_rect(fruit, true).left);  // indented one level
    // Hidden items have no rectangle.
    pc.send(tree, TVM_EXPAND, TVE_COLLAPSE, static_cast<Lparam>(fruit));
    // The -1 is the failure value of item_rect, not a place reported by the control.
    EXPECT_EQ(item_rect(apple, true).left, -1);
    // Opened again so that apple_text, measured before the collapse, is once more where Apple
    // stands.
    pc.send(tree, TVM_EXPAND, TVE_EXPAND, static_cast<Lparam>(fruit));
    struct Case {
        Point pt;
        Htreeitem want;
        uint32_t flags;
    };
    const Rect fruit_text = item_rect(fruit, true);
    // The points derive from the measured labels: just inside one, 10 px left of one for the
    // button, and far to its right on the same line. The last lies below the rows: five rows of 16
    // px end at 80, and 95 is still inside the control's height of 100.
    const Case cases[] = {
        {{apple_text.left + 2, apple_text.top + 3}, apple, TVHT_ONITEMLABEL},
        {{fruit_text.left - 10, fruit_text.top + 3}, fruit, TVHT_ONITEMBUTTON},
        {{150, fruit_text.top + 3}, fruit, TVHT_ONITEMRIGHT},
        {{20, 95}, 0, TVHT_NOWHERE},
    };
    for (const auto& c : cases) {
        TVHITTESTINFO info;
        info.pt = c.pt;
        EXPECT_EQ(static_cast<Htreeitem>(pc.send(tree, TVM_HITTEST, 0, reinterpret_cast<Lparam>(&info))),
                  c.want);
        EXPECT_EQ(info.flags, c.flags) << c.pt.x << "," << c.pt.y;
    }
}

TEST_F(TreeFixture, APersonClicksAndUsesTheArrows) {
    const Hwnd tree = pc["tree"];
    // A click on the button opens Fruit; a click on Apple's label selects it.
    const Rect fruit_text = item_rect(fruit, true);
    pc.click(tree, {fruit_text.left - 10, fruit_text.top + 5});
    EXPECT_EQ(next(fruit, TVGN_NEXTVISIBLE), apple);
    const Rect apple_text = item_rect(apple, true);
    pc.click(tree, {apple_text.left + 3, apple_text.top + 5});
    EXPECT_EQ(next(0, TVGN_CARET), apple);
    ASSERT_FALSE(pc.of(TVN_SELCHANGED).empty());
    EXPECT_EQ(pc.of(TVN_SELCHANGED).back().c, static_cast<intptr_t>(TVC_BYMOUSE));
    // The click on the button counts as well as the one on the label.
    EXPECT_EQ(pc.of(NM_CLICK).size(), 2u);
    // Down, down: pear; left: up to Fruit; left again: Fruit closes; right: opens.
    struct Step {
        uint8_t vk;
        Htreeitem caret;
        bool fruit_open;
    };
    // Each step starts from the state the one before it left, so the order matters. The third Down
    // finds no row below pear and stays; the first Left moves the caret without closing Fruit, and
    // End goes to the last visible row.
    const Step steps[] = {{VK_DOWN, banana, true}, {VK_DOWN, pear, true},   {VK_DOWN, pear, true},
                          {VK_LEFT, fruit, true},  {VK_LEFT, fruit, false}, {VK_RIGHT, fruit, true},
                          {VK_UP, veg, true},      {VK_END, pear, true}};
    for (const auto& s : steps) {
        pc.key(s.vk);
        EXPECT_EQ(next(0, TVGN_CARET), s.caret) << "key " << int(s.vk);
        EXPECT_EQ(next(fruit, TVGN_NEXTVISIBLE) == apple, s.fruit_open) << "key " << int(s.vk);
    }
    // Each key is reported, including the Down that moved nothing.
    EXPECT_EQ(pc.of(TVN_KEYDOWN).size(), std::size(steps));
    // A double click on an item with children toggles it.
    pc.click(tree, {fruit_text.left + 3, fruit_text.top + 5}, true);
    EXPECT_EQ(next(fruit, TVGN_NEXTVISIBLE), 0u);
    EXPECT_EQ(pc.of(NM_DBLCLK).size(), 1u);
}

TEST(TreeView, ScrollsWhenItOverflows) {
    ControlPc pc{[](Hwnd frame, std::map<std::string, Hwnd>& c) {
        c["tree"] = test::make_child(frame, "SysTreeView32", TVS_HASLINES, Rect{10, 10, 210, 74}, 100);
    }};
    std::vector<Htreeitem> items;
    // The temporary string lives until the whole statement ends, so its c_str() is still valid
    // while add sends the message.
    for (int i = 0; i < 10; ++i)
        items.push_back(add(pc, TVI_ROOT, TVI_LAST, ("Item " + std::to_string(i)).c_str()));
    const auto first_visible = [&] {
        return static_cast<Htreeitem>(pc.send(pc["tree"], TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
    };
    EXPECT_EQ(first_visible(), items[0]);
    // Scrolls no further than needed: item 9 becomes the last of four rows, so the first is 9 - 3
    // = 6.
    pc.send(pc["tree"], TVM_ENSUREVISIBLE, 0, static_cast<Lparam>(items[9]));
    EXPECT_EQ(first_visible(), items[6]);  // 4 rows of 16 px show
    // A click on the scroll bar's up arrow scrolls by a row.
    pc.click(pc["tree"], {200 - 8, 4});
    EXPECT_EQ(first_visible(), items[5]);
}

}  // namespace
}  // namespace orvix
