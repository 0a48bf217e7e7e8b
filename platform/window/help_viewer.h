// The help document a help file stands for, and how often a viewer may start. The help file
// "<bindir>/feeder.HLP" stands for the HTML document under "<bindir>/../share/feeder/help"
// (installed, or generated in the build tree) in the program's language.
#pragma once

#include <chrono>
#include <string>
#include <vector>

// "<dir>/../share/<stem>/help/<lang>/index.html" for helpFile "<dir>/<stem>.<ext>", for each of
// languages ("en", "ru": the program's language, then its own) in order, each page once, whether
// it exists or not. None when helpFile is not an absolute path.
std::vector<std::string> HelpDocumentCandidates(const std::string& helpFile,
                                                const std::vector<std::string>& languages);
// The first of those pages that exists; empty when none does.
std::string HelpDocumentPath(const std::vector<std::string>& candidates);

// The document WinHelp hands the viewer on every platform: the first page of lookedFor there is
// (empty: none), the candidates for UiLanguage, then ProgramLanguage. A help file that is no
// absolute path has none and stands for itself: the page's name for the help it carries.
struct HelpDocumentChoice {
  std::string document;
  std::vector<std::string> lookedFor;
};
HelpDocumentChoice ChooseHelpDocument(const std::string& helpFile);

// A held help key asks again and again; one viewer is enough. A started viewer is taken to run
// (StartedRecently) for kHelpRepeatInterval, or, one that reports its close, until Reset.
inline constexpr std::chrono::milliseconds kHelpRepeatInterval{3000};
class HelpViewerGate {
 public:
  using Clock = std::chrono::steady_clock;
  bool StartedRecently(Clock::time_point now) const;
  void NoteStarted(Clock::time_point now);
  // Forgets the last start (the viewer has closed, or the launcher is new).
  void Reset();
  void SetViewerReportsClose(bool reportsClose) { reportsClose_ = reportsClose; }

 private:
  bool started_ = false;
  bool reportsClose_ = false;
  Clock::time_point lastStart_{};
};
