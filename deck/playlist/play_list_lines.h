// The play-list editor's lines: the destination list shows each entry as its number with at least three
// digits, a blank and its title ("002 Second song"); the source list shows the disc's titles in order.
//
// Rules it keeps:
// - a line's number is its leading digits and its title everything after the first blank, so numbers above
//   999 (a multimedia disc may hold more files) keep working;
// - the file-based kinds (5 multimedia CD, 6 Video CD) show titles but keep file paths in their entries; the
//   CD kinds show and keep titles;
// - an entry whose number names no title (file kinds) is not shown, and a line whose number names no file
//   gives an entry with an empty path, which the player then refuses.
// Pure functions, no window involved.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deck/album.h"

namespace orvix::deck {

using Lines = std::vector<std::string>;

// Whether the kind shows titles while its entries keep file paths.
bool shows_file_titles(int kind);

std::string destination_line(int number, std::string_view title);
std::optional<int> line_number(std::string_view line);
std::string_view line_title(std::string_view line);
// The line with its title replaced, its number kept.
std::string retitled_line(std::string_view line, std::string_view title);

// The destination list for a play list.
Lines destination_lines(const PlayList& play_list, const Titles& titles, int kind);
// The play list the destination list stands for.
PlayList entries_from_lines(const Lines& lines, int kind, const std::vector<std::string>& files);

// Every destination line numbered `number` retitled; answers how many changed.
int retitle_lines(Lines& lines, int number, std::string_view title);

// Whether OK must restart playing: the stored order changed, or nothing is left to play.
bool restart_needed(std::string_view order_before, std::string_view order_after, bool play_list_empty);

}  // namespace orvix::deck
