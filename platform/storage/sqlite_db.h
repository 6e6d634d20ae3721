// Database: one SQLite connection of the machine folder, shared by the registry and the file attributes.
//
// The connection is opened in WAL mode with full synchronisation, so every committed transaction survives the
// emulator being killed, and with a busy timeout, so several emulators on one machine folder wait for each
// other instead of failing or corrupting the file. Statements are prepared once and cached. A file that is
// not a database, or a schema that does not fit, is reported as a StorageError, never a crash.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace orvix {

struct StorageError {
    std::string message;
};

class Database {
  public:
    // How long a writer waits for another emulator's transaction before giving up.
    static constexpr int kBusyTimeoutMs = 10000;

    static Result<std::shared_ptr<Database>, StorageError> open(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs SQL without results; false on failure (see last_error).
    bool exec(const char* sql);
    std::string last_error() const;
    // Changes whenever another connection committed since the last call's answer.
    int64_t data_version();

    class Statement {
      public:
        explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
        Statement(Statement&& other) noexcept
            : stmt_(other.stmt_), done_(other.done_), failed_(other.failed_) {
            other.stmt_ = nullptr;
        }
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        Statement& operator=(Statement&&) = delete;
        // Resets, so a half-read query never holds a read snapshot open.
        ~Statement();
        Statement& bind(int index, int64_t value);
        Statement& bind_blob(int index, std::string_view bytes);
        Statement& bind_blob(int index, const std::vector<uint8_t>& bytes);
        Statement& bind_null(int index);
        // Steps once: true while a row is available; done() / failed() tell the rest.
        bool step();
        bool done() const { return done_; }
        bool failed() const { return failed_; }
        int64_t column_int(int index) const;
        bool column_is_null(int index) const;
        std::string column_blob(int index) const;
        std::vector<uint8_t> column_bytes(int index) const;
        // Runs to completion; true when no step failed.
        bool run();

      private:
        sqlite3_stmt* stmt_;
        bool done_ = false;
        bool failed_ = false;
    };

    // A cached statement, reset and with its bindings cleared. A statement that cannot be prepared (a schema
    // that does not fit) is an error.
    Result<Statement, StorageError> statement(const char* sql);

    std::recursive_mutex& mutex() { return mutex_; }

  private:
    explicit Database(sqlite3* db) : db_(db) {}
    sqlite3* db_;
    std::unordered_map<const char*, sqlite3_stmt*> cache_;
    std::recursive_mutex mutex_;
};

}  // namespace orvix
