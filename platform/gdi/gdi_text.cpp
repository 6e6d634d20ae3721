// Text: metrics and extents from the fixed table, text_out and ext_text_out, and draw_text's layout (lines,
// word breaks, prefixes, ellipses, alignment).
#include <algorithm>

#include "platform/gdi/emulated_gdi.h"

namespace orvix {

namespace {

// Measures, lays out and draws text with a DC's font, colours and modes. draw_text turns the
// string into cells, splits them into lines, shortens those if asked, and then passes tab-free
// runs to draw_string; text_out goes through ext_text_out, which places one line by the DC's
// alignment and uses draw_string too. Because the underline mark travels with its character, it
// survives wrapping and shortening. Layout and drawing add up the same advance table, so
// draw_text's measured widths match where its glyphs land. A Surface is opened after the
// measuring, in canvas coordinates, while layout stays in logical ones.
constexpr int kTabStopChars = 8;
constexpr std::string_view kEllipsis = "...";

// A character as laid out, and whether the '&' prefix underlines it.
struct Cell {
    char c;
    bool underline;
};
using Line = std::vector<Cell>;

// Resolves prefixes before any measuring, so the '&' signs take no width. "Save && E&xit" becomes
// "Save & Exit" with the x underlined; a doubled '&' gives one plain '&'.
Line to_cells(std::string_view text, bool prefixes) {
    Line out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (prefixes && text[i] == '&') {
            if (i + 1 >= text.size()) break;  // a lone '&' at the end shows nothing
            ++i;
            out.push_back({text[i], text[i] != '&'});
            continue;
        }
        out.push_back({text[i], false});
    }
    return out;
}

// A tab moves to the next multiple of the stop, even from exactly on one: with an average width of
// 6 the stop is 48, so 40 goes to 48 and 48 goes to 96. The lower limit of 1 avoids dividing by
// zero. The cast to unsigned char keeps characters above 127 from indexing before the table.
int measure(const FontMetrics& m, const Line& line, bool tabs) {
    int x = 0;
    const int stop = std::max(1, kTabStopChars * m.ave_char_width);
    for (const Cell& c : line) {
        if (tabs && c.c == '\t')
            x = (x / stop + 1) * stop;
        else
            x += m.advance[static_cast<unsigned char>(c.c)];
    }
    return x;
}

Line cells_of(std::string_view s) {
    Line l;
    for (char c : s) l.push_back({c, false});
    return l;
}

// Shortens a line that is wider than `width` with "..." at its end, or (path) before its last component.
void ellipsize(const FontMetrics& m, Line& line, int width, bool path, bool tabs) {
    if (measure(m, line, tabs) <= width) return;
    Line tail;
    if (path) {
        auto slash = std::find_if(line.rbegin(), line.rend(), [](const Cell& c) { return c.c == '\\'; });
        if (slash != line.rend()) {
            // base() - 1 is the backslash itself, so it goes with the tail: "C:\docs\file.txt"
            // splits into "C:\docs" and "\file.txt" and may end as "C:\do...\file.txt". The copy
            // must come before the erase. Without a backslash the tail stays empty and the dots go
            // at the end.
            tail.assign(slash.base() - 1, line.end());
            line.erase(slash.base() - 1, line.end());
        }
    }
    const Line dots = cells_of(kEllipsis);
    auto joined = [&] {
        Line j = line;
        j.insert(j.end(), dots.begin(), dots.end());
        j.insert(j.end(), tail.begin(), tail.end());
        return j;
    };
    while (!line.empty() && measure(m, joined(), tabs) > width) line.pop_back();
    // When the line has been used up, the dots and tail are kept even if they are still too wide;
    // clipping has to deal with the rest.
    line = joined();
}

// Splits at line feeds, then wraps at spaces if asked. Carriage returns are dropped, and with
// DT_SINGLELINE so are line feeds, which joins the text around them. Without wrapping there is at
// least one line, even for empty text.
std::vector<Line> layout(const FontMetrics& m, std::string_view text, uint32_t format, int width) {
    const bool tabs = format & DT_EXPANDTABS;
    const Line all = to_cells(text, !(format & DT_NOPREFIX));
    std::vector<Line> paragraphs(1);
    for (const Cell& c : all) {
        if (c.c == '\r') continue;
        if (c.c == '\n') {
            if (!(format & DT_SINGLELINE)) paragraphs.emplace_back();
            continue;
        }
        paragraphs.back().push_back(c);
    }
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) return paragraphs;
    std::vector<Line> lines;
    for (const Line& para : paragraphs) {
        Line current;
        size_t i = 0;
        // Blank lines in the text keep their height when wrapping.
        if (para.empty()) lines.emplace_back();
        while (i < para.size()) {
            // The next word with the spaces before it.
            size_t j = i;
            while (j < para.size() && para[j].c == ' ') ++j;
            while (j < para.size() && para[j].c != ' ') ++j;
            Line candidate = current;
            candidate.insert(candidate.end(), para.begin() + static_cast<ptrdiff_t>(i),
                             para.begin() + static_cast<ptrdiff_t>(j));
            // With 6 units a character and a width of 30, "ab cd ef" breaks into "ab cd", which
            // fits exactly, and "ef". A word that is too wide on its own is accepted when the line
            // is empty; otherwise the loop would never move past it.
            if (!current.empty() && measure(m, candidate, tabs) > width) {
                lines.push_back(current);
                current.clear();
                while (i < para.size() && para[i].c == ' ') ++i;  // a break swallows the spaces
                continue;
            }
            current = std::move(candidate);
            i = j;
        }
        if (!current.empty()) lines.push_back(current);
    }
    return lines;
}

