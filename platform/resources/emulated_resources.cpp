/*
 * Answers resource queries for the programs of a Machine. A lookup settles which module is meant,
 * then takes the named entry from that module's ResourceSet. The typed calls return a pointer
 * straight into the set, while the find, load, lock and size calls go through a numbered list of
 * found resources, with accelerator tables and version blocks laid out as bytes on demand. File
 * version queries start from a path instead, and the host's entries come first there.
 */
#include "platform/resources/emulated_resources.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "platform/core/machine.h"
#include "platform/core/text.h"
#include "platform/resources/resource_script.h"

namespace orvix {

ResourceId::ResourceId(std::string_view text) : name(resource_name_from_text(text)) {}

namespace {

template <typename T>
const T* find_in(const std::map<ResourceName, T>& table, const ResourceName& name) {
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

// The platform's accelerator table: 8 bytes an entry (flags, key, command, padding), the last entry's flags
// marked with 0x80.
std::vector<uint8_t> accelerator_bytes(const AcceleratorTable& table) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < table.size(); ++i) {
        const Accelerator& a = table[i];
        // Two entries give 16 bytes: the first keeps its flags, the second gets 0x80 added because
        // i + 1 is then 2. An empty table has no last entry to mark and gives no bytes.
        const uint16_t flags = static_cast<uint16_t>(a.flags | (i + 1 == table.size() ? 0x80 : 0));
        for (uint16_t v : {flags, a.key, a.cmd, uint16_t{0}}) {
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(v >> 8));
        }
    }
    return out;
}

}  // namespace

void EmulatedResources::set_file_version(std::string_view path, VersionInfo info) {
    assert(layout_version_block(info).size() <= 0xFFFF && "a version block's lengths are 16-bit words");
    file_versions_[to_lower(path)] = std::move(info);
}

// A module of 0 is overwritten through the reference, so that find_resource keys its tables by the
// real handle: asking with 0 and with that handle then shares one entry.
const ResourceSet* EmulatedResources::set_of(ModuleHandle& module) const {
    if (module == 0) module = machine_.modules().get_module_handle("");
    return machine_.module_resources(module);
}

// A handle is the 1-based place of the resource in found_, which leaves 0 free to mean not found.
// Entries are only appended, so a handle stays good. A failed search is not remembered.
ResourceHandle EmulatedResources::find_resource(ModuleHandle module, const ResourceId& name, uint16_t type) {
    const ResourceSet* set = set_of(module);
    if (!set) return 0;
    const auto key = std::make_tuple(module, type, name.name);
    if (auto it = handles_.find(key); it != handles_.end()) return it->second;

    const std::vector<uint8_t>* bytes = nullptr;
    // lock_resource hands out the address of these bytes, so made_ must keep them. The handles_
    // check above lets a key get here once, so a block already handed out is not replaced.
    auto made = [&](std::vector<uint8_t> b) {
        auto& slot = made_[key];
        slot = std::make_unique<std::vector<uint8_t>>(std::move(b));
        return slot.get();
    };
    switch (type) {
        case RT_BITMAP:
            bytes = find_in(set->bitmaps, name.name);
            break;
        case RT_ICON:
        // Both icon types answer the same stored bytes, but the type is part of the key, so each
        // gets its own handle.
        case RT_GROUP_ICON:
            bytes = find_in(set->icons, name.name);
            break;
        case RT_CURSOR:
        case RT_GROUP_CURSOR:
            bytes = find_in(set->cursors, name.name);
            break;
        case RT_ACCELERATOR:
            if (auto table = find_in(set->accelerators, name.name)) bytes = made(accelerator_bytes(*table));
            break;
        case RT_VERSION:
            // A set holds at most one version block, so the name is not compared. Entries from
            // set_file_version are not looked at here.
            if (set->version) bytes = made(layout_version_block(*set->version));
            break;
        default:
            break;  // dialogs, menus and strings are read through their own calls
    }
    if (!bytes) return 0;
    found_.push_back({module, bytes});
    const ResourceHandle handle = found_.size();
    handles_[key] = handle;
    return handle;
}

