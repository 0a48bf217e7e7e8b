/*
 * Probes the disk for the installed HTML page of a help file, one language at a time, and
 * remembers the last viewer start so that repeats can be held back.
 */
#include "platform/window/help_viewer.h"

#include <filesystem>
#include <system_error>

std::string HelpDocumentPath(const std::string& helpFile,
                             const std::vector<std::string>& languages) {
  const std::filesystem::path file(helpFile);
  // Without the executable's place there is nowhere to look (not the working folder).
  if (!file.is_absolute()) {
    return {};
  }
  const std::filesystem::path root = file.parent_path() / ".." / "share" / file.stem() / "help";
  const auto page = [&root](const std::string& language) {
    const std::filesystem::path path = (root / language / "index.html").lexically_normal();
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? path.string() : std::string();
  };
  for (const std::string& language : languages) {
    // An empty language would vanish from the path and test help/index.html itself.
    if (std::string path = language.empty() ? std::string() : page(language); !path.empty()) {
      return path;
    }
  }
  return {};
}

bool HelpViewerGate::StartedRecently(Clock::time_point now) const {
  // Without the flag, a zero lastStart_ could pass for a recent start. At exactly 3000 ms the
  // answer is already false.
  return started_ && now - lastStart_ < kHelpRepeatInterval;
}

void HelpViewerGate::NoteStarted(Clock::time_point now) {
  started_ = true;
  lastStart_ = now;
}

void HelpViewerGate::Reset() {
  started_ = false;
}