// Narrows the surface's clipping to `r`, which must already be in canvas coordinates. If nothing
// is left, later drawing has no effect.
void clip_to(Surface& s, const Rect& r) {
    std::vector<Rect> kept;
    for (const Rect& c : s.clip)
        if (const Rect i = intersect(c, r); !is_empty(i)) kept.push_back(i);
    s.clip = std::move(kept);
}

}  // namespace

bool EmulatedGdi::get_text_metrics(Hdc hdc, TEXTMETRIC* tm) {
    Dc* d = dc(hdc);
    if (!d || !tm) return false;
    *tm = font_of(*d).text_metric();
    return true;
}

bool EmulatedGdi::get_text_extent_point32(Hdc hdc, std::string_view text, SIZE* size) {
    Dc* d = dc(hdc);
    if (!d || !size) return false;
    const FontMetrics& m = font_of(*d);
    *size = {m.width_of(text), m.height};
    return true;
}

// Draws one run with the top left of its first character at canvas (x, y). `dx`, if given, needs
// an entry for each character and replaces the font's advances; `underline_at` is an index into
// `text`, or -1 for none.
void EmulatedGdi::draw_string(Dc& d, Surface& s, int x, int y, std::string_view text, const int* dx,
                              int underline_at) {
    const FontMetrics& m = font_of(d);
    const Pixel ink = colour(d, d.state.text_colour);
    const int baseline = y + m.ascent;
    // Just below the baseline, but kept inside the character cell: with ascent 12 and height 13 it
    // is row 12, not 13.
    const int under_y = std::min(baseline + 1, y + m.height - 1);
    int pen = x;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int adv = dx ? dx[i] : m.advance[c];
        // The glyph is requested with the font's own advance, so `dx` changes the spacing and not
        // the shape.
        const Glyph& g = glyphs_.glyph(c, m.em, m.advance[c], m.bold, m.italic);
        for (int gy = 0; gy < g.height; ++gy) {
            const uint8_t* cov = g.coverage.data() + static_cast<size_t>(gy) * g.width;
            for (int gx = 0; gx < g.width; ++gx)
                if (cov[gx]) s.blend(pen + g.left + gx, baseline - g.top + gy, ink, cov[gx]);
        }
        if (m.underline || static_cast<int>(i) == underline_at)
            s.fill({pen, under_y, pen + adv, under_y + 1}, ink);
        if (m.strikeout) {
            const int sy = baseline - m.ascent / 3;
            s.fill({pen, sy, pen + adv, sy + 1}, ink);
        }
        pen += adv;
    }
}

bool EmulatedGdi::text_out(Hdc hdc, int x, int y, std::string_view text) {
    return ext_text_out(hdc, x, y, 0, nullptr, text, nullptr);
}

