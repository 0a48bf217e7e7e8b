// A help document installed for a program "probe" under a scratch prefix, made by the test and
// removed with it: <prefix>/bin is where the executable (and so its help file) would be, and the
// pages are in the given languages.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <system_error>

class InstalledHelp {
 public:
  explicit InstalledHelp(std::initializer_list<const char*> languages) {
    std::string name = (std::filesystem::temp_directory_path() / "probe-help-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) {
      ADD_FAILURE() << "cannot make a scratch folder from " << name;
      return;
    }
    // As the help's own paths are spelt: lexically normal.
    prefix_ = std::filesystem::path(name).lexically_normal();
    for (const char* language : languages) {
      const std::filesystem::path folder = prefix_ / "share/probe/help" / language;
      std::filesystem::create_directories(folder);
      std::ofstream(folder / "index.html") << "<!DOCTYPE html><title>probe</title>";
    }
  }
  ~InstalledHelp() {
    std::error_code error;
    std::filesystem::remove_all(prefix_, error);
  }
  InstalledHelp(const InstalledHelp&) = delete;
  InstalledHelp& operator=(const InstalledHelp&) = delete;

  std::string HelpFile(const char* program = "probe") const {
    return (prefix_ / "bin" / (std::string(program) + ".HLP")).string();
  }
  std::string Page(const char* language) const {
    return (prefix_ / "share/probe/help" / language / "index.html").string();
  }

 private:
  std::filesystem::path prefix_;
};
