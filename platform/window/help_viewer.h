// The help document a help file of the layer stands for, and how often a viewer may start.
//
// A program's help file is named after its executable ("<bindir>/feeder.HLP"); what the viewer
// is given is the HTML document installed for the program under "<bindir>/../share/feeder/help"
// (the install prefix, and the build tree, which puts its generated help there), in the
// program's language (string_table.h), the one its dialogs show.
#pragma once

#include <chrono>
#include <string>
#include <vector>

// "<dir>/../share/<stem>/help/<lang>/index.html" for helpFile "<dir>/<stem>.<ext>", with lang
// the first of languages ("en", "ru": the program's language, then its own) the document has.
// Empty when it has none of them, or helpFile is not an absolute path.
std::string HelpDocumentPath(const std::string& helpFile,
                             const std::vector<std::string>& languages);
// The pages HelpDocumentPath looks at, in its order, each once, whether they exist or not.
std::vector<std::string> HelpDocumentCandidates(const std::string& helpFile,
                                                const std::vector<std::string>& languages);

// A pressed or held help key asks again and again; one viewer is enough. Once a viewer has
// started, it is taken to run still (StartedRecently) for kHelpRepeatInterval, or, for a viewer
// that says when it has closed (the page's panel), until Reset; requests are answered as done.
inline constexpr std::chrono::milliseconds kHelpRepeatInterval{3000};
class HelpViewerGate {
 public:
  using Clock = std::chrono::steady_clock;
  bool StartedRecently(Clock::time_point now) const;
  void NoteStarted(Clock::time_point now);
  // Forgets the last start (the viewer has closed, or another launcher has started nothing yet).
  void Reset();
  void SetViewerReportsClose(bool reportsClose) { reportsClose_ = reportsClose; }

 private:
  bool started_ = false;
  bool reportsClose_ = false;
  Clock::time_point lastStart_{};
};
