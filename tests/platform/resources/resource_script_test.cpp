/*
 * Checks the resource script compiler from text to finished tables. One large script, its header
 * and its pictures are served from memory, and the resulting set is compared with hand-computed
 * styles, flags and ids. A table of small broken scripts then pins down the exact error text,
 * including file and line, and a last test covers how names given as text are interpreted.
 * Expected values are written mostly as numbers, so they also check the compiler's own table of
 * constants.
 */
#include <gtest/gtest.h>

#include "platform/resources/resource_script.h"
#include "script_test_files.h"

namespace orvix {
namespace {

using test::MemoryFiles;

constexpr const char* kHeader = R"(// ids shared with the program
#pragma once
#define IDS_TITLE   100
#define IDS_TABBED  0x65L
#define IDD_ABOUT   200
#define IDC_NAME    1001
#define IDM_MAIN    300
#define IDM_OPEN    (IDM_MAIN + 1)
#define MAKE_ID(x)  ((x) + 1)
int ignored_declaration(void);
)";

// The order of the dialog's controls matters: the test matches them by position with its table of
// expected values. The conditional block at the top proves that the header's defines are visible,
// since otherwise #error would stop the compilation, and that skipped lines are not parsed.
constexpr const char* kScript = R"(#include "ids.h"
/* every kind of resource
   in one script */
#define EXTRA_STYLE WS_VSCROLL | ES_MULTILINE
#ifdef IDS_TITLE
#define TITLE_SEEN 1
#else
#error the header was not read
#endif
#ifndef TITLE_SEEN
this line is skipped { unbalanced
#endif

STRINGTABLE DISCARDABLE
BEGIN
    IDS_TITLE, "Media ""Deck"""
    IDS_TABBED "a\tb\\c\nd"
    102 "joined " "text"
END

IDD_ABOUT DIALOG DISCARDABLE 10, 20, 180, 90
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "About"
FONT 8, "Sans"
MENU IDM_MAIN
BEGIN
    LTEXT "Name:", -1, 5, 5, 40, 8
    RTEXT "R", 2, 5, 15, 40, 8
    CTEXT "C", 3, 5, 25, 40, 8, SS_NOPREFIX
    PUSHBUTTON "Cancel", IDCANCEL, 5, 35, 40, 14, NOT WS_TABSTOP
    DEFPUSHBUTTON "OK", IDOK, 50, 35, 40, 14
    CHECKBOX "c1", 10, 0, 0, 1, 1
    AUTOCHECKBOX "c2", 11, 0, 0, 1, 1
    STATE3 "c3", 12, 0, 0, 1, 1
    AUTO3STATE "c4", 13, 0, 0, 1, 1
    RADIOBUTTON "r1", 14, 0, 0, 1, 1
    AUTORADIOBUTTON "r2", 15, 0, 0, 1, 1
    GROUPBOX "g", 16, 0, 0, 1, 1
    EDITTEXT IDC_NAME, 50, 5, 100, 12, EXTRA_STYLE, WS_EX_CLIENTEDGE
    LISTBOX 17, 0, 0, 1, 1
    COMBOBOX 18, 0, 0, 1, 1, CBS_DROPDOWNLIST
    SCROLLBAR 19, 0, 0, 1, 1
    ICON 1, 20, 150, 60
    ICON "LOGO", 21, 150, 70, 16, 16
    CONTROL "", 22, "msctls_trackbar32", TBS_AUTOTICKS | WS_TABSTOP, 5, 60, 100, 15
    CONTROL 7, 23, STATIC, SS_BITMAP, 5, 75, 0, 0
END

settings DIALOGEX 0, 0, 200, 100, 77
STYLE DS_SETFONT | WS_CHILD
EXSTYLE WS_EX_CONTROLPARENT
FONT 9, "Serif", 700, 1, 0
CLASS "DeckDialog"
{
    CONTROL "Go", 0x10000, "Button", BS_PUSHBUTTON, 1, 2, 3, 4, WS_EX_STATICEDGE, 555
    EDITTEXT 5, 1, 1, 1, 1, ES_NUMBER, 0, 66
}

IDM_MAIN MENU
BEGIN
    POPUP "&File"
    BEGIN
        MENUITEM "&Open...\tCtrl+O", IDM_OPEN
        MENUITEM SEPARATOR
        POPUP "Recent", GRAYED
        BEGIN
            MENUITEM "One", 310, CHECKED, MENUBREAK
            MENUITEM "Two", 311, INACTIVE MENUBARBREAK
        END
    END
    MENUITEM "&Help", 320, HELP
END

ExMenu MENUEX
BEGIN
    POPUP "&View", 400, MFT_STRING, MFS_ENABLED, 9
    BEGIN
        MENUITEM "Big", 401, MFT_RADIOCHECK, MFS_CHECKED | MFS_DEFAULT
        MENUITEM "", 0, MFT_SEPARATOR
        MENUITEM "Small", 402,, MFS_GRAYED
    END
END

Keys ACCELERATORS
BEGIN
    "^C", 500
    "a", 501
    "a", 502, VIRTKEY, CONTROL, SHIFT
    65, 503, ASCII, ALT
    VK_F5, 504, VIRTKEY, NOINVERT
    VK_DELETE, 505, VIRTKEY, ALT
END

1 BITMAP "art/panel.bmp"
Lamp BITMAP MOVEABLE PURE "art\\lamp.bmp"
1 ICON "app.ico"
2 CURSOR "hand.cur"

VS_VERSION_INFO VERSIONINFO
FILEVERSION 1, 2, 3, 4
PRODUCTVERSION 5, 6
FILEFLAGSMASK VS_FFI_FILEFLAGSMASK
FILEFLAGS VS_FF_PRERELEASE
FILEOS VOS_NT_WINDOWS32
FILETYPE VFT_APP
FILESUBTYPE VFT2_UNKNOWN
BEGIN
    BLOCK "StringFileInfo"
    BEGIN
        BLOCK "040904E4"
        BEGIN
            VALUE "ProductVersion", "5.6\0"
            VALUE "FileDescription", "Deck"
        END
    END
    BLOCK "VarFileInfo"
    BEGIN
        VALUE "Translation", 0x409, 1252
    END
END
)";

// Keys are full paths, while the script names files relative to its own folder, res. The lamp is
// missing there, so it is found only when gen is searched, and its path is written with a
// backslash in the script.
MemoryFiles all_kinds_files() {
    MemoryFiles f;
    f.files["res/deck.rc"] = kScript;
    f.files["res/ids.h"] = kHeader;
    f.files["res/art/panel.bmp"] = test::tiny_bmp();
    f.files["gen/art/lamp.bmp"] = test::tiny_bmp();  // found through the include folders
    f.files["res/app.ico"] = test::tiny_ico(1);
    f.files["res/hand.cur"] = test::tiny_ico(2);
    return f;
}

TEST(ResourceScript, EveryKindOfResource) {
    MemoryFiles f = all_kinds_files();
    ScriptInput in = f.input();
    in.include_dirs = {"gen"};
    std::vector<std::string> deps;
    // Unlike parse_resource_script, this call takes only the path and fetches the script text
    // through the reader.
    auto set = compile_resource_script("res/deck.rc", in, &deps);
    ASSERT_TRUE(set) << set.error().message();
    // Dependencies are listed in the order they are met, under the path that was actually opened,
    // and the script itself is not among them.
    EXPECT_EQ(deps, (std::vector<std::string>{"res/ids.h", "res/art/panel.bmp", "gen/art/lamp.bmp",
                                              "res/app.ico", "res/hand.cur"}));

    // Strings: escapes, doubled quotes, hexadecimal ids with L, joined pieces.
    EXPECT_EQ(set->strings, (std::map<uint16_t, std::string>{
                                {100, "Media \"Deck\""}, {101, "a\tb\\c\nd"}, {102, "joined text"}}));

    // DIALOG: default styles of each short form, explicit styles on top, NOT clearing one.
    const DialogTemplate& about = set->dialogs.at(ResourceName(uint16_t{200}));
    EXPECT_FALSE(about.extended);
    // The given styles add up as WS_POPUP 0x80000000, WS_CAPTION 0xC00000, WS_SYSMENU 0x80000 and
    // DS_MODALFRAME 0x80.
    EXPECT_EQ(about.style, 0x80C80080u | 0x40u);  // given styles plus DS_SETFONT for FONT
    EXPECT_EQ(about.caption, "About");
    EXPECT_EQ(about.font_size, 8);
    EXPECT_EQ(about.font_face, "Sans");
    // MENU IDM_MAIN is replaced through the header's define, so the name is the number 300 and not
    // the text.
    EXPECT_EQ(about.menu, ResourceName(uint16_t{300}));
    EXPECT_EQ(about.cx, 180);
    // Must stop the test on a mismatch, because the loop below uses the same index for the table
    // of 20 rows.
    ASSERT_EQ(about.controls.size(), 20u);
    // One row per control, in script order. The class is a number for the predefined window
    // classes and text for others.
    struct Expected {
        uint32_t id;
        ClassName cls;
        uint32_t style;
    };
    // Every row includes these two bits, although no control of this dialog spells them out: the
    // compiler adds them to short forms and to CONTROL alike.
    const uint32_t cv = 0x50000000;  // WS_CHILD | WS_VISIBLE
    // Given styles are combined with the defaults of the form. EDITTEXT starts with WS_BORDER
    // 0x800000 and WS_TABSTOP 0x10000 and gains 0x200000 and 4 from EXTRA_STYLE. COMBOBOX has 1 |
    // 3 = 3 plus the tab stop. PUSHBUTTON would carry 0x10000 too, but NOT WS_TABSTOP clears it
    // and leaves just cv.
    const Expected expected[] = {
        {0xFFFF, uint16_t{0x82}, cv | 0x20000},                // LTEXT: SS_LEFT | WS_GROUP, id -1 in 16 bits
        {2, uint16_t{0x82}, cv | 0x20002},                     // RTEXT
        {3, uint16_t{0x82}, cv | 0x20001 | 0x80},              // CTEXT | SS_NOPREFIX
        {2, uint16_t{0x80}, cv},                               // PUSHBUTTON, NOT WS_TABSTOP
        {1, uint16_t{0x80}, cv | 0x10001},                     // DEFPUSHBUTTON
        {10, uint16_t{0x80}, cv | 0x10002},                    // CHECKBOX
        {11, uint16_t{0x80}, cv | 0x10003},                    // AUTOCHECKBOX
        {12, uint16_t{0x80}, cv | 0x10005},                    // STATE3
        {13, uint16_t{0x80}, cv | 0x10006},                    // AUTO3STATE
        {14, uint16_t{0x80}, cv | 0x10004},                    // RADIOBUTTON
        {15, uint16_t{0x80}, cv | 0x10009},                    // AUTORADIOBUTTON
        {16, uint16_t{0x80}, cv | 0x7},                        // GROUPBOX
        {1001, uint16_t{0x81}, cv | 0x810000 | 0x200000 | 4},  // EDITTEXT + WS_VSCROLL | ES_MULTILINE
        {17, uint16_t{0x83}, cv | 0x800001},                   // LISTBOX: LBS_NOTIFY | WS_BORDER
        {18, uint16_t{0x85}, cv | 0x10003},                    // COMBOBOX: CBS_SIMPLE | CBS_DROPDOWNLIST
        {19, uint16_t{0x84}, cv},                              // SCROLLBAR
        {20, uint16_t{0x82}, cv | 3},                          // ICON
        {21, uint16_t{0x82}, cv | 3},
        {22, std::string("msctls_trackbar32"), cv | 0x10001},  // CONTROL with a registered class
        {23, uint16_t{0x82}, cv | 0xE},                        // CONTROL with a class keyword
    };
    for (size_t i = 0; i < about.controls.size(); ++i) {
        // Puts the control's position into each failure message, as the comparisons alone would
        // not tell which one differs.
        SCOPED_TRACE(i);
        EXPECT_EQ(about.controls[i].id, expected[i].id);
        EXPECT_EQ(about.controls[i].class_name, expected[i].cls);
        EXPECT_EQ(about.controls[i].style, expected[i].style);
    }
    EXPECT_EQ(about.controls[0].text, ControlText(std::string("Name:")));
    EXPECT_EQ(about.controls[12].ex_style, 0x200u);
    // For ICON the first operand is a resource name, so an unquoted 1 is kept as a number. Control
    // 17 below has the text form and an explicit size.
    EXPECT_EQ(about.controls[16].text, ControlText(uint16_t{1}));
    EXPECT_EQ(about.controls[16].cx, 0);  // an icon's size comes from its picture
    EXPECT_EQ(about.controls[17].text, ControlText(std::string("LOGO")));
    EXPECT_EQ(about.controls[17].cy, 16);
    EXPECT_EQ(about.controls[19].text, ControlText(uint16_t{7}));

    // DIALOGEX: help ids, full font, class, 32-bit control ids, names in upper case.
    const DialogTemplate& ex = set->dialogs.at(ResourceName(std::string("SETTINGS")));
    EXPECT_TRUE(ex.extended);
    // The fifth number after DIALOGEX is the dialog's help id.
    EXPECT_EQ(ex.help_id, 77u);
    // WS_CHILD 0x40000000 and DS_SETFONT 0x40. The script names DS_SETFONT and the FONT statement
    // implies it as well; being combined bit by bit, it counts once.
    EXPECT_EQ(ex.style, 0x40000040u);
    EXPECT_EQ(ex.ex_style, 0x10000u);
    EXPECT_EQ(ex.font_weight, 700);
    EXPECT_TRUE(ex.font_italic);
    EXPECT_EQ(ex.window_class, ClassName(std::string("DeckDialog")));
    ASSERT_EQ(ex.controls.size(), 2u);
    // The extended form keeps 32 bits of the id, whereas the -1 in the plain dialog above was cut
    // to 0xFFFF.
    EXPECT_EQ(ex.controls[0].id, 0x10000u);
    // The quoted "Button" becomes the predefined class number just as a bare keyword would, while
    // an unfamiliar quoted name such as the trackbar's stays text.
    EXPECT_EQ(ex.controls[0].class_name, ClassName(uint16_t{0x80}));
    EXPECT_EQ(ex.controls[0].help_id, 555u);
    EXPECT_EQ(ex.controls[0].ex_style, 0x20000u);
    // EDITTEXT has no text operand, so its numbers run id, position, style, extended style, help
    // id. The 0 before 66 fills the extended style's place.
    EXPECT_EQ(ex.controls[1].help_id, 66u);

    // MENU: nested pop-ups and every option.
    const MenuTemplate& menu = set->menus.at(ResourceName(uint16_t{300}));
    ASSERT_EQ(menu.items.size(), 2u);
    const auto& file = menu.items[0];
    EXPECT_EQ(file.flags, MF_POPUP);
    ASSERT_EQ(file.popup.size(), 3u);
    EXPECT_EQ(file.popup[0].text, "&Open...\tCtrl+O");
    // The id comes from a define that uses another define: IDM_MAIN + 1 = 301.
    EXPECT_EQ(file.popup[0].id, 301u);
    EXPECT_EQ(file.popup[1].flags, MF_SEPARATOR);
    EXPECT_EQ(file.popup[2].flags, MF_POPUP | MF_GRAYED);
    ASSERT_EQ(file.popup[2].popup.size(), 2u);
    EXPECT_EQ(file.popup[2].popup[0].flags, MF_CHECKED | MF_MENUBREAK);
    // INACTIVE maps to MF_DISABLED, and the two options are separated by a space only, so the
    // comma between options is optional.
    EXPECT_EQ(file.popup[2].popup[1].flags, MF_DISABLED | MF_MENUBARBREAK);
    EXPECT_EQ(menu.items[1].flags, MF_HELP);

    // MENUEX: ids on pop-ups, types and states, an empty field.
    const MenuTemplate& exmenu = set->menus.at(ResourceName(std::string("EXMENU")));
    ASSERT_EQ(exmenu.items.size(), 1u);
    EXPECT_EQ(exmenu.items[0].id, 400u);
    ASSERT_EQ(exmenu.items[0].popup.size(), 3u);
    // In MENUEX the type and the state are separate fields that end up in one flags value: 0x200
    // comes from MFT_RADIOCHECK, the rest from the state.
    EXPECT_EQ(exmenu.items[0].popup[0].flags, 0x200u | MF_CHECKED | MF_DEFAULT);
    EXPECT_EQ(exmenu.items[0].popup[1].flags, MF_SEPARATOR);
    // The empty field between the two commas counts as type 0, so MFS_GRAYED still lands in the
    // state. It sets both flags, unlike GRAYED in a plain MENU, which gives MF_GRAYED alone.
    EXPECT_EQ(exmenu.items[0].popup[2].flags, MF_GRAYED | MF_DISABLED);
    EXPECT_EQ(exmenu.items[0].popup[2].id, 402u);

    // Accelerators of each form.
    const AcceleratorTable& keys = set->accelerators.at(ResourceName(std::string("KEYS")));
    ASSERT_EQ(keys.size(), 6u);
    // "^C" becomes the control code 67 - 64 = 3. A quoted letter keeps its case as a character,
    // 'a', but is raised to 'A' with VIRTKEY, since virtual key codes of letters are the
    // upper-case ones. VK_F5 is 0x74 and VK_DELETE 0x2E.
    const Accelerator want[] = {
        {0, 3, 500},
        {0, 'a', 501},
        {FVIRTKEY | FCONTROL | FSHIFT, 'A', 502},
        {FALT, 65, 503},
        {FVIRTKEY | FNOINVERT, 0x74, 504},
        {FVIRTKEY | FALT, 0x2E, 505},
    };
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(keys[i].flags, want[i].flags);
        EXPECT_EQ(keys[i].key, want[i].key);
        EXPECT_EQ(keys[i].cmd, want[i].cmd);
    }