bool EmulatedGdi::ext_text_out(Hdc hdc, int x, int y, uint32_t options, const Rect* r, std::string_view text,
                               const int* dx) {
    Dc* d = dc(hdc);
    if (!d) return false;
    const FontMetrics& m = font_of(*d);
    int width = 0;
    if (dx) {
        for (size_t i = 0; i < text.size(); ++i) width += dx[i];
    } else {
        width = m.width_of(text);
    }
    const uint32_t align = d->state.text_align;
    // TA_CENTER contains the TA_RIGHT bit, and TA_BASELINE the TA_BOTTOM bit, so the wider values
    // are compared in full and tested first. Otherwise centred text would be set to the right.
    const int left = (align & TA_CENTER) == TA_CENTER ? x - width / 2 : (align & TA_RIGHT) ? x - width : x;
    const int top = (align & TA_BASELINE) == TA_BASELINE ? y - m.ascent
                    : (align & TA_BOTTOM)                ? y - m.height
                                                         : y;
    Surface s;
    open_surface(*d, s);
    if (!s.canvas) return true;
    const Pixel back = colour(*d, d->state.bk_colour);
    // The opaque rectangle is filled before clipping is narrowed; the text's own background and
    // glyphs come after it and are both cut by ETO_CLIPPED.
    if (r && (options & ETO_OPAQUE)) s.fill(s.logical_to_canvas(*r), back);
    if (r && (options & ETO_CLIPPED)) clip_to(s, s.logical_to_canvas(*r));
    const Rect box = s.logical_to_canvas({left, top, left + width, top + m.height});
    if (d->state.bk_mode == OPAQUE) s.fill(box, back);
    draw_string(*d, s, box.left, box.top, text, dx, -1);
    return true;
}

// Returns the distance from the rectangle's top to below the last line, which includes any offset
// from DT_VCENTER or DT_BOTTOM.
int EmulatedGdi::draw_text(Hdc hdc, std::string_view text, Rect* r, uint32_t format) {
    Dc* d = dc(hdc);
    if (!d || !r) return 0;
    const FontMetrics& m = font_of(*d);
    const bool tabs = format & DT_EXPANDTABS;
    std::vector<Line> lines = layout(m, text, format, r->width());
    if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS))
        for (Line& l : lines) ellipsize(m, l, r->width(), format & DT_PATH_ELLIPSIS, tabs);
    const int total = static_cast<int>(lines.size()) * m.height;
    // Measuring returns before a surface is opened, so nothing is drawn. The lines were already
    // wrapped and shortened to the incoming width, so the caller must set that width first; the
    // right edge then moves to the widest line.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& l : lines) widest = std::max(widest, measure(m, l, tabs));
        r->right = r->left + widest;
        r->bottom = r->top + total;
        return total;
    }
    int y = r->top;
    // Vertical placement applies to a single line only: 13 high text in a 23 high rectangle starts
    // 5 down.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = r->top + (r->height() - m.height) / 2;
        else if (format & DT_BOTTOM)
            y = r->bottom - m.height;
    }
    Surface s;
    open_surface(*d, s);
    // The same height the drawing loop would give, since that adds m.height once for each line.
    if (!s.canvas) return y + total - r->top;
    if (!(format & DT_NOCLIP)) clip_to(s, s.logical_to_canvas(*r));
    const Pixel back = colour(*d, d->state.bk_colour);
    const int stop = std::max(1, kTabStopChars * m.ave_char_width);
    for (size_t li = 0; li < lines.size(); ++li, y += m.height) {
        const Line& l = lines[li];
        const int w = measure(m, l, tabs);
        const int x = (format & DT_CENTER)  ? r->left + (r->width() - w) / 2
                      : (format & DT_RIGHT) ? r->right - w
                                            : r->left;
        const Point at = {x + s.org.x, y + s.org.y};
        if (d->state.bk_mode == OPAQUE) s.fill({at.x, at.y, at.x + w, at.y + m.height}, back);
        // Drawn run by run between tabs, each run at its tab stop.
        int pen = 0;
        std::string run;
        // `run_x` is where the current run starts and `pen` where the next character goes, both
        // measured from the line's left end.
        int run_x = 0, underline = -1;
        auto flush = [&] {
            draw_string(*d, s, at.x + run_x, at.y, run, nullptr, underline);
            run.clear();
            underline = -1;
        };
        for (const Cell& c : l) {
            if (tabs && c.c == '\t') {
                // The pending run must be drawn before `run_x` moves, or it would land at the new
                // stop. With a stop of 48, "a\tb" draws "a" at 0 and "b" at 48.
                flush();
                pen = (pen / stop + 1) * stop;
                run_x = pen;
                continue;
            }
            // The index counts from the start of the run, not of the line, because draw_string
            // sees only the run.
            if (c.underline) underline = static_cast<int>(run.size());
            run.push_back(c.c);
            pen += m.advance[static_cast<unsigned char>(c.c)];
        }
        // Draws what follows the last tab, or the whole line if it had none.
        flush();
    }
    return y - r->top;
}

}  // namespace orvix
