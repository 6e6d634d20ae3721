// Handles from resources: the drawing layer makes bitmaps and icons of the stored file forms, the shell makes
// menus and accelerator tables of the compiled records. Each load makes a new object, as on the platform.
#include <variant>

#include "platform/core/system.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/emulated_resources.h"
#include "platform/shell/shell.h"

namespace orvix {

uintptr_t EmulatedResources::load_bitmap(ModuleHandle module, const ResourceId& name) {
    const std::vector<uint8_t>* bytes = bitmap_bits(module, name);
    if (!bytes) return 0;
    const auto dib = parse_packed_dib(*bytes);
    if (!dib) return 0;
    return sys().gdi().create_di_bitmap(0, &dib->info.bmiHeader, CBM_INIT, dib->bits.data(), &dib->info,
                                        DIB_RGB_COLORS);
}

uintptr_t EmulatedResources::load_icon(ModuleHandle module, const ResourceId& name, int size) {
    const std::vector<uint8_t>* bytes = icon_bits(module, name);
    return bytes ? sys().gdi().create_icon_from_ico(*bytes, size, size) : 0;
}

uintptr_t EmulatedResources::load_cursor(ModuleHandle module, const ResourceId& name) {
    if (module == 0) {
        const auto* id = std::get_if<uint16_t>(&name.name);
        return id ? sys().windows().system_cursor(*id) : 0;
    }
    const std::vector<uint8_t>* bytes = cursor_bits(module, name);
    return bytes ? sys().gdi().create_icon_from_ico(*bytes) : 0;
}

uint32_t EmulatedResources::load_menu(ModuleHandle module, const ResourceId& name) {
    const MenuTemplate* menu = menu_template(module, name);
    return menu ? sys().shell().load_menu_indirect(*menu) : 0;
}

uint32_t EmulatedResources::load_accelerators(ModuleHandle module, const ResourceId& name) {
    const AcceleratorTable* table = accelerators(module, name);
    return table ? sys().shell().create_accelerator_table(*table) : 0;
}

}  // namespace orvix
