/*
 * Turns locale variables into an ordered list of language entries. The first non-empty of three
 * variables gives the locale; a non-empty LANGUAGE replaces it with its own entries, where an
 * empty one stands for the locale. Entries are kept whole, duplicates included, and the list may
 * be empty.
 */
#include "platform/texts/environment_languages.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {

// The view borrows the reader's string, which must stay valid through later reads.
std::string_view Value(const EnvironmentReader& variable, const char* name) {
  const char* value = variable(name);
  return value != nullptr ? std::string_view(value) : std::string_view();
}

bool NamesALanguage(std::string_view entry) {
  // Without a separator the whole entry is tested: "pt_BR.UTF-8" passes by "pt", "C" and "POSIX"
  // fail by length.
  const std::string_view language = entry.substr(0, entry.find_first_of("-_.@"));
  return language.size() >= 2 && language.size() <= 3 &&
         std::all_of(language.begin(), language.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
         });
}

}  // namespace

std::vector<std::string> EnvironmentLanguages(const EnvironmentReader& variable) {
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = Value(variable, name);
    if (!locale.empty()) {
      break;
    }
  }
  std::vector<std::string> languages;
  const auto add = [&languages, locale](std::string_view entry) {
    if (entry.empty()) {
      entry = locale;
    }
    if (NamesALanguage(entry)) {
      languages.emplace_back(entry);
    }
  };
  const std::string_view list = Value(variable, "LANGUAGE");
  if (list.empty()) {
    add(locale);
    return languages;
  }
  // The <= admits the empty entry after a trailing colon: for "de:", from runs 0, 3, 4, adding
  // "de", then the locale.
  for (std::size_t from = 0; from <= list.size();) {
    const std::size_t colon = std::min(list.find(':', from), list.size());
    add(list.substr(from, colon - from));
    from = colon + 1;
  }
  return languages;
}

std::vector<std::string> EnvironmentLanguages() {
  return EnvironmentLanguages([](const char* name) { return std::getenv(name); });
}
