// A program's settings by section and entry: in the registry under the program's key, or in an
// initialisation file.
//
// Rules it keeps:
// - by default the settings go to "<app>.ini" in the Windows folder; set_registry_key(company) moves them to
//   HKEY_CURRENT_USER\Software\<company>\<app>\<section>, use_ini_file(name) to another file;
// - numbers are REG_DWORD values in the registry (a string value reads as its leading digits), decimal text
//   in a file; texts are REG_SZ values;
// - a missing section, entry or key answers the default; writes create what is missing and report failure as
//   false.
#pragma once

#include <string>
#include <string_view>

namespace orvix::appkit {

class Profile {
  public:
    explicit Profile(std::string app_name = {});

    void set_app_name(std::string app_name);
    void set_registry_key(std::string_view company);
    void use_ini_file(std::string file);

    bool uses_registry() const { return !company_.empty(); }
    // HKCU's path of the program's key ("Software\<company>\<app>"), empty in file mode.
    std::string registry_path() const;
    const std::string& ini_file() const { return ini_file_; }

    int get_int(std::string_view section, std::string_view entry, int default_value) const;
    std::string get_string(std::string_view section, std::string_view entry,
                           std::string_view default_value = {}) const;
    bool write_int(std::string_view section, std::string_view entry, int value) const;
    bool write_string(std::string_view section, std::string_view entry, std::string_view value) const;

  private:
    std::string app_name_;
    std::string company_;
    std::string ini_file_;
};

}  // namespace orvix::appkit
