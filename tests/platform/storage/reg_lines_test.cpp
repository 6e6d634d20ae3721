/*
 * Checks the text form of registry values: parsing the four arguments path, name, type and data,
 * applying them, dumping a tree as lines and deleting values or keys. The main test writes values,
 * dumps them, deletes the tree and feeds the dumped lines back through a small splitter, so that
 * dump and parser must agree on quoting. The other goes through rejected arguments and the rules
 * for deletion. Both work on an empty registry in a temporary folder.
 */
#include "platform/storage/reg_lines.h"

#include <gtest/gtest.h>

#include "platform/storage/emulated_registry.h"
#include "tests/platform/storage/test_folder.h"

namespace orvix {
namespace {

// Splits a line as the scenario language does: blanks separate; in double quotes \" and \\ are escapes and
// any other backslash is itself.
std::vector<std::string> split_scenario_line(std::string_view line) {
    std::vector<std::string> args;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        std::string arg;
        // A quoted part becomes an argument even when it is empty, which is how the data of an
        // empty string or of a binary value without bytes survives the trip.
        if (line[i] == '"') {
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                // The backslash is dropped only before a quote or another backslash. In C:\ORVIX
                // the one before O is kept.
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
                    ++i;
                arg += line[i];
            }
            // Steps over the closing quote. If that quote is missing, i ends one past the size and
            // the outer loop stops.
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ') arg += line[i++];
        }
        args.push_back(std::move(arg));
    }
    return args;
}

class RegLinesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto db = Database::open(folder_.path() / "machine.db");
        ASSERT_TRUE(db);
        auto reg = EmulatedRegistry::open(*db);
        ASSERT_TRUE(reg);
        registry_ = std::move(*reg);
    }
    // Parses and applies one line. The assertions return from this helper only, so a test goes on
    // after a failure here, with the failure recorded.
    void reg(const char* path, const char* name, const char* type, const char* data) {
        auto a = parse_reg_arguments(path, name, type, data);
        ASSERT_TRUE(a) << a.error();
        ASSERT_TRUE(apply_reg(*registry_, *a));
    }
    testing::TestFolder folder_;
    std::unique_ptr<EmulatedRegistry> registry_;
};

TEST_F(RegLinesTest, ADumpFedBackAsRegLinesGivesTheSameTree) {
    const char* suite = "HKCU\\Software\\Vantorel Tech\\Vantorel Orvix Suite\\1.0";
    reg(suite, "AppPath", "sz", "C:\\ORVIX");
    reg(suite, "WavePath", "sz", "C:\\ORVIX\\WAVE\\");
    reg(suite, "@", "sz", "say \"hi\" \\\\server");
    reg(suite, "MouseInterval", "dword", "0x0A");
    reg(suite, "Empty", "sz", "");
    reg("HKEY_CURRENT_USER\\Software\\Vantorel Tech\\Vantorel Orvix Suite\\1.0\\Detector", "PlayOnExit",
        "binary", "01");
    // The root is accepted in lower case, and the bytes may be parted by blanks or commas or by
    // nothing, in either letter case; the dump shows them as DEADBEEF.
    reg("hkcu\\Software\\Vantorel Tech\\Vantorel Orvix Suite\\1.0\\Detector", "Blob", "binary",
        "de ad,BE ef");
    reg("HKCU\\Software\\Vantorel Tech\\Vantorel Orvix Suite\\1.0\\Detector", "NoBytes", "binary", "");

    auto dump = dump_registry(*registry_, "HKCU\\Software\\Vantorel Tech");
    ASSERT_TRUE(dump) << dump.error();
    // Names and data are quoted only where needed, numbers come out in decimal (0x0A as 10) and
    // values keep the order in which they were written. The two backslashes before server are
    // dumped as three: on reading, the first pair becomes one backslash and the third, standing
    // before s, is itself.
    const std::vector<std::string> expected = {
        "\"HKCU\\Software\\Vantorel Tech\\Vantorel Orvix Suite\\1.0\" AppPath sz C:\\ORVIX",
        "\"HKCU\\Software\\Vantorel Tech\\Vantorel Orvix Suite\\1.0\" WavePath sz C:\\ORVIX\\WAVE\\",
        "\"HKCU\\Software\\Vantorel Tech\\Vantorel Orvix Suite\\1.0\" @ sz \"say \\\"hi\\\" \\\\\\server\"",
        "\"HKCU\\Software\\Vantorel Tech\\Vantorel Orvix Suite\\1.0\" MouseInterval dword 10",
        "\"HKCU\\Software\\Vantorel Tech\\Vantorel Orvix Suite\\1.0\" Empty sz \"\"",
        "\"HKCU\\Software\\Vantorel Tech\\Vantorel Orvix Suite\\1.0\\Detector\" PlayOnExit binary 01",
        "\"HKCU\\Software\\Vantorel Tech\\Vantorel Orvix Suite\\1.0\\Detector\" Blob binary DEADBEEF",
        "\"HKCU\\Software\\Vantorel Tech\\Vantorel Orvix Suite\\1.0\\Detector\" NoBytes binary \"\"",
    };
    EXPECT_EQ(*dump, expected);

    // The tree must be gone before the replay; otherwise the last comparison could pass on the old
    // values.
    ASSERT_TRUE(apply_regdel(*registry_, "HKCU\\Software\\Vantorel Tech", std::nullopt));
    EXPECT_FALSE(dump_registry(*registry_, "HKCU\\Software\\Vantorel Tech"));
    for (const auto& line : expected) {
        auto args = split_scenario_line(line);
        ASSERT_EQ(args.size(), 4u) << line;
        reg(args[0].c_str(), args[1].c_str(), args[2].c_str(), args[3].c_str());
    }
    EXPECT_EQ(*dump_registry(*registry_, "HKCU\\Software\\Vantorel Tech"), expected);
}

