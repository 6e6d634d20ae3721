// The emulated PC's resources: every module's ResourceSet comes from the machine's program and library
// tables; the host may give further program files version information.
//
// Handles of found resources are kept per machine, one per (module, type, name), so finding the same resource
// twice gives the same handle and the table stays as small as the set of resources the programs use.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/resources/resources.h"

namespace orvix {

class Machine;

class EmulatedResources final : public Resources {
  public:
    explicit EmulatedResources(Machine& machine) : machine_(machine) {}

    // Host side: the version information of a program file (e.g. "C:\PROGRA~1\NAV\NAV.EXE"), before that of
    // any module with the file's path.
    void set_file_version(std::string_view path, VersionInfo info);

    uintptr_t load_bitmap(ModuleHandle module, const ResourceId& name) override;
    uintptr_t load_icon(ModuleHandle module, const ResourceId& name, int size) override;
    uintptr_t load_cursor(ModuleHandle module, const ResourceId& name) override;
    uint32_t load_menu(ModuleHandle module, const ResourceId& name) override;
    uint32_t load_accelerators(ModuleHandle module, const ResourceId& name) override;

    ResourceHandle find_resource(ModuleHandle module, const ResourceId& name, uint16_t type) override;
    ResourceData load_resource(ModuleHandle module, ResourceHandle resource) override;
    const void* lock_resource(ResourceData data) override;
    uint32_t sizeof_resource(ModuleHandle module, ResourceHandle resource) override;
    int load_string(ModuleHandle module, int id, char* buffer, int size) override;
    const DialogTemplate* dialog_template(ModuleHandle module, const ResourceId& name) override;
    const MenuTemplate* menu_template(ModuleHandle module, const ResourceId& name) override;
    const AcceleratorTable* accelerators(ModuleHandle module, const ResourceId& name) override;
    const std::vector<uint8_t>* bitmap_bits(ModuleHandle module, const ResourceId& name) override;
    const std::vector<uint8_t>* icon_bits(ModuleHandle module, const ResourceId& name) override;
    const std::vector<uint8_t>* cursor_bits(ModuleHandle module, const ResourceId& name) override;
    uint32_t get_file_version_info_size(std::string_view path) override;
    bool get_file_version_info(std::string_view path, uint32_t size, void* buffer) override;
    bool ver_query_value(void* block, std::string_view sub_block, void** value, uint32_t* length) override;

  private:
    const ResourceSet* set_of(ModuleHandle& module) const;
    const VersionInfo* version_of(std::string_view path) const;

    struct Found {
        ModuleHandle module;
        const std::vector<uint8_t>* bytes;
    };
    Machine& machine_;
    std::map<std::string, VersionInfo> file_versions_;  // by lower-case path
    std::map<std::tuple<ModuleHandle, uint16_t, ResourceName>, ResourceHandle> handles_;
    std::vector<Found> found_;  // handle - 1 → the resource
    // Byte forms made on demand (accelerator tables, version blocks), kept for the pointers handed out.
    std::map<std::tuple<ModuleHandle, uint16_t, ResourceName>, std::unique_ptr<std::vector<uint8_t>>> made_;
};

// Creates the machine's resources, plugs them in (the machine keeps them) and answers them for host use.
EmulatedResources& install_resources(Machine& machine);

}  // namespace orvix
