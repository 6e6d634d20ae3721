// String handles and data handles of the emulated DDE.
#include <algorithm>
#include <cassert>
#include <cstring>

#include "platform/core/text.h"
#include "platform/dde/emulated_dde.h"

namespace orvix {

// Keeps two tables keyed by rising numbers: reference-counted texts, and byte blocks with a format
// and an owning instance. A text is found again by its lower-cased key, so one entry serves its
// different spellings and keeps the first. A new entry starts at zero references, so the caller
// must follow with add_ref. A block freed while a program still holds its pointer stays until the
// last unaccess_data.
Hsz EmulatedDde::intern(std::string_view text) {
    const std::string key = to_lower(text);
    if (auto it = string_keys_.find(key); it != string_keys_.end()) return it->second;
    const Hsz hsz = next_string_++;
    strings_[hsz] = String{std::string(text), 0};
    string_keys_[key] = hsz;
    return hsz;
}

void EmulatedDde::add_ref(Hsz hsz) {
    if (auto it = strings_.find(hsz); it != strings_.end()) ++it->second.refs;
}

// The key goes before the entry because it is worked out from the entry's own text. An unknown
// handle is ignored.
void EmulatedDde::release(Hsz hsz) {
    auto it = strings_.find(hsz);
    if (it == strings_.end()) return;
    assert(it->second.refs > 0);
    if (--it->second.refs > 0) return;
    string_keys_.erase(to_lower(it->second.text));
    strings_.erase(it);
}

std::string EmulatedDde::text_of(Hsz hsz) const {
    auto it = strings_.find(hsz);
    return it == strings_.end() ? std::string() : it->second.text;
}

Hsz EmulatedDde::create_string_handle(uint32_t inst, std::string_view text, int code_page) {
    Instance* in = caller(inst);
    if (!in) return 0;
    if (text.empty() || (code_page != 0 && code_page != CP_WINANSI)) {
        in->last_error = DMLERR_INVALIDPARAMETER;
        return 0;
    }
    const Hsz hsz = intern(text);
    add_ref(hsz);
    // This count covers one instance, unlike the shared one. It lets free_string_handle refuse a
    // handle the instance did not create, and tells drop what is left: two creates and one free
    // leave one reference to release.
    ++in->strings[hsz];
    return hsz;
}

bool EmulatedDde::free_string_handle(uint32_t inst, Hsz hsz) {
    Instance* in = caller(inst);
    if (!in) return false;
    auto it = in->strings.find(hsz);
    if (it == in->strings.end()) {
        in->last_error = DMLERR_INVALIDPARAMETER;
        return false;
    }
    if (--it->second == 0) in->strings.erase(it);
    release(hsz);
    return true;
}

uint32_t EmulatedDde::query_string(uint32_t inst, Hsz hsz, char* buffer, uint32_t size, int code_page) {
    Instance* in = caller(inst);
    if (!in) return 0;
    auto it = strings_.find(hsz);
    if (it == strings_.end() || (code_page != 0 && code_page != CP_WINANSI)) {
        in->last_error = DMLERR_INVALIDPARAMETER;
        return 0;
    }
    const std::string& text = it->second.text;
    if (!buffer) return static_cast<uint32_t>(text.size());
    if (size == 0) return 0;
    // One byte is kept for the terminating zero: with the text Sheet and size 4, three characters
    // are copied and 3 is returned. Size 0 must leave earlier, as size - 1 would wrap.
    const size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<uint32_t>(n);
}

int EmulatedDde::cmp_string_handles(Hsz a, Hsz b) const {
    if (a == b) return 0;
    // A missing handle sorts first, as an empty text would.
    const std::string la = to_lower(text_of(a));
    const std::string lb = to_lower(text_of(b));
    return la == lb ? 0 : (la < lb ? -1 : 1);
}

// ----------------------------------------------------------------------------------------------------------
// Data handles

EmulatedDde::Data* EmulatedDde::data_of(Hddedata data) {
    // A freed entry counts as absent, so a block awaiting its last unaccess_data can no longer be
    // read through its handle.
    auto it = data_.find(data);
    return it == data_.end() || it->second.freed ? nullptr : &it->second;
}

Hddedata EmulatedDde::new_data(uint32_t owner, std::vector<uint8_t> bytes, uint32_t format, bool app_owned) {
    const Hddedata h = next_data_++;
    data_[h] = Data{owner, std::move(bytes), format, app_owned, 0, false};
    return h;
}

Hddedata EmulatedDde::create_data_handle(uint32_t inst, const void* data, uint32_t size, uint32_t offset,
                                         Hsz /*item*/, uint32_t format, uint32_t command) {
    Instance* in = caller(inst);
    if (!in) return 0;
    // The handle's size is bounded by what a 32-bit program could allocate.
    constexpr uint64_t kMaxSize = 64u << 20;
    // Added in 64 bits, since in 32 a size of 0xFFFFFFFF with offset 1 would wrap to 0 and pass.
    if (uint64_t(size) + offset > kMaxSize) {
        in->last_error = DMLERR_MEMORY_ERROR;
        return 0;
    }
    std::vector<uint8_t> bytes(size_t(size) + offset, 0);
    if (data && size) std::memcpy(bytes.data() + offset, data, size);
    return new_data(in->id, std::move(bytes), format, (command & HDATA_APPOWNED) != 0);
}

uint32_t EmulatedDde::get_data(Hddedata data, void* dest, uint32_t size, uint32_t offset) {
    Data* d = data_of(data);
    if (!d) return 0;
    if (!dest) return static_cast<uint32_t>(d->bytes.size());
    if (offset >= d->bytes.size()) return 0;
    // The check above keeps this subtraction from wrapping. Ten bytes read from offset 8 with size
    // 5 give 2.
    const size_t n = std::min<size_t>(size, d->bytes.size() - offset);
    std::memcpy(dest, d->bytes.data() + offset, n);
    return static_cast<uint32_t>(n);
}

uint8_t* EmulatedDde::access_data(Hddedata data, uint32_t* size) {
    Data* d = data_of(data);
    if (!d) return nullptr;
    ++d->accessed;
    if (size) *size = static_cast<uint32_t>(d->bytes.size());
    // An empty handle still gives a pointer a program may compare with null.
    static uint8_t empty = 0;
    return d->bytes.empty() ? &empty : d->bytes.data();
}

bool EmulatedDde::unaccess_data(Hddedata data) {
    // Looks in data_ directly, because data_of would hide a freed entry, which is the one this
    // call may have to erase.
    auto it = data_.find(data);
    if (it == data_.end() || it->second.accessed == 0) return false;
    if (--it->second.accessed == 0 && it->second.freed) data_.erase(it);
    return true;
}

bool EmulatedDde::free_data_handle(Hddedata data) {
    auto it = data_.find(data);
    if (it == data_.end() || it->second.freed) return false;
    // The pointer from access_data points into this entry's bytes, so erasing it now would leave
    // that pointer dangling.
    if (it->second.accessed > 0) {
        it->second.freed = true;
        return true;
    }
    data_.erase(it);
    return true;
}

// Asks for the size first, then copies. An unknown handle reports size 0 and so gives an empty
// text; the bytes a, b, 0, c give ab.
std::string dde_data_text(Dde& dde, Hddedata data) {
    const uint32_t size = dde.get_data(data, nullptr, 0, 0);
    std::string text(size, '\0');
    text.resize(dde.get_data(data, text.data(), size, 0));
    if (auto zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
    return text;
}

}  // namespace orvix
