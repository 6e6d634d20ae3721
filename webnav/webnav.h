// webnav: the suite's web navigator (C:\ORVIX\WEBNAV.EXE) and its resource library "webnavres.dll".
//
// The navigator lets the remote browse with a browser installed on the PC. It registers with the service,
// connects to the first browser of its list that answers (starting it when needed), and turns the remote's
// buttons into the browser's keystrokes; the digits and Enter open a page's numbered links. Its window
// stays hidden unless started with /icon. One copy runs at a time.
#pragma once

#include "platform/core/machine.h"

namespace orvix::webnav {

inline constexpr const char* kExeName = "WEBNAV.EXE";
inline constexpr const char* kProgramName = "webnav";
inline constexpr const char* kResourceLibrary = "webnavres.dll";

Program webnav_program();
Library webnavres_library();

}  // namespace orvix::webnav
