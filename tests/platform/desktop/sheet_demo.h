// A test program with a property sheet of two pages, for scenarios that drive a sheet as a person would: its
// tabs, its pages' controls, a page that refuses to be left, Help, OK.
#pragma once

namespace orvix {

class Machine;

// Adds C:\TEST\SHEETDEMO.EXE ("sheetdemo").
void add_sheet_demo(Machine& machine);

}  // namespace orvix
