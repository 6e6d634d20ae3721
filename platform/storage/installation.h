// The installed suite: what the suite's installer leaves on a fresh emulated PC.
//
// One table of folders, placeholder program files, initialisation-file entries and registry values, laid out
// by install_suite. Installing again writes the same values and keeps files that already exist.
#pragma once

#include <string>

#include "platform/core/result.h"
#include "platform/storage/file_system.h"
#include "platform/storage/registry.h"

namespace orvix {

// The suite's registry key under HKEY_CURRENT_USER and its program folder.
inline constexpr const char* kSuiteRegistryKey = "Software\\Vantorel Tech\\Vantorel Orvix Suite\\1.0";
inline constexpr const char* kSuiteFolder = "C:\\ORVIX";
inline constexpr const char* kWindowsFolder = "C:\\WINDOWS";
// The programs a PC starts when it comes up: one value each under HKEY_LOCAL_MACHINE, the command line.
inline constexpr const char* kRunKey = "Software\\Windows\\CurrentVersion\\Run";

Result<void, std::string> install_suite(Registry& registry, FileSystem& files);

}  // namespace orvix
