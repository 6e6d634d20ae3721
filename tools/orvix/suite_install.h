// The programs and libraries installed on every emulated PC that `orvix` boots: the suite's deliverables and
// its tools, as one table from executable name to entry.
#pragma once

namespace orvix {

class Machine;

void install_suite_programs(Machine& machine);

}  // namespace orvix
