/*
 * Checks the registry editor on an emulated drive and registry: exporting a key tree to a REGEDIT4
 * script, importing it, rejecting faulty scripts and reading the command line. run_regedit takes
 * either a parsed command or a list of separate arguments, and returns 0 for success or 1 for
 * failure with a message in error. The tests compare registry contents through their script text,
 * so two trees count as equal when they format alike.
 */
#include "platform/storage/regedit.h"

#include <gtest/gtest.h>

#include "platform/storage/emulated_file_system.h"
#include "platform/storage/emulated_registry.h"
#include "platform/storage/registry_script.h"
#include "tests/platform/storage/test_folder.h"

namespace orvix {
namespace {

class RegeditTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The host folder "c" serves as the root of drive C:, so this creates C:\BACKUP. It is
        // made first because the file system is opened on that folder.
        std::filesystem::create_directories(folder_.path() / "c" / "BACKUP");
        auto db = Database::open(folder_.path() / "machine.db");
        ASSERT_TRUE(db);
        auto reg = EmulatedRegistry::open(*db);
        ASSERT_TRUE(reg);
        registry_ = std::move(*reg);
        auto files = EmulatedFileSystem::open(folder_.path() / "c", *db);
        ASSERT_TRUE(files);
        files_ = std::move(*files);
    }

    void set(const char* path, const char* name, uint32_t type, std::vector<uint8_t> data) {
        ASSERT_EQ(write_registry_value(*registry_, HKEY_CURRENT_USER, path, name, type, data), ERROR_SUCCESS);
    }

    // A key that cannot be read gives "missing", which no script text equals, so a lost tree fails
    // the comparison with the earlier text.
    std::string tree_text(HKEY root, const char* path) {
        auto tree = read_registry_tree(*registry_, root, path);
        return tree ? format_registry_script(*tree) : "missing";
    }

    testing::TestFolder folder_;
    std::unique_ptr<EmulatedRegistry> registry_;
    std::unique_ptr<EmulatedFileSystem> files_;
};

