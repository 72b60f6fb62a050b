#pragma once
// An asset folder of its own for one test, with files written into it.

#include <filesystem>
#include <string>

#include "headless/temp_folder.h"

namespace racecore::headless::testing {

class TempAssets {
 public:
  void Write(const std::string& file, const std::string& text) {
    const std::filesystem::path path = m_folder.Path() / file;
    std::filesystem::create_directories(path.parent_path());
    WriteBytes(path, text);
  }
  std::string Dir() const { return m_folder.Path().string(); }

 private:
  TempFolder m_folder;
};

}  // namespace racecore::headless::testing
