/*
 * Keeps the emulated registry in SQLite tables and answers reads from an in-memory mirror of them.
 * A handle leads through its stored key id to a Key in the mirror, and names are compared in
 * folded form. A write resolves its key, calls begin_write(), resolves again because the mirror
 * may have been rebuilt, runs its SQL and ends in finish_write(), fail_write() or abandon_write().
 * begin_batch() and end_batch() stretch one transaction over several writes. Changes made through
 * other connections are picked up by refresh() and begin_write(), which compare the database's
 * data version with the one last loaded.
 */
#include "platform/storage/emulated_registry.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace orvix {

namespace {

// Database ids of the roots; every other key gets a larger id.
struct RootRow {
    HKEY key;
    int64_t id;
};
// These ids are stored in the database as the parent of each top-level subkey, so changing one
// would detach the keys already saved below that root.
constexpr RootRow kRootRows[] = {
    {HKEY_CLASSES_ROOT, 1}, {HKEY_CURRENT_USER, 2}, {HKEY_LOCAL_MACHINE, 3}, {HKEY_DYN_DATA, 4}};

// Returns 0 for a root that is not in the table. No row uses that id, so resolve() and close_key()
// take it to mean an invalid handle.
int64_t root_id(HKEY key) {
    for (const auto& r : kRootRows) {
        if (r.key == key) return r.id;
    }
    return 0;
}

// The upper half of the handle numbers belongs to the predefined roots. new_handle() stays out of
// it, so the number alone tells whether to look in kRootRows or in handles_.
bool is_root_range(HKEY key) {
    return key >= 0x80000000u;
}

// Splits a key path at backslashes. An empty path names the key itself; one trailing backslash is tolerated,
// as the platform does; empty components elsewhere are refused.
WinError split_key_path(std::string_view path, std::vector<std::string_view>* parts) {
    parts->clear();
    // Only one backslash is removed: "A\B\" gives A and B, and a lone "\" names the key itself.
    // "A\\" still ends in a backslash afterwards, so its last component is empty and is refused
    // below, as are "\A" and "A\\B".
    if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
    if (path.empty()) return ERROR_SUCCESS;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('\\', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (part.empty()) return ERROR_BAD_PATHNAME;
        if (part.size() > kMaxRegistryNameLength) return ERROR_INVALID_PARAMETER;
        // The parts are views into the caller's path, not copies, and are valid only as long as
        // that string is.
        parts->push_back(part);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return ERROR_SUCCESS;
}

// Key names with control characters could not be written to a registry script and read back.
bool printable_name(std::string_view name) {
    // The cast matters where char is signed: a byte such as 0xE9 would otherwise be negative,
    // compare below 0x20 and count as a control character.
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

}  // namespace

Result<std::unique_ptr<EmulatedRegistry>, StorageError> EmulatedRegistry::open(std::shared_ptr<Database> db) {
    std::unique_ptr<EmulatedRegistry> reg(new EmulatedRegistry(std::move(db)));
    // The mutex is reached through reg because db has been handed over. The lock is declared after
    // reg, so on an early return it is released before reg and its reference to the database go
    // away.
    std::lock_guard lock(reg->db_->mutex());
    if (auto r = reg->create_schema(); !r) return unexpected(r.error());
    if (auto r = reg->reload(); !r) return unexpected(r.error());
    return reg;
}

Result<void, StorageError> EmulatedRegistry::create_schema() {
    // IMMEDIATE takes the write lock at once, so two emulators opening the same database set up
    // the tables one after the other.
    if (!db_->exec("BEGIN IMMEDIATE")) return unexpected(StorageError{"registry: " + db_->last_error()});
    bool ok =
        db_->exec(
            "CREATE TABLE IF NOT EXISTS reg_keys(id INTEGER PRIMARY KEY, parent INTEGER, name BLOB NOT NULL,"
            " fold BLOB NOT NULL, UNIQUE(parent, fold))") &&
        db_->exec(
            "CREATE TABLE IF NOT EXISTS reg_values(id INTEGER PRIMARY KEY, key INTEGER NOT NULL,"
            " name BLOB NOT NULL, fold BLOB NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL,"
            " UNIQUE(key, fold))");
    for (const auto& r : kRootRows) {
        if (!ok) break;
        // OR IGNORE makes this repeatable on each start. The conflict comes from the fixed id: the
        // roots have a NULL parent, and SQLite treats NULLs as distinct in a UNIQUE constraint, so
        // (parent, fold) would not stop a second copy.
        auto st =
            db_->statement("INSERT OR IGNORE INTO reg_keys(id, parent, name, fold) VALUES(?, NULL, ?, ?)");
        // CREATE TABLE IF NOT EXISTS accepts an existing table whatever its columns are; a table
        // of another shape shows up only here, when the statement cannot be prepared.
        if (!st) {
            db_->exec("ROLLBACK");
            return unexpected(StorageError{"registry tables do not fit: " + st.error().message});
        }
        const char* name = root_full_name(r.key);
        ok = st->bind(1, r.id).bind_blob(2, name).bind_blob(3, name).run();
    }
    if (!ok || !db_->exec("COMMIT")) {
        // The message is built before ROLLBACK, which runs on the same connection and could
        // replace the error text.
        std::string message = "registry tables: " + db_->last_error();
        db_->exec("ROLLBACK");
        return unexpected(StorageError{message});
    }
    return {};
}

// Rebuilds the whole mirror from the database and frees every Key, so Key and Value pointers
// obtained earlier must not be used afterwards. Open handles are unaffected because they hold key
// ids.
Result<void, StorageError> EmulatedRegistry::reload() {
    keys_.clear();
    // Set first and cleared only at the very end, so each early error return leaves the mirror
    // marked unusable, and resolve() and begin_write() answer ERROR_BADDB until a later reload
    // succeeds.
    broken_ = true;
    auto keys = db_->statement("SELECT id, parent, name, fold FROM reg_keys ORDER BY id");
    if (!keys) return unexpected(StorageError{"registry tables do not fit: " + keys.error().message});
    // Parents are linked in a second pass, so a key may be read before its parent. Rows with a
    // NULL parent, such as the roots, get no link.
    std::vector<std::pair<int64_t, int64_t>> links;  // child id, parent id
    while (keys->step()) {
        auto key = std::make_unique<Key>();
        key->id = keys->column_int(0);
        key->parent = nullptr;
        key->name = keys->column_blob(2);
        // Folded afresh from the name instead of using the stored column, so that lookups compare
        // two results of the same fold_name().
        key->fold = fold_name(key->name);
        if (!keys->column_is_null(1)) links.emplace_back(key->id, keys->column_int(1));
        keys_.emplace(key->id, std::move(key));
    }
    if (keys->failed()) return unexpected(StorageError{"registry keys unreadable: " + db_->last_error()});
    for (const auto& r : kRootRows) {
        if (!keys_.count(r.id)) return unexpected(StorageError{"registry database has no root key"});
    }
    for (auto [child, parent] : links) {  // in id order, so children keep their creation order
        auto it = keys_.find(parent);
        if (it == keys_.end() || child == parent) {
            return unexpected(StorageError{"registry database is inconsistent: a key has no parent"});
        }
        keys_[child]->parent = it->second.get();
        it->second->children.push_back(keys_[child].get());
    }
    // Ordering by id gives enum_value() the same sequence after each reload.
    auto values = db_->statement("SELECT id, key, name, type, data FROM reg_values ORDER BY id");
    if (!values) return unexpected(StorageError{"registry tables do not fit: " + values.error().message});
    while (values->step()) {
        auto it = keys_.find(values->column_int(1));
        if (it == keys_.end()) {
            return unexpected(StorageError{"registry database is inconsistent: a value has no key"});
        }
        Value v;
        v.id = values->column_int(0);
        v.name = values->column_blob(2);
        v.fold = fold_name(v.name);
        v.type = static_cast<uint32_t>(values->column_int(3));
        v.data = values->column_bytes(4);
        it->second->values.push_back(std::move(v));
    }
    if (values->failed()) return unexpected(StorageError{"registry values unreadable: " + db_->last_error()});
    seen_version_ = db_->data_version();
    broken_ = false;
    return {};
}

// Brings the mirror up to date with commits from other connections; a broken mirror is reloaded
// even if the version has not changed. Inside a batch nothing is done, as begin_write() already
// compared versions when the batch opened its transaction.
WinError EmulatedRegistry::refresh() {
    std::lock_guard lock(db_->mutex());
    if (in_batch_) return ERROR_SUCCESS;
    if (!broken_ && db_->data_version() == seen_version_) return ERROR_SUCCESS;
    return reload() ? ERROR_SUCCESS : ERROR_BADDB;
}

// Turns a handle into its Key. Pass 0 as needed_access to skip the rights check; roots carry no
// access mask and are not checked at all. The pointer lasts only until the next reload or the
// deletion of the key.
WinError EmulatedRegistry::resolve(HKEY key, uint32_t needed_access, Key** out) {
    if (broken_) return ERROR_BADDB;
    int64_t id = 0;
    if (is_root_range(key)) {
        id = root_id(key);
        if (id == 0) return ERROR_INVALID_HANDLE;
    } else {
        auto it = handles_.find(key);
        if (it == handles_.end()) return ERROR_INVALID_HANDLE;
        // Refuses if a needed right is missing from the handle: needing 0x2 with access 0x1 gives
        // 0x2 & ~0x1 = 0x2, so access is denied; with access 0x3 the result is 0.
        if ((needed_access & ~it->second.access) != 0) return ERROR_ACCESS_DENIED;
        id = it->second.key_id;
    }
    auto k = keys_.find(id);
    // The handle is still open, but its key has left the mirror, through delete_key() or a reload
    // after another emulator deleted it.
    if (k == keys_.end()) return ERROR_KEY_DELETED;
    *out = k->second.get();
    return ERROR_SUCCESS;
}

// Expects a name already passed through fold_name(); an unfolded one would miss keys that differ
// only by folding.
EmulatedRegistry::Key* EmulatedRegistry::find_child(Key* key, std::string_view fold) {
    for (Key* child : key->children) {
        if (child->fold == fold) return child;
    }
    return nullptr;
}

// The result points into the key's values vector, so adding or erasing a value of that key can
// invalidate it.
EmulatedRegistry::Value* EmulatedRegistry::find_value(Key* key, std::string_view fold) {
    for (Value& v : key->values) {
        if (v.fold == fold) return &v;
    }
    return nullptr;
}

WinError EmulatedRegistry::new_handle(Key* key, uint32_t access, HKEY* result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    if (handles_.size() >= kMaxOpenKeys) return ERROR_TOO_MANY_OPEN_FILES;
    // Skips 0, numbers still in use and the root range. After 0x7FFFFFFF has been given out the
    // counter stands at 0x80000000, so the next call starts again at 1 and moves up to the first
    // free number.
    while (handles_.count(next_handle_) || next_handle_ == 0 || is_root_range(next_handle_)) {
        next_handle_ = is_root_range(next_handle_) ? 1 : next_handle_ + 1;
    }
    handles_.emplace(next_handle_, Handle{key->id, access});
    *result = next_handle_++;
    return ERROR_SUCCESS;
}

// Opens the transaction for one write, or joins the running batch. The caller must hold the
// database mutex and, on success, resolve its keys again, because a reload here frees the old
// ones.
WinError EmulatedRegistry::begin_write() {
    if (broken_) return ERROR_BADDB;
    if (in_batch_) return batch_failed_ ? ERROR_REGISTRY_IO_FAILED : ERROR_SUCCESS;
    if (!db_->exec("BEGIN IMMEDIATE")) return ERROR_REGISTRY_IO_FAILED;
    // Compared only after the write lock is held: from here on no other connection can commit, so
    // the mirror stays in step with the database until this transaction ends.
    if (db_->data_version() != seen_version_ && !reload()) {
        db_->exec("ROLLBACK");
        return ERROR_BADDB;
    }
    return ERROR_SUCCESS;
}

// Undoes the transaction and returns the error for the caller to pass on. The reload frees all
// keys, so callers return at once without touching their Key or Value pointers.
WinError EmulatedRegistry::fail_write() {
    db_->exec("ROLLBACK");
    // The rollback also discards the batch's earlier writes, although they answered success. The
    // flag makes begin_write() refuse the later ones, which would otherwise run with no
    // transaction around them.
    if (in_batch_) batch_failed_ = true;
    // The mirror may hold changes of the rolled-back transaction; the database is the truth.
    reload();
    return ERROR_REGISTRY_IO_FAILED;
}

void EmulatedRegistry::abandon_write() {
    // Nothing was written yet; inside a batch the transaction stays open for the batch's other writes.
    if (!in_batch_) db_->exec("ROLLBACK");
}

// Within a batch, success means only that the change is part of the open transaction; the commit,
// and its possible failure, come in end_batch().
WinError EmulatedRegistry::finish_write() {
    if (in_batch_) return ERROR_SUCCESS;
    if (!db_->exec("COMMIT")) return fail_write();
    return ERROR_SUCCESS;
}

void EmulatedRegistry::begin_batch() {
    std::lock_guard lock(db_->mutex());
    // Batches are not counted: a nested call joins the running one, and the first end_batch() ends
    // it.
    if (in_batch_) return;
    // Called while in_batch_ is still false, since begin_write() would otherwise open no
    // transaction.
    if (begin_write() != ERROR_SUCCESS) {
        // Every write of the batch will answer the failure; end_batch reports it again.
        in_batch_ = true;
        batch_failed_ = true;
        return;
    }
    in_batch_ = true;
    batch_failed_ = false;
}

WinError EmulatedRegistry::end_batch() {
    std::lock_guard lock(db_->mutex());
    if (!in_batch_) return ERROR_SUCCESS;
    bool failed = batch_failed_;
    // Cleared before finish_write(), which would otherwise take the batch as still running and
    // skip the COMMIT.
    in_batch_ = false;
    batch_failed_ = false;
    // There is nothing left to commit: either the transaction never began or fail_write() has
    // already rolled it back.
    if (failed) return ERROR_REGISTRY_IO_FAILED;
    return finish_write();
}

WinError EmulatedRegistry::open_key(HKEY parent, std::string_view sub_key, uint32_t access, HKEY* result) {
    std::lock_guard lock(db_->mutex());
    std::vector<std::string_view> parts;
    // An empty sub_key gives no parts, so the walk below stays at parent and the caller gets a
    // second handle to the same key.
    if (WinError rc = split_key_path(sub_key, &parts); rc != ERROR_SUCCESS) return rc;
    Key* key = nullptr;
    if (WinError rc = resolve(parent, 0, &key); rc != ERROR_SUCCESS) return rc;
    for (std::string_view part : parts) {
        key = find_child(key, fold_name(part));
        if (!key) return ERROR_FILE_NOT_FOUND;
    }
    return new_handle(key, access, result);
}

WinError EmulatedRegistry::create_key(HKEY parent, std::string_view sub_key, uint32_t access, HKEY* result,
                                      uint32_t* disposition) {
    std::lock_guard lock(db_->mutex());
    std::vector<std::string_view> parts;
    if (WinError rc = split_key_path(sub_key, &parts); rc != ERROR_SUCCESS) return rc;
    for (std::string_view part : parts) {
        if (!printable_name(part)) return ERROR_INVALID_PARAMETER;
    }
    // This and the handle limit are checked before anything is written, so that a key is not
    // created and then left without a handle to return.
    if (!result) return ERROR_INVALID_PARAMETER;
    if (handles_.size() >= kMaxOpenKeys) return ERROR_TOO_MANY_OPEN_FILES;
    Key* key = nullptr;
    if (WinError rc = resolve(parent, 0, &key); rc != ERROR_SUCCESS) return rc;
    size_t depth = 0;
    // Follows the path as far as it exists. For "A\B\C" with only A present, depth stops at 1, and
    // B and C remain to be created.
    while (depth < parts.size()) {
        Key* child = find_child(key, fold_name(parts[depth]));
        if (!child) break;
        key = child;
        ++depth;
    }
    // An existing path is simply opened: no transaction is started and the right to create subkeys
    // is not required.
    if (depth == parts.size()) {
        if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
        return new_handle(key, access, result);
    }
    // Creating below an opened key needs the right to create subkeys.
    if (!is_root_range(parent) && (handles_[parent].access & KEY_CREATE_SUB_KEY) == 0)
        return ERROR_ACCESS_DENIED;
    if (WinError rc = begin_write(); rc != ERROR_SUCCESS) return rc;
    // The mirror may have been reloaded: walk again.
    if (WinError rc = resolve(parent, 0, &key); rc != ERROR_SUCCESS) {
        abandon_write();
        return rc;
    }
    depth = 0;
    while (depth < parts.size()) {
        Key* child = find_child(key, fold_name(parts[depth]));
        if (!child) break;
        key = child;
        ++depth;
    }
    // Another emulator may have created the path meanwhile.
    bool created = depth < parts.size();
    // Creates the missing components from the top down, since each row needs the id of the one
    // above it. If the second walk found the whole path, the loop does nothing and an empty
    // transaction is committed.
    for (; depth < parts.size(); ++depth) {
        std::string name(parts[depth]);
        std::string fold = fold_name(name);
        auto st = db_->statement("INSERT INTO reg_keys(parent, name, fold) VALUES(?, ?, ?)");
        if (!st || !st->bind(1, key->id).bind_blob(2, name).bind_blob(3, fold).run()) return fail_write();
        // The new id is needed at once, as the parent of the next component and as the key in
        // keys_.
        auto id = db_->statement("SELECT last_insert_rowid()");
        if (!id || !id->step()) return fail_write();
        auto child = std::make_unique<Key>();
        child->id = id->column_int(0);
        child->parent = key;
        child->name = std::move(name);
        child->fold = std::move(fold);
        // The parent keeps a plain pointer while keys_ becomes the owner. The Key itself stays at
        // its heap address when the unique_ptr is moved, so the pointer remains valid.
        key->children.push_back(child.get());
        key = child.get();
        keys_.emplace(child->id, std::move(child));
    }
    if (WinError rc = finish_write(); rc != ERROR_SUCCESS) return rc;
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return new_handle(key, access, result);
}

WinError EmulatedRegistry::close_key(HKEY key) {
    std::lock_guard lock(db_->mutex());
    // Closing a known root succeeds without any effect, and the root stays usable.
    if (is_root_range(key)) return root_id(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
    return handles_.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// With data null it reports only the size. If the buffer is too small, type and the needed size
// are still filled in, but nothing is copied.
WinError EmulatedRegistry::query_value(HKEY key, std::string_view name, uint32_t* type, void* data,
                                       uint32_t* data_size) {
    std::lock_guard lock(db_->mutex());
    Key* k = nullptr;
    if (WinError rc = resolve(key, KEY_QUERY_VALUE, &k); rc != ERROR_SUCCESS) return rc;
    const Value* v = find_value(k, fold_name(name));
    if (!v) return ERROR_FILE_NOT_FOUND;
    if (type) *type = v->type;
    auto need = static_cast<uint32_t>(v->data.size());
    if (!data) {
        if (data_size) *data_size = need;
        return ERROR_SUCCESS;
    }
    if (!data_size) return ERROR_INVALID_PARAMETER;
    if (*data_size < need) {
        *data_size = need;
        return ERROR_MORE_DATA;
    }
    if (need) std::memcpy(data, v->data.data(), need);
    bool is_text = v->type == REG_SZ || v->type == REG_EXPAND_SZ;
    // Adds a missing terminator to text if there is room, without counting it: 3 stored bytes
    // "abc" in a 4-byte buffer get a zero at index 3, yet the reported size is 3. With a 3-byte
    // buffer the text stays unterminated. Testing need == 0 first keeps back() from running on an
    // empty vector.
    if (is_text && (need == 0 || v->data.back() != 0) && *data_size > need) {
        static_cast<uint8_t*>(data)[need] = 0;
    }
    *data_size = need;
    return ERROR_SUCCESS;
}

WinError EmulatedRegistry::set_value(HKEY key, std::string_view name, uint32_t type, const void* data,
                                     uint32_t data_size) {
    std::lock_guard lock(db_->mutex());
    if (name.size() > kMaxRegistryNameLength || data_size > kMaxRegistryValueBytes)
        return ERROR_INVALID_PARAMETER;
    if (data_size > 0 && !data) return ERROR_INVALID_PARAMETER;
    Key* k = nullptr;
    if (WinError rc = resolve(key, KEY_SET_VALUE, &k); rc != ERROR_SUCCESS) return rc;
    if (WinError rc = begin_write(); rc != ERROR_SUCCESS) return rc;
    // The first resolve rejected bad handles without taking the write lock; this one replaces a
    // pointer that a reload in begin_write() may have freed.
    if (WinError rc = resolve(key, KEY_SET_VALUE, &k); rc != ERROR_SUCCESS) {
        abandon_write();
        return rc;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Copied before any SQL runs, so the same bytes go to the database and then move into the
    // mirror. Null data with size 0 gives an empty value.
    std::vector<uint8_t> value_data(bytes, bytes + data_size);
    std::string fold = fold_name(name);
    Value* v = find_value(k, fold);
    if (v) {
        // Updating in place keeps the row id, and with it the value's position in enum_value().
        auto st = db_->statement("UPDATE reg_values SET type = ?, data = ? WHERE id = ?");
        if (!st || !st->bind(1, type).bind_blob(2, value_data).bind(3, v->id).run()) return fail_write();
        if (WinError rc = finish_write(); rc != ERROR_SUCCESS) return rc;
        v = find_value(k, fold);  // still there: finish_write only reloads on failure
        v->type = type;
        v->data = std::move(value_data);
        return ERROR_SUCCESS;
    }
    auto st = db_->statement("INSERT INTO reg_values(key, name, fold, type, data) VALUES(?, ?, ?, ?, ?)");
    if (!st || !st->bind(1, k->id)
                    .bind_blob(2, name)
                    .bind_blob(3, fold)
                    .bind(4, type)
                    .bind_blob(5, value_data)
                    .run()) {
        return fail_write();
    }
    auto id = db_->statement("SELECT last_insert_rowid()");
    if (!id || !id->step()) return fail_write();
    int64_t value_id = id->column_int(0);
    // The mirror is changed only after this succeeds; on failure it has been reloaded and k is no
    // longer valid.
    if (WinError rc = finish_write(); rc != ERROR_SUCCESS) return rc;
    k->values.push_back(Value{value_id, std::string(name), std::move(fold), type, std::move(value_data)});
    return ERROR_SUCCESS;
}

WinError EmulatedRegistry::delete_value(HKEY key, std::string_view name) {
    std::lock_guard lock(db_->mutex());
    Key* k = nullptr;
    if (WinError rc = resolve(key, KEY_SET_VALUE, &k); rc != ERROR_SUCCESS) return rc;
    std::string fold = fold_name(name);
    // A missing value is answered here without opening a transaction.
    if (!find_value(k, fold)) return ERROR_FILE_NOT_FOUND;
    if (WinError rc = begin_write(); rc != ERROR_SUCCESS) return rc;
    Value* v = nullptr;
    if (resolve(key, KEY_SET_VALUE, &k) != ERROR_SUCCESS || !(v = find_value(k, fold))) {
        abandon_write();
        return ERROR_FILE_NOT_FOUND;
    }
    auto st = db_->statement("DELETE FROM reg_values WHERE id = ?");
    if (!st || !st->bind(1, v->id).run()) return fail_write();
    // The id is copied out because v points into the vector that erase_if rearranges.
    int64_t id = v->id;
    if (WinError rc = finish_write(); rc != ERROR_SUCCESS) return rc;
    std::erase_if(k->values, [id](const Value& x) { return x.id == id; });
    return ERROR_SUCCESS;
}

WinError EmulatedRegistry::delete_key(HKEY parent, std::string_view sub_key) {
    std::lock_guard lock(db_->mutex());
    std::vector<std::string_view> parts;
    if (WinError rc = split_key_path(sub_key, &parts); rc != ERROR_SUCCESS) return rc;
    if (parts.empty()) return ERROR_INVALID_PARAMETER;  // a key is deleted through its parent
    Key* key = nullptr;
    if (WinError rc = resolve(parent, 0, &key); rc != ERROR_SUCCESS) return rc;
    for (std::string_view part : parts) {
        if (!(key = find_child(key, fold_name(part)))) return ERROR_FILE_NOT_FOUND;
    }
    // The path was checked first so that a missing key costs no write lock. It is walked again
    // below, since the reload may have replaced the keys or another emulator may have removed
    // them.
    if (WinError rc = begin_write(); rc != ERROR_SUCCESS) return rc;
    if (resolve(parent, 0, &key) != ERROR_SUCCESS) {
        abandon_write();
        return ERROR_FILE_NOT_FOUND;
    }
    for (std::string_view part : parts) {
        if (!(key = find_child(key, fold_name(part)))) {
            abandon_write();
            return ERROR_FILE_NOT_FOUND;
        }
    }
    std::vector<Key*> subtree{key};
    // Collects the key and all its descendants level by level while the list grows. An index is
    // used because insert may reallocate the vector and invalidate iterators.
    for (size_t i = 0; i < subtree.size(); ++i) {
        subtree.insert(subtree.end(), subtree[i]->children.begin(), subtree[i]->children.end());
    }
    // The tables declare no cascading deletes, so the values and the row of each key are removed
    // one by one, all in the same transaction.
    for (Key* k : subtree) {
        auto values = db_->statement("DELETE FROM reg_values WHERE key = ?");
        if (!values || !values->bind(1, k->id).run()) return fail_write();
        auto keys = db_->statement("DELETE FROM reg_keys WHERE id = ?");
        if (!keys || !keys->bind(1, k->id).run()) return fail_write();
    }
    if (WinError rc = finish_write(); rc != ERROR_SUCCESS) return rc;
    // Unlinked first, because key->parent is read from the Key that the next line frees. The path
    // has at least one component, so key lies below another key and has a parent.
    std::erase(key->parent->children, key);
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) keys_.erase((*it)->id);
    return ERROR_SUCCESS;
}

WinError EmulatedRegistry::enum_key(HKEY key, uint32_t index, std::string* name) {
    std::lock_guard lock(db_->mutex());
    Key* k = nullptr;
    if (WinError rc = resolve(key, KEY_ENUMERATE_SUB_KEYS, &k); rc != ERROR_SUCCESS) return rc;
    // Indexes follow the current list: once the subkey at 0 is deleted, the one at 1 moves to 0,
    // so a caller that deletes while counting upwards skips entries.
    if (index >= k->children.size()) return ERROR_NO_MORE_ITEMS;
    if (name) *name = k->children[index]->name;
    return ERROR_SUCCESS;
}

WinError EmulatedRegistry::enum_value(HKEY key, uint32_t index, std::string* name, uint32_t* type,
                                      std::vector<uint8_t>* data) {
    std::lock_guard lock(db_->mutex());
    Key* k = nullptr;
    if (WinError rc = resolve(key, KEY_QUERY_VALUE, &k); rc != ERROR_SUCCESS) return rc;
    if (index >= k->values.size()) return ERROR_NO_MORE_ITEMS;
    // A reference into the mirror, used only while the mutex is held; the caller receives copies.
    const Value& v = k->values[index];
    if (name) *name = v.name;
    if (type) *type = v.type;
    if (data) *data = v.data;
    return ERROR_SUCCESS;
}

}  // namespace orvix
