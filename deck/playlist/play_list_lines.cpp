/*
 * Converts play-list entries to list-box lines and back. destination_lines makes the text when the
 * editor opens, retitle_lines changes it during editing, and entries_from_lines parses it on OK.
 * Only the number at the head of a line leads back to a file path, so each helper that rewrites a
 * line keeps it.
 */
#include "deck/playlist/play_list_lines.h"

#include <cstdio>

namespace orvix::deck {

namespace {

constexpr int kMultimediaCd = 5;
constexpr int kVideoCd = 6;

}  // namespace

bool shows_file_titles(int kind) {
    return kind == kMultimediaCd || kind == kVideoCd;
}

// The width of three is a minimum: 7 gives "007 " and 1234 gives "1234 ". The 16 bytes hold the
// longest int, 11 characters with its sign, plus the blank and the terminator.
std::string destination_line(int number, std::string_view title) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%03d ", number);
    return std::string(prefix) + std::string(title);
}

// Stopping after six digits keeps the value at 999999 or less, so it cannot overflow. A line
// without a leading digit has no number.
std::optional<int> line_number(std::string_view line) {
    int value = 0;
    size_t i = 0;
    // A play list never goes beyond kMaxPlayListEntries entries nor a disc beyond a few thousand files.
    for (; i < line.size() && i < 6 && line[i] >= '0' && line[i] <= '9'; ++i)
        value = value * 10 + (line[i] - '0');
    if (i == 0) return std::nullopt;
    return value;
}

// The result is a view into `line`, valid only as long as that text lives.
std::string_view line_title(std::string_view line) {
    const size_t blank = line.find(' ');
    return blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
}

// A line without a blank counts as all head, so "012" becomes "012 " plus the title.
std::string retitled_line(std::string_view line, std::string_view title) {
    const size_t blank = line.find(' ');
    const std::string_view head = blank == std::string_view::npos ? line : line.substr(0, blank);
    return std::string(head) + " " + std::string(title);
}

Lines destination_lines(const PlayList& play_list, const Titles& titles, int kind) {
    Lines lines;
    for (const PlayListEntry& e : play_list) {
        if (!shows_file_titles(kind)) {
            lines.push_back(destination_line(e.number, e.text));
            continue;
        }
        // Numbers start at 1 and the vector at 0, so number 3 reads titles[2]; the range test must
        // come before the index.
        if (e.number >= 1 && static_cast<size_t>(e.number) <= titles.size())
            lines.push_back(destination_line(e.number, titles[static_cast<size_t>(e.number - 1)]));
    }
    return lines;
}

PlayList entries_from_lines(const Lines& lines, int kind, const std::vector<std::string>& files) {
    PlayList play_list;
    for (const std::string& line : lines) {
        const auto number = line_number(line);
        // A line without a number is dropped; the others keep their order and their repeats.
        if (!number) continue;
        PlayListEntry entry;
        entry.number = *number;
        if (shows_file_titles(kind)) {
            if (*number >= 1 && static_cast<size_t>(*number) <= files.size())
                entry.text = files[static_cast<size_t>(*number - 1)];
        } else {
            entry.text = std::string(line_title(line));
        }
        play_list.push_back(std::move(entry));
    }
    return play_list;
}

// Numbers are compared as values, so 1 matches "001 " but not "010 ". A line without a number
// never equals an int and is left alone.
int retitle_lines(Lines& lines, int number, std::string_view title) {
    int changed = 0;
    for (std::string& line : lines)
        if (line_number(line) == number) {
            line = retitled_line(line, title);
            ++changed;
        }
    return changed;
}

bool restart_needed(std::string_view order_before, std::string_view order_after, bool play_list_empty) {
    return play_list_empty || order_before != order_after;
}

}  // namespace orvix::deck
