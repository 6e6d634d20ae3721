/*
 * Serves drive-letter paths, matched without regard to case, from host folders through POSIX
 * calls. A path call first runs parse_path, which turns text into a drive and components, then
 * locate, which walks the host folders one descriptor at a time without following links below the
 * drive root; the operation then acts relative to the folder descriptor found. Open files live in
 * files_ and remember their drive's generation, so changing a disc makes older handles stale.
 * Attributes the host cannot hold are kept in attributes_ by folded path and mirrored in the
 * database when there is one. Creating or deleting an entry therefore also clears its stored
 * attributes.
 */
#include "platform/storage/emulated_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include "platform/storage/registry.h"

namespace orvix {

namespace {

// Sole owner of a host descriptor: it can be moved but not copied, and -1 means it holds none.
class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    // The source must give up its number, or both destructors would close it, the second perhaps
    // after the host had reused it for another file.
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        // Without this test a self-move would close the descriptor and lose it.
        if (this != &other) {
            reset();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }
    int get() const { return fd_; }
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset() {
        // Negative values are skipped, so the result of a failed open can be wrapped directly and
        // then tested with get() < 0.
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
};

// The wildcards '*' and '?' are left out because parse_path accepts them in a search pattern;
// spellable refuses them itself.
constexpr std::string_view kForbiddenChars = "<>:\"|";

// Whether a host entry has a name the platform could spell; others are invisible.
bool spellable(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    // parse_path strips trailing blanks and dots, so a host file "a." could not be reached by its
    // name: asking for it looks for "a".
    if (name.back() == ' ' || name.back() == '.') return false;
    for (char c : name) {
        // The cast matters where char is signed: a byte such as 0xC3 would be negative there and
        // pass for a control character.
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == '*' || c == '?' ||
            kForbiddenChars.find(c) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// Lists a directory's spellable entry names. The descriptor is duplicated because reading a directory moves
// the offset the duplicate shares, hence the rewind.
std::vector<std::string> list_names(int dirfd) {
    std::vector<std::string> names;
    // fdopendir takes over the duplicate and closedir closes it, which leaves the caller's own
    // descriptor open. Any failure yields an empty list, so an unreadable folder looks like an
    // empty one.
    int dup_fd = ::dup(dirfd);
    if (dup_fd < 0) return names;
    DIR* dir = ::fdopendir(dup_fd);
    if (!dir) {
        ::close(dup_fd);
        return names;
    }
    ::rewinddir(dir);
    while (dirent* entry = ::readdir(dir)) {
        if (spellable(entry->d_name)) names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

// The host name of wanted in a directory: the exact spelling when present, else the first in byte order of
// the names that differ only in case.
std::optional<std::string> match_name(int dirfd, std::string_view wanted) {
    // The whole folder is read because the host lists names in no fixed order. With "Readme.txt"
    // and "README.txt" present, "readme.txt" finds "README.txt", since 'E' sorts before 'e'.
    std::string fold = fold_name(wanted);
    std::optional<std::string> best;
    for (auto& name : list_names(dirfd)) {
        if (name == wanted) return name;
        if (fold_name(name) == fold && (!best || name < *best)) best = name;
    }
    return best;
}

// The fallback is the caller's, so that an unlisted error still fits the operation. ELOOP, which
// opening a link with O_NOFOLLOW reports, becomes the same access error that locate gives for
// links.
WinError errno_to_error(int err, WinError fallback) {
    switch (err) {
        case ENOENT:
            return ERROR_FILE_NOT_FOUND;
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case ELOOP:
        case EROFS:
            return ERROR_ACCESS_DENIED;
        case EEXIST:
            return ERROR_ALREADY_EXISTS;
        case ENOTEMPTY:
            return ERROR_DIR_NOT_EMPTY;
        case EMFILE:
        case ENFILE:
            return ERROR_TOO_MANY_OPEN_FILES;
        case ENAMETOOLONG:
            return ERROR_FILENAME_EXCED_RANGE;
        default:
            return fallback;
    }
}

// Only these bits are stored. The directory and normal bits are worked out when attributes are
// asked for.
constexpr uint32_t kSettableAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

}  // namespace

// What locate found. A missing last component is still a valid result, with exists false, because
// creating calls need its folder and name.
struct EmulatedFileSystem::Location {
    UniqueFd dir;      // the folder that holds the last component (the root itself for a drive root)
    std::string name;  // host name of the last component; empty for a drive root
    // Grows along with the walk and is handed out by host_path; the other operations use dir and
    // name, which do not depend on resolving the whole path again.
    std::filesystem::path host;
    bool exists = false;
    bool is_dir = false;
    uint64_t size = 0;
    bool on_disc = false;
};

// The root already ends in a backslash, so separators go only between parts: drive C without parts
// gives "C:\", and with "A" and "b" it gives "C:\A\b".
std::string EmulatedFileSystem::ParsedPath::text() const {
    std::string out{drive, ':', '\\'};
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += '\\';
        out += parts[i];
    }
    return out;
}

// Works on text alone and never looks at the disk. With the current directory "C:\GAMES",
// "sub/f.txt" becomes drive C with the parts GAMES, sub and f.txt.
Result<EmulatedFileSystem::ParsedPath, WinError> EmulatedFileSystem::parse_path(std::string_view path,
                                                                                std::string_view cwd,
                                                                                bool wildcards_in_last) {
    std::string p(path);
    std::replace(p.begin(), p.end(), '/', '\\');
    if (p.empty()) return unexpected(ERROR_PATH_NOT_FOUND);
    if (p.size() >= 2 && p[0] == '\\' && p[1] == '\\') return unexpected(ERROR_BAD_PATHNAME);  // no network

    // Answers the capital letter, or 0 for anything outside A to Z.
    auto drive_of = [](char c) -> char {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return (c >= 'A' && c <= 'Z') ? c : 0;
    };
    ParsedPath base;
    std::string_view rest = p;
    // Evaluated only by the path forms that need it, so a full path succeeds even when the current
    // directory is malformed.
    auto current = [&]() -> Result<ParsedPath, WinError> {
        // The current directory is itself a full path; an unusable one means the root of C:.
        if (cwd.size() >= 2 && cwd[1] == ':' && drive_of(cwd[0])) {
            std::string root{drive_of(cwd[0]), ':', '\\'};
            std::string below(cwd.substr(2));
            if (below.empty() || below.find_first_not_of("\\/") == std::string::npos) {
                return ParsedPath{root[0], {}};
            }
            // The recursion ends after one level, because root + below is a full path and never
            // asks for the current directory. The doubled backslash this can produce is dropped as
            // an empty component.
            return parse_path(root + below, "", false);
        }
        return ParsedPath{'C', {}};
    };
    if (p.size() >= 2 && p[1] == ':') {
        char drive = drive_of(p[0]);
        if (!drive) return unexpected(ERROR_INVALID_NAME);
        rest = std::string_view(p).substr(2);
        if (!rest.empty() && rest[0] == '\\') {
            base = ParsedPath{drive, {}};
        } else {
            auto cur = current();
            if (!cur) return unexpected(cur.error());
            // Only one current directory is known, not one per drive. From "C:\GAMES", "C:x" means
            // "C:\GAMES\x", but "D:x" means "D:\x".
            base = cur->drive == drive ? *cur : ParsedPath{drive, {}};
        }
    } else if (p[0] == '\\') {
        auto cur = current();
        if (!cur) return unexpected(cur.error());
        // A path starting with a backslash borrows only the drive from the current directory.
        base = ParsedPath{cur->drive, {}};
    } else {
        auto cur = current();
        if (!cur) return unexpected(cur.error());
        base = *cur;
    }

    std::vector<std::string_view> comps;
    size_t start = 0;
    // The bound includes the end, so a trailing backslash gives one last empty component, which is
    // dropped, and substr never starts past the end.
    while (start <= rest.size()) {
        size_t slash = rest.find('\\', start);
        std::string_view comp =
            rest.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!comp.empty() && comp != ".") comps.push_back(comp);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    for (size_t i = 0; i < comps.size(); ++i) {
        std::string comp(comps[i]);
        bool last = i + 1 == comps.size();
        // Parent steps are refused, not resolved, so parts never holds one and locate only ever
        // walks downward.
        if (comp == "..") return unexpected(ERROR_ACCESS_DENIED);
        for (char c : comp) {
            if (static_cast<unsigned char>(c) < 0x20 || kForbiddenChars.find(c) != std::string_view::npos) {
                return unexpected(ERROR_INVALID_NAME);
            }
            if ((c == '*' || c == '?') && !(wildcards_in_last && last)) return unexpected(ERROR_INVALID_NAME);
        }
        // A search pattern keeps its trailing dots and blanks, which may matter to the matching.
        if (!(wildcards_in_last && last)) {
            // The platform drops trailing blanks and dots of a name.
            while (!comp.empty() && (comp.back() == ' ' || comp.back() == '.')) comp.pop_back();
            // Catches names made only of dots and blanks, such as "...", which the trimming leaves
            // empty.
            if (comp.empty()) return unexpected(ERROR_INVALID_NAME);
        }
        if (comp.size() > 255) return unexpected(ERROR_FILENAME_EXCED_RANGE);
        base.parts.push_back(std::move(comp));
    }
    // Measured on the complete path, current directory included; the longest accepted text is
    // kMaxPath - 1 characters.
    if (base.text().size() >= kMaxPath) return unexpected(ERROR_FILENAME_EXCED_RANGE);
    return base;
}

// The database may be null, in which case attributes last only as long as this object. Any failure
// returns an error instead of a partly loaded file system.
Result<std::unique_ptr<EmulatedFileSystem>, StorageError> EmulatedFileSystem::open(
    std::filesystem::path host_c, std::shared_ptr<Database> db) {
    std::error_code ec;
    if (!std::filesystem::is_directory(host_c, ec)) {
        return unexpected(StorageError{"drive C: folder " + host_c.string() + " is not a folder"});
    }
    std::unique_ptr<EmulatedFileSystem> fs(new EmulatedFileSystem());
    // The letter's distance from 'A' is the index, so C is slot 2. Its generation stays 0 because
    // set_cdrom refuses C, so handles on it never go stale.
    fs->drives_['C' - 'A'] = Drive{DRIVE_FIXED, host_c, 0};
    fs->db_ = std::move(db);
    if (fs->db_) {
        // Held until the table has been read, since the connection is shared with other users of
        // the database.
        std::lock_guard lock(fs->db_->mutex());
        if (!fs->db_->exec("CREATE TABLE IF NOT EXISTS file_attributes(path BLOB PRIMARY KEY,"
                           " attributes INTEGER NOT NULL)")) {
            return unexpected(StorageError{"file attribute table: " + fs->db_->last_error()});
        }
        auto st = fs->db_->statement("SELECT path, attributes FROM file_attributes");
        if (!st) return unexpected(st.error());
        while (st->step()) fs->attributes_[st->column_blob(0)] = static_cast<uint32_t>(st->column_int(1));
        // The loop ends on an error as well as after the last row, so the two are told apart here.
        if (st->failed())
            return unexpected(StorageError{"file attributes unreadable: " + fs->db_->last_error()});
    }
    return fs;
}

EmulatedFileSystem::~EmulatedFileSystem() {
    // OpenFile holds a plain descriptor, so files the program left open must be closed explicitly.
    for (auto& [handle, file] : files_) ::close(file.fd);
}

// Without a disc_root the drive exists but is empty, and locate answers ERROR_NOT_READY for it.
WinError EmulatedFileSystem::set_cdrom(char letter, std::optional<std::filesystem::path> disc_root) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z' || letter == 'C') return ERROR_INVALID_DRIVE;
    Drive& drive = drives_[letter - 'A'];
    drive.type = DRIVE_CDROM;
    drive.root = std::move(disc_root);
    // Raised on every call, even for the same folder, so handles opened before it are refused by
    // handle() from then on.
    ++drive.generation;
    return ERROR_SUCCESS;
}

// Accepts just a drive root in the forms "d", "D:", "D:\" and "D:/"; anything longer, such as
// "D:\x", counts as no drive.
uint32_t EmulatedFileSystem::drive_type(std::string_view root) {
    if (root.empty()) return DRIVE_NO_ROOT_DIR;
    char c = root[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return DRIVE_NO_ROOT_DIR;
    std::string_view rest = root.substr(1);
    if (!(rest.empty() || rest == ":" || rest == ":\\" || rest == ":/")) return DRIVE_NO_ROOT_DIR;
    return drives_[c - 'A'].type;
}

// Normalises without checking existence: "d:/a//b." gives "D:\a\b".
Result<std::string, WinError> EmulatedFileSystem::full_path(std::string_view path, std::string_view cwd) {
    auto parsed = parse_path(path, cwd);
    if (!parsed) return unexpected(parsed.error());
    return parsed->text();
}

// Walks from the drive's root to the folder of the last component, matching each name against what
// the host really has. A missing folder on the way is an error, while a missing last component is
// not.
Result<EmulatedFileSystem::Location, WinError> EmulatedFileSystem::locate(const ParsedPath& path) {
    const Drive& drive = drives_[path.drive - 'A'];
    if (drive.type == DRIVE_NO_ROOT_DIR) return unexpected(ERROR_PATH_NOT_FOUND);
    if (!drive.root) return unexpected(ERROR_NOT_READY);
    Location loc;
    loc.on_disc = drive.type == DRIVE_CDROM;
    loc.host = *drive.root;
    // The root folder itself may be reached through a link, as O_NOFOLLOW is not given here; links
    // below it are refused.
    loc.dir = UniqueFd(::open(drive.root->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (loc.dir.get() < 0) return unexpected(loc.on_disc ? ERROR_NOT_READY : ERROR_PATH_NOT_FOUND);
    // For a drive root the name stays empty, so callers must test parts.empty() before using it in
    // a host call.
    if (path.parts.empty()) {
        loc.exists = loc.is_dir = true;
        return loc;
    }
    struct stat st {};
    for (size_t i = 0; i + 1 < path.parts.size(); ++i) {
        auto name = match_name(loc.dir.get(), path.parts[i]);
        if (!name) return unexpected(ERROR_PATH_NOT_FOUND);
        // AT_SYMLINK_NOFOLLOW examines the link itself; without it S_ISLNK could never be true.
        if (::fstatat(loc.dir.get(), name->c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            return unexpected(ERROR_PATH_NOT_FOUND);
        }
        if (S_ISLNK(st.st_mode)) return unexpected(ERROR_ACCESS_DENIED);
        if (!S_ISDIR(st.st_mode)) return unexpected(ERROR_PATH_NOT_FOUND);
        // O_NOFOLLOW keeps a link swapped in after the check from being followed.
        UniqueFd next(
            ::openat(loc.dir.get(), name->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.get() < 0) return unexpected(errno_to_error(errno, ERROR_PATH_NOT_FOUND));
        // The move closes the parent's descriptor, so a deep path does not pile up open folders.
        loc.dir = std::move(next);
        loc.host /= *name;
    }
    auto name = match_name(loc.dir.get(), path.parts.back());
    // A missing entry keeps the spelling the program asked for, which becomes the name of a newly
    // created file or folder.
    loc.name = name ? *name : path.parts.back();
    loc.host /= loc.name;
    if (!name) return loc;
    // The entry may have gone since the folder was listed; it then counts as missing.
    if (::fstatat(loc.dir.get(), loc.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return loc;
    // Pipes, sockets and devices are refused along with links, since only folders and regular
    // files have a counterpart here.
    if (S_ISLNK(st.st_mode) || !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode))) {
        return unexpected(ERROR_ACCESS_DENIED);
    }
    loc.exists = true;
    loc.is_dir = S_ISDIR(st.st_mode);
    loc.size = static_cast<uint64_t>(st.st_size);
    return loc;
}

// The key is folded, so every spelling of a path shares one entry. 0 means that nothing is stored.
uint32_t EmulatedFileSystem::stored_attributes(const ParsedPath& path) const {
    auto it = attributes_.find(fold_name(path.text()));
    return it == attributes_.end() ? 0 : it->second;
}

// Writes the database first and the map after it, so a failed write leaves the map agreeing with
// the table. An attribute value of 0 deletes the entry rather than storing a zero.
WinError EmulatedFileSystem::store_attributes(const ParsedPath& path, uint32_t attributes) {
    std::string key = fold_name(path.text());
    attributes &= kSettableAttributes;
    if (db_) {
        std::lock_guard lock(db_->mutex());
        auto st =
            attributes
                ? db_->statement("INSERT OR REPLACE INTO file_attributes(path, attributes) VALUES(?, ?)")
                : db_->statement("DELETE FROM file_attributes WHERE path = ?");
        if (!st) return ERROR_WRITE_FAULT;
        st->bind_blob(1, key);
        // The DELETE statement has only the path parameter, so the second value is bound only for
        // an insert.
        if (attributes) st->bind(2, attributes);
        if (!st->run()) return ERROR_WRITE_FAULT;
    }
    if (attributes) {
        attributes_[key] = attributes;
    } else {
        attributes_.erase(key);
    }
    return ERROR_SUCCESS;
}

// Refusals are settled before the host file is opened, because opening may already create or
// truncate it.
Result<FileHandle, WinError> EmulatedFileSystem::open(std::string_view path, std::string_view cwd,
                                                      FileOpen mode) {
    auto parsed = parse_path(path, cwd);
    if (!parsed) return unexpected(parsed.error());
    auto loc = locate(*parsed);
    if (!loc) return unexpected(loc.error());
    if (parsed->parts.empty() || (loc->exists && loc->is_dir)) return unexpected(ERROR_ACCESS_DENIED);
    int flags = O_RDONLY;
    if (mode == FileOpen::Read) {
        if (!loc->exists) return unexpected(ERROR_FILE_NOT_FOUND);
    } else {
        if (loc->on_disc) return unexpected(ERROR_ACCESS_DENIED);
        // The read-only bit exists only in the stored attributes, not in the host's permissions,
        // so it has to be enforced here.
        if (loc->exists && (stored_attributes(*parsed) & FILE_ATTRIBUTE_READONLY)) {
            return unexpected(ERROR_ACCESS_DENIED);
        }
        if (mode == FileOpen::ReadWrite && !loc->exists) return unexpected(ERROR_FILE_NOT_FOUND);
        flags = O_RDWR;
        // CreateAlways empties an existing file, whereas OpenAlways keeps its contents; both
        // create a missing one.
        if (mode == FileOpen::CreateAlways) flags |= O_CREAT | O_TRUNC;
        if (mode == FileOpen::OpenAlways) flags |= O_CREAT;
    }
    // Checked before openat, so reaching the limit neither creates nor truncates anything.
    if (files_.size() >= kMaxOpenFiles) return unexpected(ERROR_TOO_MANY_OPEN_FILES);
    int fd = ::openat(loc->dir.get(), loc->name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return unexpected(errno_to_error(errno, ERROR_ACCESS_DENIED));
    if (!loc->exists) store_attributes(*parsed, 0);  // a leftover entry of a removed file must not stick
    while (files_.count(next_file_) || next_file_ == 0) ++next_file_;
    const Drive& drive = drives_[parsed->drive - 'A'];
    // The drive's present generation is copied into the handle for the later comparison in
    // handle().
    files_.emplace(next_file_, OpenFile{fd, parsed->drive, drive.generation, mode != FileOpen::Read});
    // Moving on after each open keeps a handle just closed from being given out again at once; 0
    // is skipped and so never names a file.
    return next_file_++;
}

// Common entry for reading, writing, seeking and size. The pointer leads into files_ and must not
// be kept past a close of that file.
Result<EmulatedFileSystem::OpenFile*, WinError> EmulatedFileSystem::handle(FileHandle file) {
    auto it = files_.find(file);
    if (it == files_.end()) return unexpected(ERROR_INVALID_HANDLE);
    const Drive& drive = drives_[it->second.drive - 'A'];
    if (drive.generation != it->second.generation)
        return unexpected(ERROR_NOT_READY);  // the disc was changed
    return &it->second;
}

// Repeats short reads until the request is filled or the file ends. Asking for 100 bytes with 30
// left answers 30, and the next call answers 0, which is success and not an error.
Result<uint32_t, WinError> EmulatedFileSystem::read(FileHandle file, void* buffer, uint32_t size) {
    auto f = handle(file);
    if (!f) return unexpected(f.error());
    if (size && !buffer) return unexpected(ERROR_INVALID_PARAMETER);
    uint32_t done = 0;
    while (done < size) {
        ssize_t got = ::read((*f)->fd, static_cast<char*>(buffer) + done, size - done);
        // A signal interrupted the call before any data moved, so it is simply repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return unexpected(ERROR_READ_FAULT);
        if (got == 0) break;
        done += static_cast<uint32_t>(got);
    }
    return done;
}

// Succeeds only when all bytes are written. After a failure part of the data may already be in the
// file and the position may have moved.
Result<uint32_t, WinError> EmulatedFileSystem::write(FileHandle file, const void* data, uint32_t size) {
    auto f = handle(file);
    if (!f) return unexpected(f.error());
    if (!(*f)->writable) return unexpected(ERROR_ACCESS_DENIED);
    if (size && !data) return unexpected(ERROR_INVALID_PARAMETER);
    uint32_t done = 0;
    while (done < size) {
        ssize_t put = ::write((*f)->fd, static_cast<const char*>(data) + done, size - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return unexpected(ERROR_WRITE_FAULT);
        done += static_cast<uint32_t>(put);
    }
    return done;
}

// Going past the end is allowed and does not lengthen the file until something is written there; a
// position before the start is refused.
Result<uint64_t, WinError> EmulatedFileSystem::seek(FileHandle file, int64_t offset, SeekFrom from) {
    auto f = handle(file);
    if (!f) return unexpected(f.error());
    int whence = from == SeekFrom::Begin ? SEEK_SET : from == SeekFrom::Current ? SEEK_CUR : SEEK_END;
    off_t pos = ::lseek((*f)->fd, static_cast<off_t>(offset), whence);
    if (pos < 0) return unexpected(ERROR_INVALID_PARAMETER);
    return static_cast<uint64_t>(pos);
}

// Asks the host each time, so growth through this or another handle is seen.
Result<uint64_t, WinError> EmulatedFileSystem::size(FileHandle file) {
    auto f = handle(file);
    if (!f) return unexpected(f.error());
    struct stat st {};
    if (::fstat((*f)->fd, &st) != 0) return unexpected(ERROR_READ_FAULT);
    return static_cast<uint64_t>(st.st_size);
}

// Looks in files_ directly instead of through handle(), so a file from a disc since changed can
// still be closed. The entry is erased even when the host reports an error, and the handle is
// invalid afterwards.
WinError EmulatedFileSystem::close(FileHandle file) {
    auto it = files_.find(file);
    if (it == files_.end()) return ERROR_INVALID_HANDLE;
    int rc = ::close(it->second.fd);
    files_.erase(it);
    return rc == 0 ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

Result<uint32_t, WinError> EmulatedFileSystem::get_attributes(std::string_view path, std::string_view cwd) {
    auto parsed = parse_path(path, cwd);
    if (!parsed) return unexpected(parsed.error());
    auto loc = locate(*parsed);
    if (!loc) return unexpected(loc.error());
    if (!loc->exists) return unexpected(ERROR_FILE_NOT_FOUND);
    uint32_t dir = loc->is_dir ? FILE_ATTRIBUTE_DIRECTORY : 0;
    // Everything on a disc is read-only, whatever the map might hold for that path.
    if (loc->on_disc) return FILE_ATTRIBUTE_READONLY | dir;
    uint32_t stored = stored_attributes(*parsed);
    // NORMAL stands for a file with no other attribute, so it is never combined with other bits.
    if (!stored && !dir) return FILE_ATTRIBUTE_NORMAL;
    return stored | dir;
}

WinError EmulatedFileSystem::set_attributes(std::string_view path, std::string_view cwd,
                                            uint32_t attributes) {
    auto parsed = parse_path(path, cwd);
    if (!parsed) return parsed.error();
    auto loc = locate(*parsed);
    if (!loc) return loc.error();
    if (loc->on_disc) return ERROR_ACCESS_DENIED;
    if (!loc->exists) return ERROR_FILE_NOT_FOUND;
    // A drive root passes the existence test, so it needs its own refusal.
    if (parsed->parts.empty()) return ERROR_ACCESS_DENIED;
    return store_attributes(*parsed, attributes);
}

WinError EmulatedFileSystem::delete_file(std::string_view path, std::string_view cwd) {
    auto parsed = parse_path(path, cwd);
    if (!parsed) return parsed.error();
    auto loc = locate(*parsed);
    if (!loc) return loc.error();
    if (!loc->exists) return ERROR_FILE_NOT_FOUND;
    if (loc->on_disc || loc->is_dir) return ERROR_ACCESS_DENIED;
    // The host would delete the file regardless of this bit, so the test must come before
    // unlinkat.
    if (stored_attributes(*parsed) & FILE_ATTRIBUTE_READONLY) return ERROR_ACCESS_DENIED;
    if (::unlinkat(loc->dir.get(), loc->name.c_str(), 0) != 0)
        return errno_to_error(errno, ERROR_ACCESS_DENIED);
    // Otherwise a later file of the same name would inherit the old attributes.
    store_attributes(*parsed, 0);
    return ERROR_SUCCESS;
}

WinError EmulatedFileSystem::create_directory(std::string_view path, std::string_view cwd) {
    auto parsed = parse_path(path, cwd);
    if (!parsed) return parsed.error();
    auto loc = locate(*parsed);
    if (!loc) return loc.error();
    if (loc->on_disc) return ERROR_ACCESS_DENIED;
    // A file of that name counts too, also when it differs only in case, which the host alone
    // might accept as a second entry.
    if (loc->exists) return ERROR_ALREADY_EXISTS;
    if (::mkdirat(loc->dir.get(), loc->name.c_str(), 0755) != 0)
        return errno_to_error(errno, ERROR_ACCESS_DENIED);
    store_attributes(*parsed, 0);
    return ERROR_SUCCESS;
}

// Removes empty folders only; the host refuses a full one, which becomes ERROR_DIR_NOT_EMPTY.
WinError EmulatedFileSystem::remove_directory(std::string_view path, std::string_view cwd) {
    auto parsed = parse_path(path, cwd);
    if (!parsed) return parsed.error();
    auto loc = locate(*parsed);
    if (!loc) return loc.error();
    if (!loc->exists) return ERROR_FILE_NOT_FOUND;
    if (!loc->is_dir) return ERROR_DIRECTORY;
    if (loc->on_disc || parsed->parts.empty()) return ERROR_ACCESS_DENIED;
    if (stored_attributes(*parsed) & FILE_ATTRIBUTE_READONLY) return ERROR_ACCESS_DENIED;
    if (::unlinkat(loc->dir.get(), loc->name.c_str(), AT_REMOVEDIR) != 0) {
        return errno_to_error(errno, ERROR_ACCESS_DENIED);
    }
    store_attributes(*parsed, 0);
    return ERROR_SUCCESS;
}

// Splits the pattern into a folder and a last component, and matches only the latter. It answers
// the complete list at once, and finding no match is an error rather than an empty list.
Result<std::vector<DirEntry>, WinError> EmulatedFileSystem::find_files(std::string_view pattern,
                                                                       std::string_view cwd) {
    auto parsed = parse_path(pattern, cwd, true);
    if (!parsed) return unexpected(parsed.error());
    if (parsed->parts.empty()) return unexpected(ERROR_FILE_NOT_FOUND);
    ParsedPath folder = *parsed;
    std::string name_pattern = folder.parts.back();
    folder.parts.pop_back();
    auto loc = locate(folder);
    if (!loc) return unexpected(loc.error());
    if (!loc->exists || !loc->is_dir) return unexpected(ERROR_PATH_NOT_FOUND);
    UniqueFd dir;
    // locate leaves dir at the folder itself only for a drive root; for anything deeper it is the
    // parent, so the folder has to be opened by name.
    if (folder.parts.empty()) {
        dir = std::move(loc->dir);
    } else {
        dir = UniqueFd(
            ::openat(loc->dir.get(), loc->name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (dir.get() < 0) return unexpected(errno_to_error(errno, ERROR_PATH_NOT_FOUND));
    }
    std::vector<DirEntry> entries;
    for (auto& name : list_names(dir.get())) {
        if (!matches_pattern(name, name_pattern)) continue;
        struct stat st {};
        if (::fstatat(dir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // Links and special files are left out, in keeping with locate, which would refuse to open
        // them.
        if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
        DirEntry entry;
        uint32_t dir_bit = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
        if (loc->on_disc) {
            entry.attributes = FILE_ATTRIBUTE_READONLY | dir_bit;
        } else {
            // Stored attributes are keyed by full path, so the child's path is rebuilt from the
            // folder without the pattern.
            ParsedPath child = folder;
            child.parts.push_back(name);
            uint32_t stored = stored_attributes(child);
            entry.attributes = (!stored && !dir_bit) ? FILE_ATTRIBUTE_NORMAL : stored | dir_bit;
        }
        entry.size = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
        entry.name = std::move(name);
        entries.push_back(std::move(entry));
    }
    if (entries.empty()) return unexpected(ERROR_FILE_NOT_FOUND);
    // Sorting by folded name hides the host's arbitrary order. Names that differ only in case fall
    // back to byte order, so "A.TXT" reliably comes before "a.txt".
    std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) {
        std::string fa = fold_name(a.name), fb = fold_name(b.name);
        return fa != fb ? fa < fb : a.name < b.name;
    });
    return entries;
}

// Works for folders and drive roots as well as files. The result uses the host's own spelling of
// each name, not the program's.
Result<std::filesystem::path, WinError> EmulatedFileSystem::host_path(std::string_view path,
                                                                      std::string_view cwd) {
    auto parsed = parse_path(path, cwd);
    if (!parsed) return unexpected(parsed.error());
    auto loc = locate(*parsed);
    if (!loc) return unexpected(loc.error());
    if (!loc->exists) return unexpected(ERROR_FILE_NOT_FOUND);
    return loc->host;
}

}  // namespace orvix
