/*
 * Checks drawn shapes pixel by pixel: lines, rectangles, ellipses, focus rectangles and 3D edges,
 * then drawing through window DCs. Shape cases draw on a small white memory DC and compare rows as
 * text, where '#' marks the wanted colour, black unless another is given. Window cases draw
 * through a DC and look at the top-level canvas with at(), which shows how child and client
 * coordinates, clipping and viewport offsets map onto it.
 */
#include "tests/platform/gdi/gdi_fixture.h"

namespace orvix::test {
namespace {

// Each line draws its start but not its end, so joined segments don't paint a shared point twice.
// From (0, 0) to (4, 2) it paints (0, 0), (1, 0), (2, 1) and (3, 1). An exact half step stays on
// the earlier row, so the reverse line paints (4, 2), (3, 2), (2, 1) and (1, 1), which is not the
// same set of pixels.
TEST_F(GdiTest, LinesLeaveOutTheirEndPointAndStepLikeBresenham) {
    struct Case {
        Point from, to;
        std::vector<std::string> rows;  // rows 0..3, columns 0..5
    };
    const Case cases[] = {
        {{0, 0}, {5, 0}, {"#####.", "......", "......", "......"}},
        {{0, 0}, {4, 2}, {"##....", "..##..", "......", "......"}},
        {{0, 0}, {3, 3}, {"#.....", ".#....", "..#...", "......"}},
        {{1, 0}, {2, 3}, {".#....", ".#....", "..#...", "......"}},
        {{5, 3}, {0, 3}, {"......", "......", "......", ".#####"}},
        {{4, 2}, {0, 0}, {"......", ".##...", "...##.", "......"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.x) + "," + std::to_string(c.to.y));
        const Hdc dc = memory_dc(6, 4);
        // line_to starts from the DC's current position, so this has to come first; the null
        // pointer declines the previous position.
        ASSERT_TRUE(gdi.move_to_ex(dc, c.from.x, c.from.y, nullptr));
        ASSERT_TRUE(gdi.line_to(dc, c.to.x, c.to.y));
        for (int y = 0; y < 4; ++y) EXPECT_EQ(row(dc, y, 0, 6), c.rows[static_cast<size_t>(y)]) << y;
    }
}

TEST_F(GdiTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    const Hdc dc = memory_dc(6, 5);
    gdi.select_object(dc, gdi.create_pen(PS_SOLID, 1, rgb(0, 0, 0)));
    gdi.select_object(dc, gdi.create_solid_brush(rgb(255, 0, 0)));
    // Right and bottom are exclusive: the box covers columns 1 to 4 and rows 1 to 3. The one-pixel
    // outline lies inside it, leaving only columns 2 and 3 of row 2 for the brush.
    ASSERT_TRUE(gdi.rectangle(dc, 1, 1, 5, 4));
    EXPECT_EQ(row(dc, 0, 0, 6), "......");
    EXPECT_EQ(row(dc, 1, 0, 6), ".####.");
    EXPECT_EQ(row(dc, 2, 0, 6, rgb(255, 0, 0)), "..##..");
    EXPECT_EQ(row(dc, 2, 0, 6), ".#..#.");
    EXPECT_EQ(row(dc, 3, 0, 6), ".####.");
    // With the null pen the fill stops one pixel short on the right and bottom.
    const Hdc bare = memory_dc(6, 5);
    gdi.select_object(bare, gdi.get_stock_object(NULL_PEN));
    gdi.select_object(bare, gdi.get_stock_object(BLACK_BRUSH));
    // The same box now fills columns 1 to 3 and rows 1 to 2, so row 3 stays empty.
    gdi.rectangle(bare, 1, 1, 5, 4);
    EXPECT_EQ(row(bare, 1, 0, 6), ".###..");
    EXPECT_EQ(row(bare, 3, 0, 6), "......");
}

TEST_F(GdiTest, EllipseStaysInsideItsBox) {
    const Hdc dc = memory_dc(9, 7);
    gdi.select_object(dc, gdi.get_stock_object(BLACK_BRUSH));
    // The box spans columns 1 to 7 and rows 1 to 5, so row 3 is its middle, and rows 0 and 6 lie
    // just outside.
    ASSERT_TRUE(gdi.ellipse(dc, 1, 1, 8, 6));
    EXPECT_EQ(row(dc, 0, 0, 9), ".........");
    EXPECT_EQ(row(dc, 3, 0, 9), ".#######.");  // the widest row touches both sides
    EXPECT_EQ(row(dc, 6, 0, 9), ".........");
    EXPECT_EQ(gdi.get_pixel(dc, 1, 1), rgb(255, 255, 255));  // corners stay clear
}

TEST_F(GdiTest, FocusRectangleIsADottedInversion) {
    const Hdc dc = memory_dc(6, 4);
    // The dots fall on border pixels where x + y is even: 0, 2 and 4 in row 0, column 5 in row 1,
    // and 1, 3 and 5 in row 3. The pattern therefore runs on around the corners.
    ASSERT_TRUE(gdi.draw_focus_rect(dc, {0, 0, 6, 4}));
    EXPECT_EQ(row(dc, 0, 0, 6), "#.#.#.");
    EXPECT_EQ(row(dc, 1, 0, 6), ".....#");
    EXPECT_EQ(row(dc, 3, 0, 6), ".#.#.#");
    gdi.draw_focus_rect(dc, {0, 0, 6, 4});  // drawn twice it is gone
    EXPECT_EQ(row(dc, 0, 0, 6), "......");
}

// An edge is two one-pixel rings, each with one colour for the top and left and another for the
// bottom and right. Sunken edges are not simply raised ones with the colours swapped in place, so
// all four are listed per case.
TEST_F(GdiTest, RaisedAndSunkenEdgesUseTheThreeDColours) {
    struct Case {
        uint32_t edge;
        COLORREF outer_tl, inner_tl, inner_br, outer_br;
    };
    const Case cases[] = {{EDGE_RAISED, get_sys_color(COLOR_3DLIGHT), get_sys_color(COLOR_BTNHIGHLIGHT),
                           get_sys_color(COLOR_BTNSHADOW), get_sys_color(COLOR_3DDKSHADOW)},
                          {EDGE_SUNKEN, get_sys_color(COLOR_BTNSHADOW), get_sys_color(COLOR_3DDKSHADOW),
                           get_sys_color(COLOR_3DLIGHT), get_sys_color(COLOR_BTNHIGHLIGHT)}};
    for (const Case& c : cases) {
        const Hdc dc = memory_dc(8, 8, rgb(1, 1, 1));
        Rect r{0, 0, 8, 8};
        // BF_MIDDLE fills the inside with the button face, and BF_ADJUST shrinks the rectangle
        // past both rings, from 0..8 to 2..6, ready for the contents.
        ASSERT_TRUE(gdi.draw_edge(dc, &r, c.edge, BF_RECT | BF_MIDDLE | BF_ADJUST));
        EXPECT_EQ(gdi.get_pixel(dc, 0, 4), c.outer_tl);
        EXPECT_EQ(gdi.get_pixel(dc, 1, 4), c.inner_tl);
        EXPECT_EQ(gdi.get_pixel(dc, 6, 4), c.inner_br);
        EXPECT_EQ(gdi.get_pixel(dc, 7, 4), c.outer_br);
        EXPECT_EQ(gdi.get_pixel(dc, 7, 0), c.outer_br);  // the far corners belong to the bottom-right
        EXPECT_EQ(gdi.get_pixel(dc, 4, 4), get_sys_color(COLOR_BTNFACE));
        EXPECT_EQ(r.left, 2);
        EXPECT_EQ(r.bottom, 6);
    }
}

TEST_F(GdiTest, AChildDcDrawsIntoItsTopLevelCanvasClippedToItself) {
    const Hdc child = gdi.get_dc(kChild);
    ASSERT_NE(child, 0u);
    ASSERT_NE(gdi.window_canvas(kMain), nullptr);
    EXPECT_EQ(gdi.window_canvas(kMain)->width(), 100);
    // The rectangle overshoots the child on all sides, so only clipping can confine it to the
    // child's area, columns 10 to 39 and rows 20 to 39 of the main canvas.
    ASSERT_EQ(gdi.fill_rect(child, {-5, -5, 100, 100}, gdi.get_stock_object(BLACK_BRUSH)), 1);
    EXPECT_EQ(at(kMain, 10, 20), rgb(0, 0, 0));
    EXPECT_EQ(at(kMain, 39, 39), rgb(0, 0, 0));
    gdi.release_dc(kChild, child);
    const Hdc main = gdi.get_window_dc(kMain);
    // Repainting the whole window white first means any black found outside the child must come
    // from the fill that follows.
    gdi.fill_rect(main, {0, 0, 100, 60}, gdi.get_stock_object(WHITE_BRUSH));
    const Hdc again = gdi.get_dc(kChild);
    gdi.fill_rect(again, {-5, -5, 100, 100}, gdi.get_stock_object(BLACK_BRUSH));
    EXPECT_EQ(at(kMain, 9, 25), rgb(255, 255, 255));
    EXPECT_EQ(at(kMain, 40, 25), rgb(255, 255, 255));
    EXPECT_EQ(at(kMain, 25, 40), rgb(255, 255, 255));
    EXPECT_EQ(at(kMain, 25, 39), rgb(0, 0, 0));
    // Its own clipping and origins work in its coordinates.
    gdi.fill_rect(main, {0, 0, 100, 60}, gdi.get_stock_object(WHITE_BRUSH));
    // The exclusion is made before the viewport moves, so its coordinates are still the child's
    // own pixels and it leaves (10, 0)..(30, 20).
    gdi.exclude_clip_rect(again, 0, 0, 10, 20);
    gdi.set_viewport_org_ex(again, 5, 0, nullptr);
    // With the offset of 5, logical 0..30 becomes child pixels 5..35, which the clip cuts to
    // 10..30, columns 20 to 39 of the main canvas.
    gdi.fill_rect(again, {0, 0, 30, 20}, gdi.get_stock_object(BLACK_BRUSH));
    EXPECT_EQ(at(kMain, 14, 25), rgb(255, 255, 255));  // excluded
    EXPECT_EQ(at(kMain, 25, 25), rgb(0, 0, 0));
    Rect box;
    // What remains after the exclusion is a single rectangle, hence SIMPLEREGION. The box comes
    // back in logical units, so left is 10 - 5.
    EXPECT_EQ(gdi.get_clip_box(again, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 5);  // (10,0)..(30,20) in device terms, less the viewport offset
    // The other top-level window is untouched.
    const Hdc other = gdi.get_dc(kOther);
    EXPECT_EQ(gdi.window_canvas(kOther)->height(), 40);
    EXPECT_EQ(at(kOther, 0, 0), rgb(0, 0, 0));
    gdi.release_dc(kOther, other);
    // Forgetting a window drops its canvas; the DC was released beforehand.
    gdi.forget_window(kOther);
    EXPECT_EQ(gdi.window_canvas(kOther), nullptr);
}

TEST_F(GdiTest, ClientDcsStartInsideTheFrame) {
    const Hdc client = gdi.get_dc(kMain);
    gdi.set_pixel(client, 0, 0, rgb(255, 0, 0));
    // The client area's origin sits 2 pixels in and 2 down on the window's canvas, past the frame.
    EXPECT_EQ(at(kMain, 2, 2), rgb(255, 0, 0));
    EXPECT_EQ(gdi.set_pixel(client, -1, 0, rgb(255, 0, 0)), CLR_INVALID);  // the frame is outside its clip
}

}  // namespace
}  // namespace orvix::test