TEST_F(RegLinesTest, BadArgumentsAndDeletions) {
    struct Case {
        const char* path;
        const char* type;
        const char* data;
    };
    // 4294967296 is 2 to the power of 32, one more than a dword holds. "0x" has no digits after
    // its prefix, and a binary "0" is half a byte.
    const Case bad[] = {
        {"HKXX\\Software", "sz", "x"},      {"HKCU\\Software", "qword", "1"},
        {"HKCU\\Software", "dword", "-1"},  {"HKCU\\Software", "dword", "4294967296"},
        {"HKCU\\Software", "dword", "0x"},  {"HKCU\\Software", "binary", "0"},
        {"HKCU\\Software", "binary", "0g"},
    };
    for (const auto& c : bad)
        EXPECT_FALSE(parse_reg_arguments(c.path, "v", c.type, c.data)) << c.type << " " << c.data;
    auto max = parse_reg_arguments("HKLM\\X", "v", "dword", "4294967295");
    ASSERT_TRUE(max);
    EXPECT_EQ(max->data, reg_dword_data(0xFFFFFFFF));

    reg("HKLM\\Enum\\SCSI\\Drive", "ProductId", "sz", "KX3710B");
    reg("HKLM\\Enum\\SCSI\\Drive", "@", "sz", "default");
    EXPECT_TRUE(apply_regdel(*registry_, "HKLM\\Enum\\SCSI\\Drive", "@"));
    // The value was stored as ProductId, so this also shows that deletion ignores letter case. The
    // next call fails because the value is already gone.
    EXPECT_TRUE(apply_regdel(*registry_, "HKLM\\Enum\\SCSI\\Drive", "productid"));
    EXPECT_FALSE(apply_regdel(*registry_, "HKLM\\Enum\\SCSI\\Drive", "ProductId"));
    // A bare root is refused; only a key below it can be deleted.
    EXPECT_FALSE(apply_regdel(*registry_, "HKLM", std::nullopt));
    // Takes the subkeys SCSI and Drive along with Enum.
    EXPECT_TRUE(apply_regdel(*registry_, "HKLM\\Enum", std::nullopt));
    EXPECT_FALSE(apply_regdel(*registry_, "HKLM\\Enum", std::nullopt));
}

}  // namespace
}  // namespace orvix
