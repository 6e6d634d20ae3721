// Initialisation files: the platform's profile functions over the emulated FileSystem.
//
// An initialisation file is text in sections ("[name]") of key=value lines. IniDocument parses and edits one
// file's text, keeping every line it does not change as it was (comments, blank lines, odd lines). Section
// and key names are matched without regard to case, with blanks around them ignored; the first section and
// the first key of a name win. A value in matching quotes is read without them. IniFiles answers like the
// platform's profile calls: a relative file name without a folder means the Windows folder (C:\WINDOWS);
// reads of missing files, sections or keys give the default; string and section reads fill a caller's buffer
// of a given size and say, as the platform does, when it was too small. A section read gives only whole
// key=value entries, never a cut one. Button files (".rcb") and a disc's "autorun.inf" are read the same way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/file_system.h"

namespace orvix {

class IniDocument {
  public:
    // Never fails: any text is some initialisation file.
    static IniDocument parse(std::string_view text);

    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    bool has_section(std::string_view section) const;
    // The section's entries as "key=value" (blanks around both trimmed), then its other non-comment lines.
    std::vector<std::string> section_lines(std::string_view section) const;
    std::vector<std::string> section_names() const;
    std::vector<std::string> key_names(std::string_view section) const;

    void set(std::string_view section, std::string_view key, std::string_view value);
    void remove_key(std::string_view section, std::string_view key);
    void remove_section(std::string_view section);
    // The text, with the platform's line ends.
    std::string text() const;

  private:
    enum class Kind { Other, Section, Entry };
    struct Line {
        Kind kind;
        std::string raw;    // as read, for lines left alone
        std::string name;   // section name or key, trimmed
        std::string value;  // entry value, trimmed
    };
    // Index range [begin, end) of a section's lines after its header; nullopt when missing.
    std::optional<std::pair<size_t, size_t>> find_section(std::string_view section) const;
    std::vector<Line> lines_;
};

class IniFiles {
  public:
    explicit IniFiles(FileSystem& fs, std::string windows_dir = "C:\\WINDOWS")
        : fs_(fs), windows_dir_(std::move(windows_dir)) {}

    // The full file a profile call means: a bare name is in the Windows folder, anything else is a path.
    std::string resolve(std::string_view file, std::string_view cwd) const;

    // Copies the value (or default) into buffer, cut to size - 1 characters and terminated; answers the
    // number of characters copied. Without a key: the section's key names; without a section: the section
    // names, each terminated, with a final extra zero (size - 2 when cut).
    uint32_t get_string(std::optional<std::string_view> section, std::optional<std::string_view> key,
                        std::string_view default_value, char* buffer, uint32_t size, std::string_view file,
                        std::string_view cwd = "C:\\") const;
    std::string get_string(std::string_view section, std::string_view key, std::string_view default_value,
                           std::string_view file, std::string_view cwd = "C:\\") const;
    // The value's leading decimal digits; 0 when it has none or is negative; the default when missing.
    uint32_t get_int(std::string_view section, std::string_view key, uint32_t default_value,
                     std::string_view file, std::string_view cwd = "C:\\") const;
    // The section's lines, each terminated, with a final extra zero. When they do not fit, the whole entries
    // that do are given and the answer is size - 2, as the platform answers a too-small buffer.
    uint32_t get_section(std::string_view section, char* buffer, uint32_t size, std::string_view file,
                         std::string_view cwd = "C:\\") const;
    // Writes key=value, creating the file and section when missing. A missing value deletes the key; a
    // missing key deletes the section. False when the file cannot be written, or when a name or the value
    // holds a line break (or a section name ']', a key '='), which would add sections or keys of its own.
    bool write_string(std::string_view section, std::optional<std::string_view> key,
                      std::optional<std::string_view> value, std::string_view file,
                      std::string_view cwd = "C:\\") const;

    // Largest initialisation file read; a larger one reads as missing.
    static constexpr uint64_t kMaxFileBytes = 4 * 1024 * 1024;

  private:
    std::optional<IniDocument> load(std::string_view file, std::string_view cwd) const;
    FileSystem& fs_;
    std::string windows_dir_;
};

}  // namespace orvix