TEST_F(RegeditTest, ExportThenImportRoundTripsAKeyTree) {
    std::vector<uint8_t> long_binary;
    // Forty bytes are enough to make the export wrap its hex data. The values start 00, 07, 0e and
    // pass through the whole byte range; from i = 37 on, 259 and up, the cast keeps the low eight
    // bits.
    for (int i = 0; i < 40; ++i) long_binary.push_back(static_cast<uint8_t>(i * 7));
    set("Software\\Tree", "", REG_SZ, reg_sz_data("default"));
    set("Software\\Tree", "Path \"quoted\"", REG_SZ, reg_sz_data("C:\\ORVIX\\MDECK.EXE /play /cda %1"));
    set("Software\\Tree", "Count", REG_DWORD, reg_dword_data(0xDEADBEEF));
    set("Software\\Tree", "Flag", REG_BINARY, {2});
    set("Software\\Tree\\Sub", "Blob", REG_BINARY, long_binary);
    set("Software\\Tree\\Sub", "Empty", REG_BINARY, {});
    set("Software\\Tree\\Sub", "Two lines", REG_SZ, reg_sz_data("a\r\nb"));
    set("Software\\Tree\\Sub\\Deeper", "Expand", REG_EXPAND_SZ, reg_sz_data("%windir%"));
    // A key without values has to be created directly, since the set helper always writes a value.
    // It checks that the export lists such keys too.
    HKEY empty = 0;
    ASSERT_EQ(
        registry_->create_key(HKEY_CURRENT_USER, "Software\\Tree\\EmptyKey", KEY_ALL_ACCESS, &empty, nullptr),
        ERROR_SUCCESS);
    registry_->close_key(empty);
    std::string before = tree_text(HKEY_CURRENT_USER, "Software\\Tree");

    std::string error;
    ASSERT_EQ(run_regedit(*parse_regedit_command_line(
                              "-e \"C:\\BACKUP\\tree.reg\" HKEY_CURRENT_USER\\Software\\Tree"),
                          *registry_, *files_, "C:\\", &error),
              0)
        << error;
    // Read by bare name with C:\BACKUP as the current directory, which must reach the file the
    // export wrote under its full path.
    auto text = read_file(*files_, "tree.reg", "C:\\BACKUP");
    ASSERT_TRUE(text);
    EXPECT_TRUE(
        text->starts_with("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tree]\r\n@=\"default\"\r\n"
                          "\"Path \\\"quoted\\\"\"=\"C:\\\\ORVIX\\\\MDECK.EXE /play /cda %1\"\r\n"
                          "\"Count\"=dword:deadbeef\r\n\"Flag\"=hex:02\r\n\r\n"
                          "[HKEY_CURRENT_USER\\Software\\Tree\\Sub]\r\n\"Blob\"=hex:00,07,0e,"))
        << *text;
    EXPECT_NE(text->find(",\\\r\n  "), std::string::npos) << "long hex data continues on the next line";
    // A string with a line break cannot stand in quotes on one script line, so it is written as
    // hex with its type, 1. The bytes are a, CR, LF, b and the closing zero.
    EXPECT_NE(text->find("\"Two lines\"=hex(1):61,0d,0a,62,00\r\n"), std::string::npos);
    EXPECT_NE(text->find("[HKEY_CURRENT_USER\\Software\\Tree\\EmptyKey]\r\n"), std::string::npos);

    // With the tree deleted, whatever the comparison finds afterwards must have come from the
    // import.
    ASSERT_EQ(registry_->delete_key(HKEY_CURRENT_USER, "Software\\Tree"), ERROR_SUCCESS);
    // A lone file name without a switch means import. The name is given in capitals although the
    // file was written as tree.reg.
    ASSERT_EQ(
        run_regedit(std::vector<std::string>{"C:\\BACKUP\\TREE.REG"}, *registry_, *files_, "C:\\", &error), 0)
        << error;
    EXPECT_EQ(tree_text(HKEY_CURRENT_USER, "Software\\Tree"), before);
    // Importing again over the existing tree changes nothing.
    ASSERT_EQ(run_regedit(*parse_regedit_command_line("/i \"BACKUP\\tree.reg\""), *registry_, *files_, "C:\\",
                          &error),
              0);
    EXPECT_EQ(tree_text(HKEY_CURRENT_USER, "Software\\Tree"), before);
}

