/*
 * Turns a help file's path into candidate HTML pages, then picks the first that is a regular file
 * on disk. ChooseHelpDocument runs both steps; the gate separately remembers the last viewer start
 * and gets the current time from its caller.
 */
#include "platform/window/help_viewer.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/texts/string_table.h"

std::vector<std::string> HelpDocumentCandidates(const std::string& helpFile,
                                                const std::vector<std::string>& languages) {
  const std::filesystem::path file(helpFile);
  // Without the executable's place there is nowhere to look (not the working folder).
  if (!file.is_absolute()) {
    return {};
  }
  const std::filesystem::path root = file.parent_path() / ".." / "share" / file.stem() / "help";
  std::vector<std::string> pages;
  for (const std::string& language : languages) {
    if (language.empty()) {
      continue;
    }
    // Normalizing folds the "..": "/opt/bin/feeder.HLP" with "en" gives
    // "/opt/share/feeder/help/en/index.html".
    std::string page = (root / language / "index.html").lexically_normal().string();
    if (std::find(pages.begin(), pages.end(), page) == pages.end()) {
      pages.push_back(std::move(page));
    }
  }
  return pages;
}

std::string HelpDocumentPath(const std::vector<std::string>& candidates) {
  for (const std::string& page : candidates) {
    std::error_code error;
    // With the error_code overload, a path that cannot be queried counts as absent instead of
    // throwing.
    if (std::filesystem::is_regular_file(page, error)) {
      return page;
    }
  }
  return {};
}

HelpDocumentChoice ChooseHelpDocument(const std::string& helpFile) {
  HelpDocumentChoice choice{helpFile,
                            HelpDocumentCandidates(helpFile, {UiLanguage(), ProgramLanguage()})};
  // If candidates exist but none is on disk, document becomes empty; only an empty list leaves
  // helpFile in it.
  if (!choice.lookedFor.empty()) {
    choice.document = HelpDocumentPath(choice.lookedFor);
  }
  return choice;
}

bool HelpViewerGate::StartedRecently(Clock::time_point now) const {
  // Without close reports, a start at 0 ms still counts at 2999 ms but not at 3000.
  return started_ && (reportsClose_ || now - lastStart_ < kHelpRepeatInterval);
}

void HelpViewerGate::NoteStarted(Clock::time_point now) {
  started_ = true;
  lastStart_ = now;
}

void HelpViewerGate::Reset() {
  started_ = false;
}
