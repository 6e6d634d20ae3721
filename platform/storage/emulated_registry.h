// EmulatedRegistry: the registry of the emulated PC, kept in the machine folder's SQLite database.
//
// Reads are answered from an in-memory mirror loaded at open, because the service reads its settings on every
// few ticks; writes go through to SQLite first, each in its own transaction (or one per batch), and only then
// change the mirror, so a failed write leaves both unchanged. Handles are small numbers that name a key by
// its database id; a handle whose key was deleted answers ERROR_KEY_DELETED. Several emulators may share one
// machine folder: each write begins with an immediate transaction (waiting on the busy timeout) and first
// takes in whatever the others committed, so ids and names never collide. Reads see the others' writes after
// the next write or refresh().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/result.h"
#include "platform/storage/registry.h"
#include "platform/storage/sqlite_db.h"

namespace orvix {

class EmulatedRegistry final : public Registry {
  public:
    // Open keys per registry; more answer ERROR_TOO_MANY_OPEN_FILES (a leak must not grow without end).
    static constexpr size_t kMaxOpenKeys = 65536;

    // Creates the tables when missing and loads the mirror.
    static Result<std::unique_ptr<EmulatedRegistry>, StorageError> open(std::shared_ptr<Database> db);

    WinError open_key(HKEY parent, std::string_view sub_key, uint32_t access, HKEY* result) override;
    WinError create_key(HKEY parent, std::string_view sub_key, uint32_t access, HKEY* result,
                        uint32_t* disposition) override;
    WinError close_key(HKEY key) override;
    WinError query_value(HKEY key, std::string_view name, uint32_t* type, void* data,
                         uint32_t* data_size) override;
    WinError set_value(HKEY key, std::string_view name, uint32_t type, const void* data,
                       uint32_t data_size) override;
    WinError delete_value(HKEY key, std::string_view name) override;
    WinError delete_key(HKEY parent, std::string_view sub_key) override;
    WinError enum_key(HKEY key, uint32_t index, std::string* name) override;
    WinError enum_value(HKEY key, uint32_t index, std::string* name, uint32_t* type,
                        std::vector<uint8_t>* data) override;
    void begin_batch() override;
    WinError end_batch() override;

    // Takes in what other connections committed since the mirror was last loaded.
    WinError refresh();
    size_t open_key_count() const { return handles_.size(); }

  private:
    struct Value {
        int64_t id;
        std::string name;
        std::string fold;
        uint32_t type;
        std::vector<uint8_t> data;
    };
    struct Key {
        int64_t id;
        Key* parent;
        std::string name;
        std::string fold;
        std::vector<Key*> children;  // creation order
        std::vector<Value> values;   // creation order
    };
    struct Handle {
        int64_t key_id;
        uint32_t access;
    };

    explicit EmulatedRegistry(std::shared_ptr<Database> db) : db_(std::move(db)) {}
    Result<void, StorageError> create_schema();
    Result<void, StorageError> reload();

    WinError resolve(HKEY key, uint32_t needed_access, Key** out);
    static Key* find_child(Key* key, std::string_view fold);
    static Value* find_value(Key* key, std::string_view fold);
    WinError new_handle(Key* key, uint32_t access, HKEY* result);

    WinError begin_write();
    WinError fail_write();
    void abandon_write();
    WinError finish_write();

    std::shared_ptr<Database> db_;
    std::unordered_map<int64_t, std::unique_ptr<Key>> keys_;
    std::unordered_map<HKEY, Handle> handles_;
    HKEY next_handle_ = 1;
    int64_t seen_version_ = -1;
    bool in_batch_ = false;
    bool batch_failed_ = false;
    bool broken_ = false;
};

}  // namespace orvix
