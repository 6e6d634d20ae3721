/*
 * Wraps one SQLite connection: open sets it up, statement hands out prepared statements, and
 * Statement binds, steps and reads them. The Database owns the prepared statements in cache_ and a
 * Statement only borrows one, so a Statement must not outlive its Database. A write binds its
 * values and calls run; a query calls step and reads columns after each true answer.
 */
#include "platform/storage/sqlite_db.h"

#include <sqlite3.h>

namespace orvix {

namespace {
// A zero-length blob needs a non-null pointer, or SQLite stores NULL instead.
const char kEmptyBlob[1] = {0};
}  // namespace

Result<std::shared_ptr<Database>, StorageError> Database::open(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string message =
            "cannot open " + file.string() + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        // SQLite can hand back a handle even when opening fails, so it is closed here, after the
        // message has been copied out of it.
        sqlite3_close(raw);
        return unexpected(StorageError{message});
    }
    // From here on db owns raw, so the error return below closes the connection too.
    std::shared_ptr<Database> db(new Database(raw));
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // The first statement that touches the file tells whether it is a database at all.
    if (!db->exec("PRAGMA journal_mode=WAL") || !db->exec("PRAGMA synchronous=FULL") ||
        !db->exec("SELECT count(*) FROM sqlite_master")) {
        return unexpected(StorageError{file.string() + " is not a usable database: " + db->last_error()});
    }
    return db;
}

Database::~Database() {
    // Statements go first, because sqlite3_close refuses to close a connection that still has any.
    for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

bool Database::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string Database::last_error() const {
    return sqlite3_errmsg(db_);
}

// The connection's own commits do not change this number. -1 means it could not be read.
int64_t Database::data_version() {
    auto st = statement("PRAGMA data_version");
    if (!st || !st->step()) return -1;
    return st->column_int(0);
}

Result<Database::Statement, StorageError> Database::statement(const char* sql) {
    // Looked up by the address of sql, not by its text, which suits string literals. Two live
    // Statements for one sql would share a sqlite3_stmt and disturb each other.
    auto it = cache_.find(sql);
    if (it != cache_.end()) {
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return Statement(it->second);
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        return unexpected(StorageError{std::string("cannot prepare statement: ") + sqlite3_errmsg(db_)});
    }
    cache_.emplace(sql, stmt);
    return Statement(stmt);
}

Database::Statement& Database::Statement::bind(int index, int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

Database::Statement& Database::Statement::bind_blob(int index, std::string_view bytes) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the caller's buffer may go away
    // before step. Parameter indexes start at 1, column indexes at 0.
    sqlite3_bind_blob(stmt_, index, bytes.empty() ? kEmptyBlob : bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

Database::Statement& Database::Statement::bind_blob(int index, const std::vector<uint8_t>& bytes) {
    return bind_blob(index, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Database::Statement& Database::Statement::bind_null(int index) {
    sqlite3_bind_null(stmt_, index);
    return *this;
}

bool Database::Statement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) {
        done_ = true;
    } else {
        failed_ = true;
    }
    return false;
}

Database::Statement::~Statement() {
    if (stmt_) sqlite3_reset(stmt_);
}

bool Database::Statement::run() {
    while (step()) {
    }
    // failed_ is not cleared by the reset, so this object keeps answering false after a failure; a
    // new one from statement starts clean.
    bool ok = !failed_;
    sqlite3_reset(stmt_);
    return ok;
}

int64_t Database::Statement::column_int(int index) const {
    return sqlite3_column_int64(stmt_, index);
}

bool Database::Statement::column_is_null(int index) const {
    return sqlite3_column_type(stmt_, index) == SQLITE_NULL;
}

std::string Database::Statement::column_blob(int index) const {
    const void* p = sqlite3_column_blob(stmt_, index);
    int n = sqlite3_column_bytes(stmt_, index);
    // SQLite gives a null pointer for a zero-length blob as well as for NULL, so both come back
    // empty; column_is_null tells them apart.
    return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

std::vector<uint8_t> Database::Statement::column_bytes(int index) const {
    const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, index));
    int n = sqlite3_column_bytes(stmt_, index);
    return p ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>();
}

}  // namespace orvix
