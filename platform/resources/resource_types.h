// What a compiled resource script holds, as the emulated PC's programs load it.
//
// A module (a program or a library) carries one ResourceSet: resources are named by a number or by a name
// (names compare without regard to case), and each kind keeps its own table. Bitmaps, icons and cursors stay
// in their file forms (a BMP without its 14-byte file header, i.e. a packed DIB; an ICO/CUR image group) so
// the drawing layer decodes them; the structured kinds (dialogs, menus, accelerators, version information)
// are parsed once, by the resource compiler, into the records below.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orvix {

// A resource's name: a number (MAKEINTRESOURCE, "#n") or a string, kept in upper case so that look-ups
// ignore case.
using ResourceName = std::variant<uint16_t, std::string>;

// Menu item flags, with the platform's numbers.
inline constexpr uint32_t MF_GRAYED = 0x0001;
inline constexpr uint32_t MF_DISABLED = 0x0002;
inline constexpr uint32_t MF_CHECKED = 0x0008;
inline constexpr uint32_t MF_POPUP = 0x0010;
inline constexpr uint32_t MF_MENUBARBREAK = 0x0020;
inline constexpr uint32_t MF_MENUBREAK = 0x0040;
inline constexpr uint32_t MF_SEPARATOR = 0x0800;
inline constexpr uint32_t MF_DEFAULT = 0x1000;
inline constexpr uint32_t MF_HELP = 0x4000;  // the item goes to the right end of a menu bar

struct MenuTemplate {
    struct Item {
        std::string text;  // with its '&' marker and any "\t" accelerator text
        uint32_t id = 0;   // command id; 0 for a separator or a pop-up
        uint32_t flags = 0;
        std::vector<Item> popup;  // the items of a pop-up (flags has MF_POPUP)
    };
    std::vector<Item> items;
};

// Accelerator flags, with the platform's numbers.
inline constexpr uint8_t FVIRTKEY = 0x01;
inline constexpr uint8_t FNOINVERT = 0x02;
inline constexpr uint8_t FSHIFT = 0x04;
inline constexpr uint8_t FCONTROL = 0x08;
inline constexpr uint8_t FALT = 0x10;

struct Accelerator {
    uint8_t flags = 0;  // FVIRTKEY: key is a virtual-key code; otherwise a character
    uint16_t key = 0;
    uint16_t cmd = 0;
};
using AcceleratorTable = std::vector<Accelerator>;

// A control or dialog's class: one of the predefined ones by its atom (0x80 button, 0x81 edit, 0x82 static,
// 0x83 list box, 0x84 scroll bar, 0x85 combo box) or a registered class by name.
using ClassName = std::variant<uint16_t, std::string>;
// A control's text: a string, or a resource number (an icon or bitmap of a static control).
using ControlText = std::variant<std::string, uint16_t>;

struct DialogControl {
    ClassName class_name;
    ControlText text;
    uint32_t id = 0;
    uint32_t style = 0;  // WS_CHILD | WS_VISIBLE are included, as the compiler adds them
    uint32_t ex_style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    uint32_t help_id = 0;              // DIALOGEX only
};

struct DialogTemplate {
    bool extended = false;  // DIALOGEX
    uint32_t style = 0;
    uint32_t ex_style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::string caption;
    std::optional<ResourceName> menu;
    std::optional<ClassName> window_class;
    // DS_SETFONT: point size, weight, italic, face.
    int font_size = 0;
    int font_weight = 0;
    bool font_italic = false;
    std::string font_face;
    uint32_t help_id = 0;
    std::vector<DialogControl> controls;
};

struct VersionInfo {
    // VS_FIXEDFILEINFO's version numbers, as FILEVERSION a,b,c,d gives them: (a << 16 | b), (c << 16 | d).
    uint32_t file_version_ms = 0, file_version_ls = 0;
    uint32_t product_version_ms = 0, product_version_ls = 0;
    uint32_t file_flags_mask = 0, file_flags = 0, file_os = 0, file_type = 0, file_subtype = 0;
    // StringFileInfo: block name ("040904E4") → key → value.
    std::map<std::string, std::map<std::string, std::string>> strings;
    // VarFileInfo\Translation: (language, code page) pairs.
    std::vector<std::pair<uint16_t, uint16_t>> translations;
};

struct ResourceSet {
    std::map<uint16_t, std::string> strings;
    std::map<ResourceName, std::vector<uint8_t>> bitmaps;  // packed DIBs
    std::map<ResourceName, std::vector<uint8_t>> icons;    // .ico file bytes
    std::map<ResourceName, std::vector<uint8_t>> cursors;  // .cur file bytes
    std::map<ResourceName, DialogTemplate> dialogs;
    std::map<ResourceName, MenuTemplate> menus;
    std::map<ResourceName, AcceleratorTable> accelerators;
    std::optional<VersionInfo> version;
};

}  // namespace orvix
