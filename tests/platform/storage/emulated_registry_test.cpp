/*
 * Exercises the emulated registry through handles and raw byte buffers, then reopens it to see
 * what was really stored. The fixture keeps one registry on one database file, and its helpers
 * create keys and list names in enumeration order. Handles belong to the registry object that gave
 * them, so tests fetch new ones by path after a reopen. The last tests add a second connection on
 * the same file, a batch of writes, and a child process killed while writing.
 */
#include "platform/storage/emulated_registry.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <set>

#include "tests/platform/storage/test_folder.h"

namespace orvix {
namespace {

class RegistryTest : public ::testing::Test {
  protected:
    void SetUp() override { open(); }

    void open() {
        registry_.reset();
        db_.reset();
        auto db = Database::open(folder_.path() / "machine.db");
        ASSERT_TRUE(db) << db.error().message;
        db_ = *db;
        auto reg = EmulatedRegistry::open(db_);
        ASSERT_TRUE(reg) << reg.error().message;
        registry_ = std::move(*reg);
    }

    // Creates the key with the missing keys along its path, or opens it if it exists. EXPECT is
    // used because ASSERT does not compile in a function that returns a value, so the caller goes
    // on even after a failure.
    HKEY create(HKEY root, const char* path, uint32_t* disposition = nullptr) {
        HKEY key = 0;
        EXPECT_EQ(registry_->create_key(root, path, KEY_ALL_ACCESS, &key, disposition), ERROR_SUCCESS);
        return key;
    }

    // The loop stops at the first error of whatever kind, so the check after it confirms that the
    // end was reached: with three subkeys, index 3 must answer ERROR_NO_MORE_ITEMS.
    std::vector<std::string> subkeys(HKEY key) {
        std::vector<std::string> names;
        std::string name;
        for (uint32_t i = 0; registry_->enum_key(key, i, &name) == ERROR_SUCCESS; ++i) names.push_back(name);
        EXPECT_EQ(registry_->enum_key(key, static_cast<uint32_t>(names.size()), &name), ERROR_NO_MORE_ITEMS);
        return names;
    }

    std::vector<std::string> value_names(HKEY key) {
        std::vector<std::string> names;
        std::string name;
        for (uint32_t i = 0; registry_->enum_value(key, i, &name, nullptr, nullptr) == ERROR_SUCCESS; ++i) {
            names.push_back(name);
        }
        return names;
    }