// Loading moves no data: the answer is the resource's own number, once it is in range and belongs
// to this module. A module of 0 is resolved first because found_ holds resolved handles.
ResourceData EmulatedResources::load_resource(ModuleHandle module, ResourceHandle resource) {
    if (resource == 0 || resource > found_.size()) return 0;
    if (module == 0) module = machine_.modules().get_module_handle("");
    return found_[resource - 1].module == module ? resource : 0;
}

const void* EmulatedResources::lock_resource(ResourceData data) {
    if (data == 0 || data > found_.size()) return nullptr;
    return found_[data - 1].bytes->data();
}

uint32_t EmulatedResources::sizeof_resource(ModuleHandle module, ResourceHandle resource) {
    if (load_resource(module, resource) == 0) return 0;
    return static_cast<uint32_t>(found_[resource - 1].bytes->size());
}

int EmulatedResources::load_string(ModuleHandle module, int id, char* buffer, int size) {
    return machine_.modules().load_string(module, id, buffer, size);
}

const DialogTemplate* EmulatedResources::dialog_template(ModuleHandle module, const ResourceId& name) {
    const ResourceSet* set = set_of(module);
    return set ? find_in(set->dialogs, name.name) : nullptr;
}

const MenuTemplate* EmulatedResources::menu_template(ModuleHandle module, const ResourceId& name) {
    const ResourceSet* set = set_of(module);
    return set ? find_in(set->menus, name.name) : nullptr;
}

const AcceleratorTable* EmulatedResources::accelerators(ModuleHandle module, const ResourceId& name) {
    const ResourceSet* set = set_of(module);
    return set ? find_in(set->accelerators, name.name) : nullptr;
}

const std::vector<uint8_t>* EmulatedResources::bitmap_bits(ModuleHandle module, const ResourceId& name) {
    const ResourceSet* set = set_of(module);
    return set ? find_in(set->bitmaps, name.name) : nullptr;
}

const std::vector<uint8_t>* EmulatedResources::icon_bits(ModuleHandle module, const ResourceId& name) {
    const ResourceSet* set = set_of(module);
    return set ? find_in(set->icons, name.name) : nullptr;
}

const std::vector<uint8_t>* EmulatedResources::cursor_bits(ModuleHandle module, const ResourceId& name) {
    const ResourceSet* set = set_of(module);
    return set ? find_in(set->cursors, name.name) : nullptr;
}

const VersionInfo* EmulatedResources::version_of(std::string_view path) const {
    if (auto it = file_versions_.find(to_lower(path)); it != file_versions_.end()) return &it->second;
    const ModuleHandle module = machine_.module_of_file(path);
    const ResourceSet* set = module ? machine_.module_resources(module) : nullptr;
    return set && set->version ? &*set->version : nullptr;
}

// The size told is twice the laid-out block, and get_file_version_info refuses a smaller buffer. A
// 600-byte block is told as 1200; given a buffer of 1300, 600 bytes are copied and 700 zeroed.
uint32_t EmulatedResources::get_file_version_info_size(std::string_view path) {
    const VersionInfo* info = version_of(path);
    return info ? static_cast<uint32_t>(2 * layout_version_block(*info).size()) : 0;
}

bool EmulatedResources::get_file_version_info(std::string_view path, uint32_t size, void* buffer) {
    const VersionInfo* info = version_of(path);
    if (!info || !buffer) return false;
    const auto block = layout_version_block(*info);
    if (size < 2 * block.size()) return false;
    std::memcpy(buffer, block.data(), block.size());
    std::memset(static_cast<uint8_t*>(buffer) + block.size(), 0, size - block.size());
    return true;
}

bool EmulatedResources::ver_query_value(void* block, std::string_view sub_block, void** value,
                                        uint32_t* length) {
    return query_version_block(block, sub_block, value, length);
}

EmulatedResources& install_resources(Machine& machine) {
    auto resources = std::make_shared<EmulatedResources>(machine);
    machine.devices().resources = resources.get();
    // devices() holds a plain pointer, so keep() must take the shared_ptr before this function
    // returns and drops its own.
    machine.keep(resources);
    return *resources;
}

}  // namespace orvix
