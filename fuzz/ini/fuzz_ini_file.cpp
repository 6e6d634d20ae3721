// Any text is an initialisation file: reads must not fail, and a value written into it must read back, with
// the file's other sections unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/storage/ini_file.h"
#include "platform/storage/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto doc = orvix::IniDocument::parse(text);
    auto sections = doc.section_names();
    for (const auto& section : sections) {
        for (const auto& key : doc.key_names(section)) (void)doc.get(section, key);
        (void)doc.section_lines(section);
    }
    auto reparsed = orvix::IniDocument::parse(doc.text());
    if (reparsed.section_names() != sections) std::abort();

    reparsed.set("Fuzz Section", "fuzz key", "value");
    auto value = reparsed.get("FUZZ SECTION", "FUZZ KEY");
    if (!value || *value != "value") std::abort();
    auto after = orvix::IniDocument::parse(reparsed.text());
    if (after.get("fuzz section", "fuzz key") != value) std::abort();
    for (const auto& section : sections) {
        if (orvix::names_equal(section, "Fuzz Section")) continue;
        if (after.section_lines(section) != doc.section_lines(section)) std::abort();
    }
    return 0;
}
