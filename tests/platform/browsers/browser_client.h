// A small test program that talks to a browser stand-in as the web navigator does, and says what it saw as
// `client` records:
//
//   BCLIENT.EXE SERVICE poke|request network|cache URL
//
// It waits for the browser's DDE service, lists its windows, asks for the window's information, registers
// for the URL echo (by poke or by request), opens URL, waits for the echo, reads the page's source (through
// the "Netscape.Network.1" object, or from the internet cache with "wininet.dll" offline, retrying while the
// page is not there yet), and unregisters.
#pragma once

namespace orvix {

class Machine;

inline constexpr char kClientService[] = "BCLIENT";

void add_browser_client(Machine& machine);

}  // namespace orvix
