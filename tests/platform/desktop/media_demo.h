// A test media player: `MEDIADEMO.EXE TYPE ELEMENT` opens the MCI device TYPE on ELEMENT, plays it to its end
// and says how long that took, for scenarios that play each kind of medium (its MCI commands are `mci` records).
#pragma once

namespace orvix {

class Machine;

// Adds C:\TEST\MEDIADEMO.EXE ("mediademo").
void add_media_demo(Machine& machine);

}  // namespace orvix