    // Pictures: a bitmap loses its file header, icons and cursors stay whole.
    EXPECT_EQ(set->bitmaps.at(ResourceName(uint16_t{1})).size(), test::tiny_bmp().size() - 14);
    EXPECT_EQ(set->bitmaps.at(ResourceName(uint16_t{1}))[0], 40);  // the info header's size comes first
    // MOVEABLE and PURE before the file name are accepted without effect on the lookup, and the
    // name Lamp is stored in upper case.
    EXPECT_TRUE(set->bitmaps.count(ResourceName(std::string("LAMP"))));
    EXPECT_EQ(set->icons.at(ResourceName(uint16_t{1})).size(), test::tiny_ico().size());
    // Byte 2 of the directory is the type, 2 for a cursor, so the header is still in place.
    EXPECT_EQ(set->cursors.at(ResourceName(uint16_t{2}))[2], 2);

    // Version information.
    ASSERT_TRUE(set->version);
    const VersionInfo& v = *set->version;
    // Two version numbers share one value, the first in the high word: 1, 2 gives 0x00010002 and
    // 3, 4 gives 0x00030004.
    EXPECT_EQ(v.file_version_ms, 0x00010002u);
    EXPECT_EQ(v.file_version_ls, 0x00030004u);
    EXPECT_EQ(v.product_version_ms, 0x00050006u);
    // PRODUCTVERSION gives only 5, 6; the two missing numbers count as 0.
    EXPECT_EQ(v.product_version_ls, 0u);
    EXPECT_EQ(v.file_flags_mask, 0x3Fu);
    EXPECT_EQ(v.file_flags, 2u);
    EXPECT_EQ(v.file_os, 0x40004u);
    EXPECT_EQ(v.file_type, 1u);
    // The script ends this value with an explicit \0, which is dropped, so the stored text has no
    // NUL at its end.
    EXPECT_EQ(v.strings.at("040904E4").at("ProductVersion"), "5.6");
    EXPECT_EQ(v.strings.at("040904E4").at("FileDescription"), "Deck");
    EXPECT_EQ(v.translations, (std::vector<std::pair<uint16_t, uint16_t>>{{0x409, 1252}}));
}

