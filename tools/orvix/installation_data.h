// Installation data built into orvix: files the suite's installer lays out on drive C: (the model button
// files), generated from the source tree at build time.
#pragma once

#include <string>
#include <vector>

namespace orvix {

struct InstallationFile {
    std::string path;  // in the emulated PC, e.g. C:\ORVIX\vt16x.rcb
    std::string contents;
};

const std::vector<InstallationFile>& installation_files();

}  // namespace orvix
