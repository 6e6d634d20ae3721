// One section of an initialisation file, as the album code sees it: texts and numbers read with defaults,
// entries written or deleted.
//
// IniSection goes through the platform's profile calls (IniFiles) on a named file; DocumentSection works on
// an IniDocument in memory and reads numbers exactly as the profile calls do, so both answer alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/ini_file.h"

namespace orvix::deck {

class ProfileSection {
  public:
    virtual ~ProfileSection() = default;
    virtual std::string text(std::string_view key, std::string_view default_value) const = 0;
    // The value's leading decimal digits (32-bit, wrapping); 0 for a negative or wordy value.
    virtual uint32_t number(std::string_view key, uint32_t default_value) const = 0;
    // A missing value deletes the entry. False when it could not be written.
    virtual bool write(std::string_view key, std::optional<std::string_view> value) = 0;
};

class IniSection final : public ProfileSection {
  public:
    IniSection(IniFiles& ini, std::string file, std::string section)
        : ini_(ini), file_(std::move(file)), section_(std::move(section)) {}
    std::string text(std::string_view key, std::string_view default_value) const override;
    uint32_t number(std::string_view key, uint32_t default_value) const override;
    bool write(std::string_view key, std::optional<std::string_view> value) override;

  private:
    IniFiles& ini_;
    std::string file_;
    std::string section_;
};

class DocumentSection final : public ProfileSection {
  public:
    DocumentSection(IniDocument& doc, std::string section) : doc_(doc), section_(std::move(section)) {}
    std::string text(std::string_view key, std::string_view default_value) const override;
    uint32_t number(std::string_view key, uint32_t default_value) const override;
    bool write(std::string_view key, std::optional<std::string_view> value) override;

  private:
    IniDocument& doc_;
    std::string section_;
};

// A profile number from its text: blanks trimmed, a '-' gives 0, then leading digits with 32-bit wrap.
uint32_t profile_number(std::string_view text);

}  // namespace orvix::deck
