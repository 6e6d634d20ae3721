// The file-open dialog's call block, flags, error numbers and control ids, with the platform's own names and
// numbers so that programs read as they were written.
//
// Strings are the caller's: lpstrFilter holds description/pattern pairs, each part ending in a zero and the
// whole in a second zero; lpstrFile (nMaxFile bytes) carries the initial name in and the full path out.
#pragma once

#include <cstdint>

#include "platform/core/system.h"
#include "platform/dialogs/dialog_codes.h"

namespace orvix {

// A hook sees the dialog's messages before the dialog does (TRUE: handled); WM_INITDIALOG reaches it after
// the dialog has filled its controls, with lParam the OPENFILENAME.
using OfnHookProc = DlgProc;

struct OPENFILENAME {
    uint32_t lStructSize = 0;  // sizeof(OPENFILENAME)
    Hwnd hwndOwner = 0;
    uintptr_t hInstance = 0;
    const char* lpstrFilter = nullptr;
    char* lpstrCustomFilter = nullptr;  // not kept
    uint32_t nMaxCustFilter = 0;
    uint32_t nFilterIndex = 0;  // 1-based; 0 is taken as the first pair
    char* lpstrFile = nullptr;
    uint32_t nMaxFile = 0;
    char* lpstrFileTitle = nullptr;
    uint32_t nMaxFileTitle = 0;
    const char* lpstrInitialDir = nullptr;  // null: the process's current directory
    const char* lpstrTitle = nullptr;       // null: "Open"
    uint32_t Flags = 0;
    uint16_t nFileOffset = 0;     // out: where the name starts in lpstrFile
    uint16_t nFileExtension = 0;  // out: where the extension starts (after the dot); the end without one
    const char* lpstrDefExt = nullptr;  // not kept
    Lparam lCustData = 0;
    OfnHookProc lpfnHook;                  // with OFN_ENABLEHOOK
    const char* lpTemplateName = nullptr;  // not kept
};

// Flags.
inline constexpr uint32_t OFN_READONLY = 0x00000001;
inline constexpr uint32_t OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr uint32_t OFN_HIDEREADONLY = 0x00000004;
inline constexpr uint32_t OFN_NOCHANGEDIR = 0x00000008;
inline constexpr uint32_t OFN_SHOWHELP = 0x00000010;
inline constexpr uint32_t OFN_ENABLEHOOK = 0x00000020;
inline constexpr uint32_t OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr uint32_t OFN_FILEMUSTEXIST = 0x00001000;

// The extended error of the last call (comm_dlg_extended_error); 0 after OK or a person's cancel.
inline constexpr uint32_t CDERR_STRUCTSIZE = 0x0001;
inline constexpr uint32_t CDERR_INITIALIZATION = 0x0002;
inline constexpr uint32_t FNERR_INVALIDFILENAME = 0x3002;
inline constexpr uint32_t FNERR_BUFFERTOOSMALL = 0x3003;

// The registered message the owner gets when the Help button is pressed: wParam the dialog, lParam the
// OPENFILENAME.
inline constexpr const char* HELPMSGSTRING = "commdlg_help";

// The dialog's controls.
inline constexpr int pshHelp = 0x040E;
inline constexpr int stc1 = 0x0440;  // "Look in:"
inline constexpr int stc2 = 0x0441;  // "Files of type:"
inline constexpr int stc3 = 0x0442;  // "File name:"
inline constexpr int lst1 = 0x0460;  // folders and files
inline constexpr int cmb1 = 0x0470;  // the filter's descriptions
inline constexpr int cmb2 = 0x0471;  // the folder and its ancestors, and the drives
inline constexpr int edt1 = 0x0480;  // the file name

}  // namespace orvix
