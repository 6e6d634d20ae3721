// The navigator's texts by string id: what "webnavres.dll" holds, with the program's own copy behind it.
//
// Rules kept: a text is taken from the resource library when the library has the id; otherwise the program's
// own table answers (registry value names, key maps, message texts), so a library without some strings
// still leaves a working program. Ids and texts are the ones the resource script uses; tests check that the
// two agree.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/system.h"

namespace orvix::webnav {

// Resource ids.
inline constexpr int kTemplateId = 300;         // document template: string, menu, accelerators
inline constexpr int kAboutDialogId = 100;      // the about box
inline constexpr int kStrProgramName = 110;     // "Orvix Web"
inline constexpr int kStrMessageTitle = 57344;  // the title of message boxes
// Registry value names.
inline constexpr int kStrTypeUsed = 111, kStrNTimeout = 112, kStrNumericNavigation = 113, kStrPrevP = 114,
                     kStrExitXBrowser = 115, kStrMethod = 116, kStrServer = 117, kStrServerPath = 118,
                     kStrAppName = 119, kStrFrame01 = 120, kStrFrame02 = 121, kStrXCaption = 122,
                     kStrKeymap = 123, kStrLang = 124;
// Message texts.
inline constexpr int kStrNoResourceLibrary = 140, kStrRegisterFailed = 141, kStrUseNextBrowser = 142,
                     kStrBrowserBusy = 143, kStrNoBrowser = 144, kStrNoNetscapeLinks = 145,
                     kStrDefaultBrowserName = 146, kStrVerboseSetFirst = 147;
// Button labels, 29 of them, and the language names.
inline constexpr int kFirstButtonLabel = 210, kButtonLabelCount = 29;
inline constexpr int kFirstLanguageName = 340, kLanguageCount = 10;

// The program's own text of the id; empty when it has none.
std::string_view builtin_text(int id);

// The text of `id` from `library` (0: none), else the program's own.
std::string load_text(ModuleHandle library, int id);

}  // namespace orvix::webnav