TEST_F(RegeditTest, AMalformedScriptImportsNothingAndNamesTheLine) {
    struct Case {
        const char* script;
        int line;
        const char* reason;
    };
    const char* good = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Bad]\r\n\"ok\"=\"fine\"\r\n";
    const Case cases[] = {
        {"REGEDIT5\r\n", 1, "REGEDIT4"},
        {"REGEDIT4\r\n\"v\"=\"x\"\r\n", 2, "before the first key"},
        {"REGEDIT4\r\n[HKEY_USERS\\x]\r\n", 2, "unknown root"},
        {"+\"open\"=\"abc\r\n", 5, "closing quote"},
        {"+\"d\"=dword:123456789\r\n", 5, "1 to 8"},
        {"+\"d\"=dword:xyz\r\n", 5, "hex digits"},
        {"+\"b\"=hex:01,0g\r\n", 5, "bad hex byte"},
        {"+\"b\"=hex:01,\\", 5, "end of file"},
        {"+\"s\"=\"C:\\ORVIX\"\r\n", 5, "backslash"},
        {"+\"s\"=text\r\n", 5, "unknown value data"},
        {"+[HKEY_CURRENT_USER\\Software\\\\x]\r\n", 5, "empty key name"},
        {"+[-HKEY_CURRENT_USER\\Software]\r\n", 5, "not supported"},
        {"+[HKEY_CURRENT_USER\\Software\r\n", 5, "closing ]"},
        {"+\"s\"\"x\"\r\n", 5, "expected ="},
    };
    for (const auto& c : cases) {
        // A leading + stands for the valid script above and is dropped: the case with text as its
        // data yields the four good lines followed by "s"=text. Cases without it are whole scripts
        // of their own.
        std::string script = c.script[0] == '+' ? std::string(good) + (c.script + 1) : c.script;
        ASSERT_EQ(write_file(*files_, "C:\\BAD.REG", "C:\\", script), ERROR_SUCCESS);
        std::string error;
        EXPECT_EQ(
            run_regedit(std::vector<std::string>{"-i", "C:\\BAD.REG"}, *registry_, *files_, "C:\\", &error),
            1)
            << script;
        EXPECT_NE(error.find("line " + std::to_string(c.line) + ":"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // The key appears in the valid part of the script, so finding it would mean that lines
        // were applied before the whole script had been checked.
        HKEY key = 0;
        EXPECT_EQ(registry_->open_key(HKEY_CURRENT_USER, "Software\\Bad", KEY_READ, &key),
                  ERROR_FILE_NOT_FOUND)
            << "the valid lines before the fault were imported: " << script;
    }
}

TEST_F(RegeditTest, CommandLineFormsAndFailures) {
    struct Case {
        const char* line;
        RegeditCommand::Action action;
        const char* file;
        const char* key;
    };
    // A file name with blanks needs quotes, but the key runs to the end of the line, so "Vantorel
    // Tech" stays whole without them. Switches work with - or / and in either letter case. In the
    // last case the backslash before the closing quote belongs to the name and does not escape the
    // quote.
    const Case cases[] = {
        {"", RegeditCommand::Action::Interactive, "", ""},
        {"-e \"C:\\Program Files\\Orvix\\is_acd.rbk\" HKEY_CLASSES_ROOT\\AudioCD\\shell\\play\\command",
         RegeditCommand::Action::Export, "C:\\Program Files\\Orvix\\is_acd.rbk",
         "HKEY_CLASSES_ROOT\\AudioCD\\shell\\play\\command"},
        {"/E x.reg HKEY_CURRENT_USER\\Software\\Vantorel Tech", RegeditCommand::Action::Export, "x.reg",
         "HKEY_CURRENT_USER\\Software\\Vantorel Tech"},
        {"-i \"C:\\Program Files\\Orvix\\is_acd.rbk\"", RegeditCommand::Action::Import,
         "C:\\Program Files\\Orvix\\is_acd.rbk", ""},
        {"/s \"C:\\Back Up\\\"", RegeditCommand::Action::Import, "C:\\Back Up\\", ""},
    };
    for (const auto& c : cases) {
        auto command = parse_regedit_command_line(c.line);
        ASSERT_TRUE(command) << c.line << ": " << command.error();
        EXPECT_EQ(command->action, c.action) << c.line;
        EXPECT_EQ(command->file, c.file) << c.line;
        EXPECT_EQ(command->key, c.key) << c.line;
    }
    // An unknown switch, missing operands, two files, and two actions at once.
    for (const char* bad : {"-x file", "-e", "-i", "a.reg b.reg", "-e a.reg -i b.reg"}) {
        EXPECT_FALSE(parse_regedit_command_line(bad)) << bad;
    }

    std::string error;
    EXPECT_EQ(
        run_regedit(std::vector<std::string>{"-e", "C:\\MISSING.REG", "HKEY_CURRENT_USER\\Software\\None"},
                    *registry_, *files_, "C:\\", &error),
        1);
    EXPECT_NE(error.find("does not exist"), std::string::npos);
    // The failed export must not leave an empty or partial file behind.
    EXPECT_FALSE(file_exists(*files_, "C:\\MISSING.REG", "C:\\"));
    // A folder given as one argument stays one file name, whatever quotes it holds.
    set("Software\\Kept", "v", REG_SZ, reg_sz_data("x"));
    // The key quoted inside the file name exists, while the one in the third argument does not.
    // Success here would mean that the arguments had been joined and split again at the quotes.
    EXPECT_EQ(run_regedit(std::vector<std::string>{"-e", "C:\\a\" HKEY_CURRENT_USER\\Software\\Kept \"b",
                                                   "HKEY_CURRENT_USER\\Software\\None"},
                          *registry_, *files_, "C:\\", &error),
              1);
    EXPECT_EQ(
        run_regedit(std::vector<std::string>{"-i", "C:\\no file.reg"}, *registry_, *files_, "C:\\", &error),
        1);
    EXPECT_NE(error.find("error opening"), std::string::npos);
}

}  // namespace
}  // namespace orvix