    testing::TestFolder folder_;
    std::shared_ptr<Database> db_;
    std::unique_ptr<EmulatedRegistry> registry_;
};

TEST_F(RegistryTest, NamesMatchWithoutRegardToCaseAndKeepTheirFirstSpelling) {
    uint32_t disposition = 0;
    HKEY key = create(HKEY_CURRENT_USER, "Software\\Vantorel Tech\\Vantorel Orvix Suite\\1.0", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    auto text = reg_sz_data("C:\\ORVIX");
    // 9 bytes are the 8 characters of C:\ORVIX and the terminating zero.
    ASSERT_EQ(registry_->set_value(key, "AppPath", REG_SZ, text.data(), 9), ERROR_SUCCESS);
    // Matches the value above, so the data is replaced while the name stays AppPath.
    ASSERT_EQ(registry_->set_value(key, "APPPATH", REG_SZ, text.data(), 9), ERROR_SUCCESS);

    HKEY again =
        create(HKEY_CURRENT_USER, "SOFTWARE\\vantorel tech\\VANTOREL ORVIX SUITE\\1.0", &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    char buffer[260];
    uint32_t size = sizeof buffer;
    ASSERT_EQ(registry_->query_value(again, "apppath", nullptr, buffer, &size), ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "C:\\ORVIX");
    EXPECT_EQ(value_names(again), std::vector<std::string>{"AppPath"});
    EXPECT_EQ(subkeys(HKEY_CURRENT_USER), std::vector<std::string>{"Software"});
    HKEY opened = 0;
    // Only the full path was asked for; this key in its middle was created along the way.
    EXPECT_EQ(registry_->open_key(HKEY_CURRENT_USER, "software\\VANTOREL TECH", KEY_READ, &opened),
              ERROR_SUCCESS);
    EXPECT_EQ(registry_->open_key(HKEY_CURRENT_USER, "Software\\Missing", KEY_READ, &opened),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, ValuesKeepTheirTypeAndExactByteLength) {
    HKEY key = create(HKEY_CURRENT_USER, "Software\\Lengths");
    struct Case {
        const char* name;
        uint32_t type;
        std::vector<uint8_t> data;
    };
    // The sizes matter more than the contents: text without its final zero, with it, and with no
    // bytes at all must come back as 3, 4 and 0 bytes.
    const Case cases[] = {
        {"unterminated", REG_SZ, {'a', 'b', 'c'}},
        {"terminated", REG_SZ, {'a', 'b', 'c', 0}},
        {"empty text", REG_SZ, {}},
        {"", REG_SZ, {'d', 'e', 'f', 0}},
        {"flag", REG_BINARY, {1}},
        {"empty binary", REG_BINARY, {}},
        {"count", REG_DWORD, reg_dword_data(0x12345678)},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(
            registry_->set_value(key, c.name, c.type, c.data.data(), static_cast<uint32_t>(c.data.size())),
            ERROR_SUCCESS)
            << c.name;
    }
    open();  // the lengths survive a reopen, not only the mirror
    HKEY reopened = create(HKEY_CURRENT_USER, "Software\\Lengths");
    for (const auto& c : cases) {
        uint8_t buffer[16];
        // Filler that is not zero, so a terminator found later must have been written by the
        // query.
        std::memset(buffer, 'x', sizeof buffer);
        uint32_t size = sizeof buffer, type = 0;
        ASSERT_EQ(registry_->query_value(reopened, c.name, &type, buffer, &size), ERROR_SUCCESS) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        ASSERT_EQ(size, c.data.size()) << c.name;
        EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + size), c.data) << c.name;
        bool unterminated_text = c.type == REG_SZ && (c.data.empty() || c.data.back() != 0);
        if (unterminated_text) {
            // The terminator lies past the reported size: for abc, size is 3 and buffer[3] is 0.
            // The 16-byte buffer has room for it.
            EXPECT_EQ(buffer[size], 0) << c.name << ": the caller gets a terminated string";
        }
    }
}

TEST_F(RegistryTest, TooSmallBufferAnswersMoreDataWithTheNeededSize) {
    HKEY key = create(HKEY_CURRENT_USER, "Software\\Buffer");
    const char text[] = "0123456789";  // 11 bytes with the terminating zero
    ASSERT_EQ(registry_->set_value(key, "Text", REG_SZ, text, sizeof text), ERROR_SUCCESS);
    char buffer[11];
    // One byte short: the call fails and replaces 10 with the needed 11.
    uint32_t size = 10;
    EXPECT_EQ(registry_->query_value(key, "Text", nullptr, buffer, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 11u);
    // A null buffer asks for type and size only, and succeeds although size is 0.
    size = 0;
    uint32_t type = 0;
    EXPECT_EQ(registry_->query_value(key, "Text", &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 11u);
    EXPECT_EQ(type, REG_SZ);
    size = 11;
    EXPECT_EQ(registry_->query_value(key, "Text", nullptr, buffer, &size), ERROR_SUCCESS);
    EXPECT_STREQ(buffer, text);
}

TEST_F(RegistryTest, EnumerationFollowsCreationOrder) {
    HKEY key = create(HKEY_CURRENT_USER, "Software\\Order");
    // These names are in neither alphabetical nor byte order, so a sorted listing would be
    // noticed.
    for (const char* name : {"Zeta", "alpha", "Mid"}) RegKey(*registry_, create(key, name));
    EXPECT_EQ(subkeys(key), (std::vector<std::string>{"Zeta", "alpha", "Mid"}));

    uint32_t one = 1;
    for (const char* name : {"b", "a", "c"}) registry_->set_value(key, name, REG_DWORD, &one, 4);
    registry_->set_value(key, "B", REG_DWORD, &one, 4);  // rewriting keeps the place
    EXPECT_EQ(value_names(key), (std::vector<std::string>{"b", "a", "c"}));
    registry_->delete_value(key, "b");
    registry_->set_value(key, "b", REG_DWORD, &one, 4);  // a new value goes last
    EXPECT_EQ(value_names(key), (std::vector<std::string>{"a", "c", "b"}));

    ASSERT_EQ(registry_->delete_key(key, "zeta"), ERROR_SUCCESS);
    RegKey(*registry_, create(key, "Zeta"));
    open();
    HKEY reopened = create(HKEY_CURRENT_USER, "Software\\Order");
    EXPECT_EQ(subkeys(reopened), (std::vector<std::string>{"alpha", "Mid", "Zeta"}));
    // After the moves the subkeys happen to be alphabetical, so it is this order, a, c, b, that
    // tells creation order from sorting.
    EXPECT_EQ(value_names(reopened), (std::vector<std::string>{"a", "c", "b"}));
}

TEST_F(RegistryTest, DeletingAKeyRemovesItsSubtreeAndInvalidatesItsHandles) {
    HKEY leaf = create(HKEY_CURRENT_USER, "Software\\Tree\\Branch\\Leaf");
    uint32_t one = 1;
    ASSERT_EQ(registry_->set_value(leaf, "v", REG_DWORD, &one, 4), ERROR_SUCCESS);
    HKEY tree = create(HKEY_CURRENT_USER, "Software\\Tree");

    EXPECT_EQ(registry_->delete_key(HKEY_CURRENT_USER, "Software\\tree"), ERROR_SUCCESS);
    // Both open handles lost their key, leaf as a descendant and tree as the deleted key itself.
    // They answer ERROR_KEY_DELETED, not the ERROR_INVALID_HANDLE that a closed handle gives.
    EXPECT_EQ(registry_->set_value(leaf, "v", REG_DWORD, &one, 4), ERROR_KEY_DELETED);
    std::string name;
    EXPECT_EQ(registry_->enum_key(tree, 0, &name), ERROR_KEY_DELETED);
    EXPECT_EQ(registry_->delete_key(HKEY_CURRENT_USER, "Software\\Tree"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(registry_->delete_key(HKEY_CURRENT_USER, ""), ERROR_INVALID_PARAMETER);

    open();
    HKEY key = 0;
    EXPECT_EQ(registry_->open_key(HKEY_CURRENT_USER, "Software\\Tree\\Branch\\Leaf", KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    // The same path can be created anew, empty.
    HKEY fresh = create(HKEY_CURRENT_USER, "Software\\Tree\\Branch\\Leaf");
    EXPECT_EQ(registry_->query_value(fresh, "v", nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, HandlesAreCheckedForValidityAndAccess) {
    create(HKEY_CURRENT_USER, "Software\\Access");
    HKEY read_only = 0;
    ASSERT_EQ(registry_->open_key(HKEY_CURRENT_USER, "Software\\Access", KEY_READ, &read_only),
              ERROR_SUCCESS);
    uint32_t one = 1;
    EXPECT_EQ(registry_->set_value(read_only, "v", REG_DWORD, &one, 4), ERROR_ACCESS_DENIED);
    HKEY child = 0;
    // Creating a subkey needs more than read access on the parent handle, even though full access
    // is asked for the child.
    EXPECT_EQ(registry_->create_key(read_only, "Child", KEY_ALL_ACCESS, &child, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(registry_->close_key(read_only), ERROR_SUCCESS);
    EXPECT_EQ(registry_->close_key(read_only), ERROR_INVALID_HANDLE);
    EXPECT_EQ(registry_->query_value(read_only, "v", nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(registry_->open_key(0x80000005, "", KEY_READ, &child), ERROR_INVALID_HANDLE);
    // Two backslashes in a row leave an empty name between them.
    EXPECT_EQ(registry_->create_key(HKEY_CURRENT_USER, "Software\\\\Double", KEY_ALL_ACCESS, &child, nullptr),
              ERROR_BAD_PATHNAME);
}

TEST_F(RegistryTest, TwoConnectionsOnOneFolderDoNotCollide) {
    auto other_db = Database::open(folder_.path() / "machine.db");
    ASSERT_TRUE(other_db);
    auto other = EmulatedRegistry::open(*other_db);
    ASSERT_TRUE(other);

    uint32_t one = 1, two = 2;
    RegKey mine(*registry_, create(HKEY_LOCAL_MACHINE, "Shared"));
    ASSERT_EQ(registry_->set_value(mine.get(), "first", REG_DWORD, &one, 4), ERROR_SUCCESS);
    // The other connection has not seen "Shared"; creating it must open the existing key, not clash.
    HKEY theirs = 0;
    uint32_t disposition = 0;
    ASSERT_EQ((*other)->create_key(HKEY_LOCAL_MACHINE, "shared", KEY_ALL_ACCESS, &theirs, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    ASSERT_EQ((*other)->set_value(theirs, "second", REG_DWORD, &two, 4), ERROR_SUCCESS);
    // Brings in what the other connection wrote; the handle in mine stays usable across it.
    ASSERT_EQ(registry_->refresh(), ERROR_SUCCESS);
    EXPECT_EQ(value_names(mine.get()), (std::vector<std::string>{"first", "second"}));
}

TEST_F(RegistryTest, BatchWritesLandTogether) {
    registry_->begin_batch();
    HKEY key = create(HKEY_CURRENT_USER, "Software\\Batch");
    for (uint32_t i = 0; i < 100; ++i) {
        std::string name = "v" + std::to_string(i);
        ASSERT_EQ(registry_->set_value(key, name, REG_DWORD, &i, 4), ERROR_SUCCESS);
    }
    ASSERT_EQ(registry_->end_batch(), ERROR_SUCCESS);
    open();
    // v99 is the last write of the batch; finding it after a reopen shows that end_batch stored
    // it.
    auto value = read_registry_value(*registry_, HKEY_CURRENT_USER, "Software\\Batch", "v99");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->data, reg_dword_data(99));
}

// A child emulator writes values and reports each completed write; killed without warning, every reported
// write must be found after reopening.
TEST_F(RegistryTest, EveryCompletedWriteSurvivesAKill) {
    // The parent lets go of the file before fork, so the child opens a connection of its own
    // instead of inheriting one.
    registry_.reset();
    db_.reset();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        // _exit ends the child without running exit handlers or flushing buffers copied from the
        // parent. Codes 2 to 6 tell which step failed.
        auto db = Database::open(folder_.path() / "machine.db");
        if (!db) _exit(2);
        auto reg = EmulatedRegistry::open(*db);
        if (!reg) _exit(3);
        HKEY key = 0;
        if ((*reg)->create_key(HKEY_CURRENT_USER, "Software\\Durable", KEY_ALL_ACCESS, &key, nullptr))
            _exit(4);
        for (uint32_t i = 0;; ++i) {
            std::string name = "v" + std::to_string(i);
            if ((*reg)->set_value(key, name, REG_DWORD, &i, 4) != ERROR_SUCCESS) _exit(5);
            // Reported only after set_value has succeeded; the other order could announce a write
            // that the kill prevented. Four bytes go into a pipe whole, so no half number is left
            // behind.
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(6);
        }
    }
    // Without this the parent would hold a write end itself, and the draining loop after the kill
    // would wait forever for the end of the pipe.
    close(fds[1]);
    std::set<uint32_t> reported;
    uint32_t n = 0;
    while (reported.size() < 150 && read(fds[0], &n, sizeof n) == sizeof n) reported.insert(n);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // A child that had already exited is not changed by the kill, so its exit code still shows
    // here.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with " << WEXITSTATUS(status);
    while (read(fds[0], &n, sizeof n) == sizeof n) reported.insert(n);  // reports still in the pipe
    close(fds[0]);
    ASSERT_GE(reported.size(), 150u);

    open();
    // Only reported writes are checked: the child may have completed one more without getting to
    // report it.
    for (uint32_t i : reported) {
        auto value =
            read_registry_value(*registry_, HKEY_CURRENT_USER, "Software\\Durable", "v" + std::to_string(i));
        ASSERT_TRUE(value) << "lost write " << i;
        EXPECT_EQ(value->data, reg_dword_data(i));
    }
}

}  // namespace
}  // namespace orvix
