// Disc keys: the names under which a disc's album is stored.
//
// A CD kind is named by its media identity (a decimal number as text), stored in "cdplayer.ini" under a
// section named by that number kept to 32 bits and written in upper-case hexadecimal. A Video CD is
// "Video" and a multimedia CD "VMCD", each followed by its total in lower-case hexadecimal. The total is the
// 32-bit sum of the low 32 bits of the listed files' sizes plus file counts; the exact arithmetic matters
// because it names an album written by an earlier run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvix::deck {

// The identity's leading decimal digits with 32-bit wrap-around (anything after them is ignored; no digits
// read as 0).
uint32_t identity_value(std::string_view identity);
// "cdplayer.ini" section of a CD: 255 gives "FF".
std::string cd_section_name(std::string_view identity);

std::string video_cd_key(uint32_t total);
std::string vmcd_key(uint32_t total);

// Accumulates a file-based disc's total the way the scans do: each listed file adds the low 32 bits of its
// size; after a listing that found files, the count of files found so far is added.
class DiscTotal {
  public:
    void add_file(uint64_t size) {
        total_ += static_cast<uint32_t>(size);
        ++count_;
    }
    // Ends one folder's listing; `found_any` says whether that listing found files.
    void end_listing(bool found_any) {
        if (found_any) total_ += count_;
    }
    uint32_t total() const { return total_; }
    uint32_t count() const { return count_; }

  private:
    uint32_t total_ = 0;
    uint32_t count_ = 0;
};

}  // namespace orvix::deck
