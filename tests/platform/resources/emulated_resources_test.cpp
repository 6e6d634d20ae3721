/*
 * Checks resource lookup the way a running program sees it: two scripts are compiled from
 * in-memory files, attached to a program and a library on a simulated machine, and queried from
 * inside the program's main. Most tests hand a lambda to run_in_deck, which builds the machine,
 * starts the program and passes in the resources interface. The program and the library reuse the
 * same ids with different contents, so an answer from the wrong module shows up as a wrong value.
 * The host-side version test needs no program and talks to the object install_resources returns.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/core/machine.h"
#include "platform/resources/emulated_resources.h"
#include "platform/resources/resource_script.h"
#include "script_test_files.h"

namespace orvix {
namespace {

// String 1 and bitmap 1 also exist in the library script with other contents. "Main" names an
// accelerator table here but a menu there, which lets the tests prove that names are kept apart by
// module and by resource type.
constexpr const char* kProgramScript = R"(
STRINGTABLE BEGIN 1 "Media deck" END
1 BITMAP "panel.bmp"
Lamp BITMAP "lamp.bmp"
Main ACCELERATORS BEGIN "^P", 10
 VK_F5, 11, VIRTKEY END
About DIALOG 0, 0, 100, 50 CAPTION "About" BEGIN DEFPUSHBUTTON "OK", IDOK, 5, 5, 30, 12 END
1 VERSIONINFO FILEVERSION 2, 1, 0, 7 PRODUCTVERSION 2, 1 FILETYPE VFT_APP
BEGIN
  BLOCK "StringFileInfo" BEGIN
    BLOCK "040904E4" BEGIN
      VALUE "ProductVersion", "2.1"
      VALUE "CompanyName", "Orvix"
    END
  END
  BLOCK "VarFileInfo" BEGIN VALUE "Translation", 0x409, 1252 END
END
)";

// There is deliberate overlap on id 1 and no VERSIONINFO, so this library also serves as the
// module whose version size must be 0.
constexpr const char* kLibraryScript = R"(
STRINGTABLE BEGIN 1 "Library text" 7 "Seven" END
1 BITMAP "lamp.bmp"
Main MENU BEGIN MENUITEM "&Play", 1 END
)";

// Returns an empty set when parsing fails, after recording the failure. A fatal ASSERT cannot be
// used here because GoogleTest allows it only in functions returning void.
std::shared_ptr<const ResourceSet> compile(const char* script) {
    test::MemoryFiles f;
    std::string panel = test::tiny_bmp(), lamp = test::tiny_bmp();
    // Offset 14 passes the file header and 4 more bytes pass the info header's size field, so this
    // is the low byte of the width, changed from 2 to 9. Once the file header is dropped, the same
    // byte is read at index 4.
    lamp[14 + 4] = 9;  // another width, so the two bitmaps differ
    f.files["panel.bmp"] = panel;
    f.files["lamp.bmp"] = lamp;
    // The reader made by f.input() keeps a pointer to f, so f has to stay alive until parsing is
    // done.
    auto set = parse_resource_script("test.rc", script, f.input());
    EXPECT_TRUE(set) << set.error().message();
    return std::make_shared<const ResourceSet>(set ? *set : ResourceSet{});
}

// A machine with DECK.EXE and MDECKRES.DLL carrying resources; `body` runs inside the program.
void run_in_deck(const std::function<void(Resources&)>& body) {
    Machine m;
    install_resources(m);
    Program prog;
    prog.exe_name = "DECK.EXE";
    prog.display_name = "deck";
    prog.install_dir = "C:\\ORVIX";
    prog.resources = compile(kProgramScript);
    // Without this flag a program that never reached main would leave every assertion in body
    // unexecuted and the test would still pass.
    bool ran = false;
    // The captures are references to locals of this function, which is fine because run_for below
    // executes main before they go away. A failing ASSERT in body leaves body alone, so ran still
    // becomes true.
    prog.main = [&](const StartInfo&) {
        body(sys().resources());
        ran = true;
        return 0;
    };
    m.add_program(std::move(prog));
    Library lib;
    lib.name = "mdeckres.dll";
    lib.install_dir = "C:\\ORVIX";
    lib.resources = compile(kLibraryScript);
    m.add_library(std::move(lib));
    // Everything but the name is empty: no folder and no resources. Tests use it for lookup misses
    // and for the default folder in file names.
    m.add_library(Library{"plain.dll", {}, {}, {}, {}, {}});
    ASSERT_TRUE(m.shell_execute("DECK.EXE"));
    m.run_for(1);
    EXPECT_TRUE(ran);
}

TEST(Resources, StringsOfProgramAndLibraryCutToSize) {
    run_in_deck([](Resources& r) {
        // The library is registered in lower case and loaded here in upper case, so this also
        // checks that module names ignore case.
        const ModuleHandle lib = sys().modules().load_library("MDECKRES.DLL");
        ASSERT_NE(lib, 0u);
        EXPECT_NE(lib, sys().modules().get_module_handle(""));
        // Six bytes match the largest size in the table: five characters and the terminator.
        char text[6];
        struct Case {
            ModuleHandle module;
            int id;
            int size;
            int length;
            const char* text;
        };
        const Case cases[] = {
            {0, 1, 6, 5, "Media"},    // the calling program, cut to size - 1
            {lib, 1, 6, 5, "Libra"},  //
            {lib, 7, 6, 5, "Seven"},  // exactly fits
            {lib, 2, 6, 0, ""},       // no such string
            {lib, 7, 1, 0, ""},       // room for the terminator only
            {0x7777, 1, 6, 0, ""},    // no such module
        };
        for (const auto& c : cases) {
            // Refilling with 'x' removes the previous row's text and terminator. The rows
            // expecting "" therefore pass only if load_string writes a terminator itself, even for
            // a missing string or module.
            std::memset(text, 'x', sizeof text);
            EXPECT_EQ(r.load_string(c.module, c.id, text, c.size), c.length) << c.id;
            EXPECT_STREQ(text, c.text);
        }
        // The platform's own call reads the same strings.
        EXPECT_EQ(sys().modules().load_string(sys().modules().get_module_handle(""), 1, text, 6), 5);
    });
}

TEST(Resources, FindLoadLockBitmapsByNumberAndName) {
    run_in_deck([](Resources& r) {
        const ModuleHandle lib = sys().modules().load_library("mdeckres.dll");
        const ModuleHandle self = sys().modules().get_module_handle("deck.exe");
        // Module 0 stands for the calling program, and "#1" is the text spelling of the numeric id
        // 1. The next check finds the same handle through the program's own handle and the plain
        // number.
        const ResourceHandle by_hash = r.find_resource(0, "#1", RT_BITMAP);
        ASSERT_NE(by_hash, 0u);
        EXPECT_EQ(r.find_resource(self, 1, RT_BITMAP), by_hash);  // the same resource, the same handle
        const ResourceHandle by_name = r.find_resource(self, "lAmP", RT_BITMAP);
        ASSERT_NE(by_name, 0u);
        EXPECT_NE(by_name, by_hash);
        const ResourceHandle in_library = r.find_resource(lib, 1, RT_BITMAP);
        ASSERT_NE(in_library, 0u);
        EXPECT_NE(in_library, by_hash);

        // Access takes three steps: find gives a handle, load turns it into a loaded resource, and
        // lock gives the bytes. The handle was found through self and is used with 0, which must
        // be equivalent.
        const auto* bits = static_cast<const uint8_t*>(r.lock_resource(r.load_resource(0, by_name)));
        ASSERT_NE(bits, nullptr);
        // The file is 14 + 40 + 8 = 62 bytes, so 48 remain: the info header and one padded pixel
        // row.
        EXPECT_EQ(r.sizeof_resource(0, by_name), test::tiny_bmp().size() - 14);
        EXPECT_EQ(bits[0], 40);  // a packed DIB starts with its info header
        EXPECT_EQ(bits[4], 9);   // the lamp's width, not the panel's
        // bitmap_bits goes from name to bytes without handles. Bitmap 1 is lamp.bmp in the
        // library, width 9, and panel.bmp in the program, width 2.
        EXPECT_EQ(r.bitmap_bits(lib, "#1")->at(4), 9);
        EXPECT_EQ(r.bitmap_bits(0, 1)->at(4), 2);

        // Misses: another type, another name, a module without resources, a handle of another module.
        EXPECT_EQ(r.find_resource(0, 1, RT_ICON), 0u);
        EXPECT_EQ(r.find_resource(0, "#2", RT_BITMAP), 0u);
        // The dialog does exist, but find_resource reports 0 for it; dialog_template below is the
        // call that reaches it.
        EXPECT_EQ(r.find_resource(0, "About", RT_DIALOG), 0u);
        EXPECT_EQ(r.find_resource(sys().modules().load_library("plain.dll"), 1, RT_BITMAP), 0u);
        // A resource handle is valid only together with the module it was found in, so the
        // program's handle is refused for the library.
        EXPECT_EQ(r.load_resource(lib, by_hash), 0u);
        EXPECT_EQ(r.sizeof_resource(lib, by_hash), 0u);
        EXPECT_EQ(r.lock_resource(0), nullptr);

        // Accelerators in the platform's byte form: flags, key, command, padding; the last entry marked.
        const ResourceHandle keys = r.find_resource(0, "main", RT_ACCELERATOR);
        // Two entries of 8 bytes each.
        ASSERT_EQ(r.sizeof_resource(0, keys), 16u);
        const auto* k = static_cast<const uint8_t*>(r.lock_resource(r.load_resource(0, keys)));
        // "^P" becomes control code 'P' - 64 = 80 - 64 = 16 with command 10. VK_F5 is 0x74 with
        // command 11, and its flags also carry the end mark 0x80. Each value is stored low byte
        // first.
        EXPECT_EQ(std::vector<uint8_t>(k, k + 16),
                  (std::vector<uint8_t>{0, 0, 16, 0, 10, 0, 0, 0, FVIRTKEY | 0x80, 0, 0x74, 0, 11, 0, 0, 0}));

        // The structured kinds by name.
        ASSERT_NE(r.dialog_template(0, "ABOUT"), nullptr);
        EXPECT_EQ(r.dialog_template(0, "about")->caption, "About");
        EXPECT_EQ(r.menu_template(lib, "Main")->items.at(0).text, "&Play");
        // The program has a "Main", but it is an accelerator table, so asking for a menu of that
        // name must give null.
        EXPECT_EQ(r.menu_template(0, "Main"), nullptr);
        EXPECT_EQ(r.accelerators(0, "MAIN")->size(), 2u);
    });
}

TEST(Resources, VersionInformationOfProgramFiles) {
    run_in_deck([](Resources& r) {
        const std::string exe = sys().modules().get_module_file_name(0);
        const uint32_t size = r.get_file_version_info_size(exe);
        ASSERT_GT(size, 0u);
        std::vector<uint8_t> buffer(size);
        // One byte less than the reported size is refused instead of giving a shortened block. The
        // successful call after it spells the path in lower case.
        EXPECT_FALSE(r.get_file_version_info(exe, size - 1, buffer.data()));
        ASSERT_TRUE(r.get_file_version_info("c:\\orvix\\deck.exe", size, buffer.data()));

        void* value = nullptr;
        uint32_t length = 0;
        // The path "\" selects the fixed part of the block; the longer paths below walk its named
        // blocks.
        ASSERT_TRUE(r.ver_query_value(buffer.data(), "\\", &value, &length));
        ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
        VS_FIXEDFILEINFO fixed;
        // The bytes are copied into a real struct, so the test does not depend on the alignment of
        // value inside the buffer.
        std::memcpy(&fixed, value, sizeof fixed);
        EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
        EXPECT_EQ(fixed.dwStrucVersion, 0x00010000u);
        // Each pair of version numbers fills one 32-bit value, first number in the high word: 2, 1
        // gives 0x00020001 and 0, 7 gives 0x00000007.
        EXPECT_EQ(fixed.dwFileVersionMS, 0x00020001u);
        EXPECT_EQ(fixed.dwFileVersionLS, 0x00000007u);
        EXPECT_EQ(fixed.dwProductVersionMS, 0x00020001u);
        EXPECT_EQ(fixed.dwFileType, 1u);

        struct Case {
            const char* path;
            const char* text;
        };
        for (const Case& c : {Case{"\\StringFileInfo\\040904E4\\ProductVersion", "2.1"},
                              Case{"\\stringfileinfo\\040904e4\\CompanyName", "Orvix"}}) {
            ASSERT_TRUE(r.ver_query_value(buffer.data(), c.path, &value, &length)) << c.path;
            EXPECT_STREQ(static_cast<const char*>(value), c.text);
            // For strings the length includes the terminator, so "2.1" reports 4.
            EXPECT_EQ(length, std::strlen(c.text) + 1);
        }
        ASSERT_TRUE(r.ver_query_value(buffer.data(), "\\VarFileInfo\\Translation", &value, &length));
        ASSERT_EQ(length, 4u);
        const auto* pair = static_cast<const uint8_t*>(value);
        // The translation is binary, two 16-bit values with the low byte first: 0x409 is stored as
        // 09 04, and 1252 (0x4E4) as E4 04.
        EXPECT_EQ(pair[0] | pair[1] << 8, 0x409);
        EXPECT_EQ(pair[2] | pair[3] << 8, 1252);
        EXPECT_FALSE(
            r.ver_query_value(buffer.data(), "\\StringFileInfo\\040904E4\\Missing", &value, &length));
        EXPECT_FALSE(r.ver_query_value(buffer.data(), "\\Nothing", &value, &length));

        // The RT_VERSION resource is the same block.
        const ResourceHandle res = r.find_resource(0, 1, RT_VERSION);
        // The size reported for the file is twice that of the resource, so only the first half of
        // the buffer is compared. The comparison comes after the queries, so they must have left
        // that half unchanged.
        EXPECT_EQ(r.sizeof_resource(0, res) * 2, size);
        EXPECT_EQ(std::memcmp(r.lock_resource(r.load_resource(0, res)), buffer.data(), size / 2), 0);

        // Files without version information: a library without any, a file no module has.
        EXPECT_EQ(r.get_file_version_info_size("C:\\ORVIX\\mdeckres.dll"), 0u);
        EXPECT_EQ(r.get_file_version_info_size("C:\\NOWHERE.EXE"), 0u);
        EXPECT_FALSE(r.get_file_version_info("C:\\NOWHERE.EXE", 4096, buffer.data()));
    });
}

// The host gives a program file a version, as a scenario does for a browser stand-in.
TEST(Resources, HostSetFileVersion) {
    Machine m;
    EmulatedResources& r = install_resources(m);
    VersionInfo v;
    // The high word is the major number, so this is version 4.0. It is set apart from the "4.0"
    // string below, and both are read back separately.
    v.product_version_ms = 0x00040000;
    v.strings["040904B0"]["ProductVersion"] = "4.0";
    r.set_file_version("C:\\Program Files\\Browser\\BROWSER.EXE", v);
    // The version is filed under a mixed-case path and must be found through a lower-case one,
    // although no program is registered there.
    const uint32_t size = r.get_file_version_info_size("c:\\program files\\browser\\browser.exe");
    ASSERT_GT(size, 0u);
    std::vector<uint8_t> buffer(size);
    ASSERT_TRUE(r.get_file_version_info("C:\\Program Files\\Browser\\BROWSER.EXE", size, buffer.data()));
    void* value = nullptr;
    uint32_t length = 0;
    ASSERT_TRUE(
        r.ver_query_value(buffer.data(), "\\StringFileInfo\\040904B0\\ProductVersion", &value, &length));
    EXPECT_STREQ(static_cast<const char*>(value), "4.0");
    ASSERT_TRUE(r.ver_query_value(buffer.data(), "\\", &value, &length));
    VS_FIXEDFILEINFO fixed;
    std::memcpy(&fixed, value, sizeof fixed);
    EXPECT_EQ(fixed.dwProductVersionMS, 0x00040000u);
    // Without translations there is no VarFileInfo block.
    EXPECT_FALSE(r.ver_query_value(buffer.data(), "\\VarFileInfo\\Translation", &value, &length));
}

TEST(Resources, ModuleFileNames) {
    run_in_deck([](Resources&) {
        Modules& mods = sys().modules();
        const ModuleHandle self = mods.get_module_handle("");
        const ModuleHandle lib = mods.load_library("mdeckres.dll");
        const ModuleHandle plain = mods.load_library("plain.dll");
        EXPECT_EQ(mods.get_module_handle("DECK.EXE"), self);
        EXPECT_NE(self, 0u);
        EXPECT_NE(self, lib);
        EXPECT_NE(self, plain);
        EXPECT_EQ(mods.get_module_file_name(0), "C:\\ORVIX\\DECK.EXE");
        EXPECT_EQ(mods.get_module_file_name(self), "C:\\ORVIX\\DECK.EXE");
        EXPECT_EQ(mods.get_module_file_name(lib), "C:\\ORVIX\\mdeckres.dll");
        // With no install folder given, the system folder is reported. The name keeps its
        // registered spelling, as it does for mdeckres.dll above.
        EXPECT_EQ(mods.get_module_file_name(plain), "C:\\WINDOWS\\SYSTEM\\plain.dll");
        EXPECT_EQ(mods.get_module_file_name(0x12345), "");
        // A program's handle is not a library's: no exports behind it.
        EXPECT_EQ(mods.get_proc_address(self, "anything"), nullptr);
    });
}

}  // namespace
}  // namespace orvix
