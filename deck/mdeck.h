// mdeck: the suite's player for discs and media files (C:\ORVIX\MDECK.EXE), and its resource library
// "mdeckres.dll" beside it.
//
// The program is one modal dialog, the panel, which is its only window; when the panel ends the program ends.
// One copy runs at a time: a counter shared by every copy sends a second one away without a word. Its
// texts, the panel's template and its icon live in the resource library; without the library the program
// ends silently. It is installed as a media player, so its MCI commands are transcript records.
#pragma once

#include "platform/core/machine.h"

namespace orvix::deck {

inline constexpr const char* kExeName = "MDECK.EXE";
inline constexpr const char* kProgramName = "mdeck";
inline constexpr const char* kResourceLibrary = "mdeckres.dll";

// The program and its resource library, for the installed suite's table.
Program mdeck_program();
Library mdeckres_library();

}  // namespace orvix::deck
