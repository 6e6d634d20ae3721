// The modules' resources as programs call for them (reached through sys().resources()).
//
// A module (the calling program, a library it loaded) carries the ResourceSet its resource script compiled
// to. Names are numbers or text ("#12" is the number 12; text compares without regard to case). Pictures come
// as their stored bytes (a packed DIB, an icon or cursor file) for the drawing layer to make handles from;
// dialogs, menus and accelerator tables come as the compiler's records. The find/load/lock calls give the
// bytes of the kinds that have a byte form: bitmaps, icons (RT_ICON or RT_GROUP_ICON: the icon file),
// cursors (likewise), accelerators (the platform's 8-byte entries) and the version block.
// Version information of program files is read by path: a module's own VERSIONINFO, or what the host set for
// that file (a browser stand-in's version a scenario chooses); a file without any gives size 0.
// Module 0 stands for the calling program. Returned pointers live as long as the machine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/system.h"
#include "platform/resources/resource_types.h"
#include "platform/resources/version_block.h"

namespace orvix {

// Resource types, with the platform's numbers.
inline constexpr uint16_t RT_CURSOR = 1;
inline constexpr uint16_t RT_BITMAP = 2;
inline constexpr uint16_t RT_ICON = 3;
inline constexpr uint16_t RT_MENU = 4;
inline constexpr uint16_t RT_DIALOG = 5;
inline constexpr uint16_t RT_STRING = 6;
inline constexpr uint16_t RT_ACCELERATOR = 9;
inline constexpr uint16_t RT_GROUP_CURSOR = 12;
inline constexpr uint16_t RT_GROUP_ICON = 14;
inline constexpr uint16_t RT_VERSION = 16;

using ResourceHandle = uintptr_t;  // a found resource; 0 is "none"
using ResourceData = uintptr_t;    // a loaded resource; 0 is "none"

// A resource's name as a call gives it: a number, or text where "#n" means the number n.
struct ResourceId {
    ResourceName name;
    ResourceId(int number) : name(static_cast<uint16_t>(number)) {}
    ResourceId(std::string_view text);
    ResourceId(const char* text) : ResourceId(std::string_view(text)) {}
    ResourceId(ResourceName n) : name(std::move(n)) {}
};

class Resources {
  public:
    virtual ~Resources() = default;

    virtual ResourceHandle find_resource(ModuleHandle module, const ResourceId& name, uint16_t type) = 0;
    virtual ResourceData load_resource(ModuleHandle module, ResourceHandle resource) = 0;
    virtual const void* lock_resource(ResourceData data) = 0;
    virtual uint32_t sizeof_resource(ModuleHandle module, ResourceHandle resource) = 0;

    // A string resource cut to size - 1 characters and terminated; the length copied, 0 when there is none.
    virtual int load_string(ModuleHandle module, int id, char* buffer, int size) = 0;

    virtual const DialogTemplate* dialog_template(ModuleHandle module, const ResourceId& name) = 0;
    virtual const MenuTemplate* menu_template(ModuleHandle module, const ResourceId& name) = 0;
    virtual const AcceleratorTable* accelerators(ModuleHandle module, const ResourceId& name) = 0;
    virtual const std::vector<uint8_t>* bitmap_bits(ModuleHandle module, const ResourceId& name) = 0;
    virtual const std::vector<uint8_t>* icon_bits(ModuleHandle module, const ResourceId& name) = 0;
    virtual const std::vector<uint8_t>* cursor_bits(ModuleHandle module, const ResourceId& name) = 0;

    // The buffer size get_file_version_info needs for the file, 0 when the file has no version information.
    // Handles made from resources: a bitmap (the drawing layer's, from a packed DIB), an icon or a cursor, a
    // menu (the shell's), an accelerator table; 0 when the module has no such resource or it cannot be decoded.
    // Module 0 with a system cursor id (IDC_ARROW…) gives the system's cursor.
    virtual uintptr_t load_bitmap(ModuleHandle module, const ResourceId& name) = 0;
    virtual uintptr_t load_icon(ModuleHandle module, const ResourceId& name, int size = 32) = 0;
    virtual uintptr_t load_cursor(ModuleHandle module, const ResourceId& name) = 0;
    virtual uint32_t load_menu(ModuleHandle module, const ResourceId& name) = 0;
    virtual uint32_t load_accelerators(ModuleHandle module, const ResourceId& name) = 0;

    virtual uint32_t get_file_version_info_size(std::string_view path) = 0;
    // Fills `buffer`; false without version information or when `size` is below the size above.
    virtual bool get_file_version_info(std::string_view path, uint32_t size, void* buffer) = 0;
    virtual bool ver_query_value(void* block, std::string_view sub_block, void** value, uint32_t* length) = 0;
};

}  // namespace orvix
