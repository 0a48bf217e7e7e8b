#include "platform/window/help_viewer.h"

#include <QLocale>
#include <filesystem>
#include <system_error>

namespace {

// "en" of "en-GB", "ru" of "ru-Cyrl-RU"; empty for what is no language ("C").
std::string PrimaryLanguage(const QString& tag) {
  const QString primary = tag.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
  if (primary.size() < 2 || primary.size() > 3) {
    return {};
  }
  for (const QChar c : primary) {
    if (c < QLatin1Char('a') || c > QLatin1Char('z')) {
      return {};
    }
  }
  return primary.toStdString();
}

}  // namespace

QStringList UserHelpLanguages() {
  return QLocale().uiLanguages();
}

std::string HelpDocumentPath(const std::string& helpFile, const QStringList& languages) {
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
  for (const QString& tag : languages) {
    const std::string language = PrimaryLanguage(tag.toLower());
    if (language.empty()) {
      continue;
    }
    if (std::string path = page(language); !path.empty()) {
      return path;
    }
  }
  return page(kHelpFallbackLanguage);
}

bool HelpViewerGate::StartedRecently(Clock::time_point now) const {
  return started_ && now - lastStart_ < kHelpRepeatInterval;
}

void HelpViewerGate::NoteStarted(Clock::time_point now) {
  started_ = true;
  lastStart_ = now;
}

void HelpViewerGate::Reset() {
  started_ = false;
}