// The full message is compared, so changing the wording or the reported line in the compiler means
// changing this table.
TEST(ResourceScript, MalformedScriptsSayWhereAndWhy) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"1 MENU\n\n  POPUP \"x\"", "menu.rc:3: expected BEGIN or {"},
        {"STRINGTABLE\nBEGIN\n 1 \"a\"\n 1 \"b\"\nEND", "menu.rc:4: duplicate string id 1"},
        {"STRINGTABLE\nBEGIN\n 1 \"never ends\nEND", "menu.rc:3: unterminated string"},
        {"STRINGTABLE\nBEGIN\n 70000 \"x\"\nEND", "menu.rc:3: string id 70000 does not fit in 16 bits"},
        {"1 DIALOG 0, 0, 10\nBEGIN\nEND", "menu.rc:2: expected ',' but found 'BEGIN'"},
        {"1 DIALOG 0,0,1,1\nSTYLE WS_NOSUCH\nBEGIN\nEND", "menu.rc:2: unknown name WS_NOSUCH"},
        {"1 DIALOG 0,0,1,1\nBEGIN\n  BUTTON \"x\", 1, 0,0,1,1\nEND",
         "menu.rc:3: unknown control statement BUTTON"},
        {"1 DIALOG 0,0,1,1\nBEGIN\n  PUSHBUTTON \"x\", 1, 0,0,1,1, 0, 0, 5\nEND",
         "menu.rc:3: a help id needs DIALOGEX"},
        {"1 DIALOG 0,0,1,1\nBEGIN\n  CONTROL \"x\", 1, Slider, 0, 0,0,1,1\nEND",
         "menu.rc:3: unknown control class Slider"},
        {"1 DIALOG 0,0,1,1\nFONT 8, \"A\", 700\nBEGIN\nEND",
         "menu.rc:2: FONT of a DIALOG takes a size and a face only"},
        {"1 MENU\nBEGIN\n  ITEM \"x\", 1\nEND", "menu.rc:3: expected MENUITEM or POPUP"},
        {"1 MENU\nBEGIN\n  MENUITEM \"x\", 1, BOLD\nEND", "menu.rc:3: expected a menu option"},
        {"1 ACCELERATORS\nBEGIN\n  \"^C\", 1, VIRTKEY\nEND",
         "menu.rc:3: a control character cannot be VIRTKEY"},
        {"1 ACCELERATORS\nBEGIN\n  \"ab\", 1\nEND",
         "menu.rc:3: an accelerator key is one character or ^ and a letter"},
        {"1 ACCELERATORS\nBEGIN\n  \"a\", 1, SHIFT\nEND", "menu.rc:3: SHIFT and CONTROL need VIRTKEY"},
        {"1 BITMAP \"missing.bmp\"", "menu.rc:1: cannot open file \"missing.bmp\""},
        {"1 BITMAP \"menu.rc\"", "menu.rc:1: \"menu.rc\": not a BMP file"},
        {"1 RCDATA \"x\"", "menu.rc:1: unknown resource type RCDATA"},
        {"1 VERSIONINFO\nBEGIN\n BLOCK \"Other\"\n BEGIN\n END\nEND", "menu.rc:3: unknown BLOCK \"Other\""},
        {"1 VERSIONINFO\nBEGIN\nEND\n2 VERSIONINFO\nBEGIN\nEND", "menu.rc:4: more than one VERSIONINFO"},
        {"#include \"nothere.h\"", "menu.rc:1: cannot open include file \"nothere.h\""},
        {"#ifdef X\n1 MENU BEGIN END\n", "menu.rc:1: missing #endif"},
        {"\n#endif", "menu.rc:2: #endif without #ifdef"},
        {"#if 1\n#endif", "menu.rc:1: unsupported directive #if"},
        {"#define F(x) x", "menu.rc:1: function-like macro F is not supported"},
        {"#include \"loop.rc\"", "loop.rc:1: #include nested too deeply"},
        {"1 MENU\nBEGIN\n  MENUITEM \"x\", 0x1G\nEND", "menu.rc:3: bad number"},
        {"1 MENU\nBEGIN\n  MENUITEM \"x\", 99999999999\nEND", "menu.rc:3: number too large"},
        {"1 MENU\nBEGIN\n  MENUITEM \"x\", 1 @\nEND", "menu.rc:3: unexpected character '@'"},
        {"1 MENU\nBEGIN\n  MENUITEM \"x\", 1\n", "menu.rc:4: expected END or }"},
        {"1 MENU BEGIN END\n1 MENU BEGIN END", "menu.rc:2: duplicate MENU resource"},
        {"1 DIALOG 0,0,1,1 BEGIN LTEXT \"a\" 1, 0,0,1,1 END", "menu.rc:1: expected ',' but found 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        MemoryFiles f;
        // The script is also stored as a file, so the case that names menu.rc as its bitmap can
        // open it and fail on the contents instead of on a missing file.
        f.files["menu.rc"] = c.script;
        // A file that includes itself, needed by the nesting case. Its error names loop.rc because
        // the limit is hit inside that file.
        f.files["loop.rc"] = "#include \"loop.rc\"\n";
        auto set = parse_resource_script("menu.rc", c.script, f.input());
        // Fatal, because error() may be asked for only when parsing has failed.
        ASSERT_FALSE(set);
        EXPECT_EQ(set.error().message(), c.error);
    }
}

// "#" followed by digits gives a number, provided that nothing else follows and the value fits in
// 16 bits. "#1x" and "#99999" (above 65535) fail one condition each and are kept as upper-case
// names instead of being rejected.
TEST(ResourceScript, ResourceNamesFromText) {
    EXPECT_EQ(resource_name_from_text("#12"), ResourceName(uint16_t{12}));
    EXPECT_EQ(resource_name_from_text("panel"), ResourceName(std::string("PANEL")));
    EXPECT_EQ(resource_name_from_text("#1x"), ResourceName(std::string("#1X")));
    EXPECT_EQ(resource_name_from_text("#99999"), ResourceName(std::string("#99999")));
}

}  // namespace
}  // namespace orvix
