/*
 * Checks text measurement and drawing against the emulation's fixed font table, so the expected
 * widths and heights are exact numbers that don't depend on installed fonts. Measuring cases use a
 * 1 x 1 DC, since they draw nothing. Drawing cases compare the bounding box of the non-white
 * pixels, found by ink(), with the cell computed from the text extent; glyph ink may be smaller
 * than its cell, so those checks are bounds and not equalities.
 */
#include "platform/gdi/text_metrics.h"
#include "tests/platform/gdi/gdi_fixture.h"

namespace orvix::test {
namespace {

class TextTest : public GdiTest {
  protected:
    // A white memory DC with the dialog font selected and a transparent background.
    Hdc text_dc(int w, int h) {
        const Hdc dc = memory_dc(w, h);
        gdi.select_object(dc, gdi.get_stock_object(DEFAULT_GUI_FONT));
        gdi.set_bk_mode(dc, TRANSPARENT);
        return dc;
    }
    // The bounding box of every pixel that is not white.
    Rect ink(Hdc dc, int w, int h) {
        // The box starts inside out so that the first inked pixel sets all four edges. Right and
        // bottom are exclusive, hence the + 1, and with no ink the box stays inverted.
        Rect box{w, h, 0, 0};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (gdi.get_pixel(dc, x, y) != rgb(255, 255, 255))
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
        return box;
    }
};

TEST_F(TextTest, MetricsComeFromTheFixedTable) {
    struct Case {
        int height;
        int weight;
        int cell, ascent, descent, leading, average, widest;
    };
    // A negative height asks for a character height and excludes internal leading: -11 gives a
    // cell of 11 + 2 = 13. A positive height is the cell itself, so 16 stays 16. In each row,
    // ascent plus descent equals the cell.
    const Case cases[] = {{-11, FW_NORMAL, 13, 11, 2, 2, 6, 11}, {-11, FW_BOLD, 13, 11, 2, 2, 7, 12},
                          {16, FW_BOLD, 16, 14, 2, 2, 9, 15},    {-16, FW_NORMAL, 19, 16, 3, 3, 9, 16},
                          {-8, FW_NORMAL, 9, 8, 1, 1, 5, 8},     {20, FW_NORMAL, 20, 17, 3, 3, 10, 17}};
    const Hdc dc = memory_dc(1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + "/" + std::to_string(c.weight));
        const Hfont f = gdi.create_font(c.height, 0, 0, 0, c.weight, 0, 0, 0, 0, 0, 0, 0, 0, "Any Face");
        // Selecting the new font returns the previous one, which is then free to delete. On the
        // first pass that is a stock font, and stock objects survive deletion.
        gdi.delete_object(gdi.select_object(dc, f));
        TEXTMETRIC tm;
        ASSERT_TRUE(gdi.get_text_metrics(dc, &tm));
        EXPECT_EQ(tm.tmHeight, c.cell);
        EXPECT_EQ(tm.tmAscent, c.ascent);
        EXPECT_EQ(tm.tmDescent, c.descent);
        EXPECT_EQ(tm.tmInternalLeading, c.leading);
        EXPECT_EQ(tm.tmAveCharWidth, c.average);
        EXPECT_EQ(tm.tmMaxCharWidth, c.widest);
    }
}

TEST_F(TextTest, TheDialogFontGivesTheDialogBaseUnits) {
    const Hdc dc = text_dc(1, 1);
    TEXTMETRIC tm;
    ASSERT_TRUE(gdi.get_text_metrics(dc, &tm));
    // Win32 dialog units are quarters of this average width and eighths of this height, so a
    // change to the dialog font's metrics would alter the size of dialogs laid out in them.
    EXPECT_EQ(tm.tmAveCharWidth, kDialogBaseUnitX);
    EXPECT_EQ(tm.tmHeight, kDialogBaseUnitY);
    // A new DC starts with the bold system font.
    const Hdc fresh = memory_dc(1, 1);
    ASSERT_TRUE(gdi.get_text_metrics(fresh, &tm));
    EXPECT_EQ(tm.tmHeight, kSystemFontHeight);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
}

TEST_F(TextTest, ExtentsAddTheTableAdvances) {
    const Hdc dc = text_dc(1, 1);
    struct Case {
        const char* text;
        int width;
    };
    // A width is the sum of the characters' advances: four 'i' at 2 pixels each make 8. Empty text
    // is 0 wide but still one cell high.
    for (const Case c : {Case{"Hello", 24}, Case{"", 0}, Case{"W@", 21}, Case{"iiii", 8}}) {
        SIZE size;
        ASSERT_TRUE(gdi.get_text_extent_point32(dc, c.text, &size));
        EXPECT_EQ(size.cx, c.width) << c.text;
        EXPECT_EQ(size.cy, 13);
    }
}

TEST_F(TextTest, CalcRectBreaksWordsAndMeasuresPrefixes) {
    const Hdc dc = text_dc(1, 1);
    struct Case {
        const char* text;
        uint32_t format;
        int right, bottom;
    };
    const Case cases[] = {
        {"one two three", DT_WORDBREAK, 38, 26},   // "one two" / "three"
        {"one two three", DT_SINGLELINE, 66, 13},  // no breaking on one line
        {"one\ntwo", 0, 18, 26},                   // explicit line breaks
        {"&File", DT_SINGLELINE, 17, 13},          // the '&' takes no room
        {"&File", DT_SINGLELINE | DT_NOPREFIX, 24, 13},
        {"A&&B", DT_SINGLELINE, 21, 13},            // "&&" is one '&'
        {"unbreakableword", DT_WORDBREAK, 84, 13},  // a word wider than the box stays whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // DT_CALCRECT rewrites the rectangle, so each case starts again with a 40-pixel width.
        // "one two" fits at 38, while "three" would overflow and moves to a second line, giving a
        // height of 2 * 13 = 26.
        Rect r{0, 0, 40, 0};
        // The return value is the text height, which equals the bottom edge only because the top
        // is 0.
        EXPECT_EQ(gdi.draw_text(dc, c.text, &r, c.format | DT_CALCRECT), c.bottom);
        EXPECT_EQ(r.right, c.right);
        EXPECT_EQ(r.bottom, c.bottom);
    }
}

TEST_F(TextTest, PrefixUnderlinesTheNextCharacterOnly) {
    const Hdc dc = text_dc(30, 16);
    Rect r{0, 0, 30, 16};
    gdi.draw_text(dc, "&File", &r, DT_SINGLELINE);
    // The underline is one row below the baseline (ascent 11), under 'F' (7 pixels) alone.
    EXPECT_EQ(row(dc, 12, 0, 17), "#######..........");
}

TEST_F(TextTest, CentredSingleLineSitsInTheMiddleOfItsBox) {
    const Hdc dc = text_dc(60, 33);
    Rect r{0, 0, 60, 33};
    // The 24 x 13 text is offset by (60 - 24) / 2 = 18 and (33 - 13) / 2 = 10. The result is
    // measured from the box's top to the text's bottom, 10 + 13 = 23, and not the bare text
    // height.
    ASSERT_EQ(gdi.draw_text(dc, "Hello", &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE), 23);
    // The cell is at (18, 10)..(42, 23); the glyphs' ink falls inside it.
    const Rect box = ink(dc, 60, 33);
    ASSERT_FALSE(is_empty(box));
    EXPECT_GE(box.left, 18);
    EXPECT_LE(box.right, 42);
    EXPECT_GE(box.top, 10);
    EXPECT_LE(box.bottom, 23);
    // Right-aligned and bottom: the cell's right edge meets the box's.
    const Hdc right = text_dc(60, 33);
    gdi.draw_text(right, "Hello", &r, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    // The limits are the cell's left and top edges, 60 - 24 = 36 and 33 - 13 = 20.
    EXPECT_GE(ink(right, 60, 33).left, 36);
    EXPECT_GE(ink(right, 60, 33).top, 20);
}

TEST_F(TextTest, EllipsesShortenWhatDoesNotFit) {
    const Hdc dc = text_dc(1, 1);
    Rect r{0, 0, 30, 0};
    gdi.draw_text(dc, "Hello world", &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    EXPECT_LE(r.right, 30);
    // The lower bound makes sure the text is shortened to make use of the room, not cut down to
    // little more than the dots.
    EXPECT_GT(r.right, 20);
    Rect p{0, 0, 60, 0};
    gdi.draw_text(dc, "C:\\Program\\Orvix\\deck.exe", &p, DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_CALCRECT);
    EXPECT_LE(p.right, 60);
}

TEST_F(TextTest, TextOutAlignsOnItsReferencePoint) {
    struct Case {
        uint32_t align;
        int left_at_least, right_at_most, top_at_least, bottom_at_most;
    };
    // "Hello" is 24 x 13, ascent 11, drawn about the point (30, 20).
    const Case cases[] = {{TA_LEFT | TA_TOP, 30, 54, 20, 33},
                          {TA_RIGHT | TA_TOP, 6, 30, 20, 33},
                          {TA_CENTER | TA_BASELINE, 18, 42, 9, 22},
                          {TA_LEFT | TA_BOTTOM, 30, 54, 7, 20}};
    for (const Case& c : cases) {
        const Hdc dc = text_dc(60, 40);
        gdi.set_text_align(dc, c.align);
        ASSERT_TRUE(gdi.text_out(dc, 30, 20, "Hello"));
        const Rect box = ink(dc, 60, 40);
        ASSERT_FALSE(is_empty(box)) << c.align;
        EXPECT_GE(box.left, c.left_at_least) << c.align;
        EXPECT_LE(box.right, c.right_at_most) << c.align;
        EXPECT_GE(box.top, c.top_at_least) << c.align;
        EXPECT_LE(box.bottom, c.bottom_at_most) << c.align;
    }
}

TEST_F(TextTest, OpaqueBackgroundFillsTheCell) {
    // text_dc would switch the background to transparent, so this case starts from a plain memory
    // DC, which paints the cell behind the text.
    const Hdc dc = memory_dc(30, 16);
    gdi.select_object(dc, gdi.get_stock_object(DEFAULT_GUI_FONT));
    gdi.set_bk_color(dc, rgb(0, 0, 255));
    ASSERT_TRUE(gdi.ext_text_out(dc, 1, 1, 0, nullptr, "ii", nullptr));
    EXPECT_EQ(gdi.get_pixel(dc, 1, 1), rgb(0, 0, 255));
    // The cell runs from (1, 1) to (5, 14) exclusive, so this is its last pixel, and the next
    // check is one column past the right edge.
    EXPECT_EQ(gdi.get_pixel(dc, 4, 13), rgb(0, 0, 255));
    EXPECT_EQ(gdi.get_pixel(dc, 5, 1), rgb(255, 255, 255));  // "ii" is 4 wide
}

}  // namespace
}  // namespace orvix::test
