/*
 * Looks up texts by number in the registered tables, in a language that is picked on first need
 * and then cached. The tables and the language state live in function-local statics that the
 * functions here share. Registering tables or replacing the user's languages drops the cached
 * choice, so the next UiLanguage call picks again.
 */
#include "platform/texts/string_table.h"

#include <utility>

#include "platform/texts/environment_languages.h"

namespace {

// Holds only a view: the caller's array and the tables it points to must outlive their
// registration.
std::span<const StringTable* const>& Tables() {
  static std::span<const StringTable* const> tables;
  return tables;
}

const char* Find(const StringTable& table, unsigned id) {
  for (const StringResource& resource : table.strings) {
    if (resource.id == id) {
      return resource.text;
    }
  }
  return nullptr;
}

struct LanguageState {
  std::optional<std::vector<std::string>> userLanguages;  // replacing the environment's
  // No value means not chosen yet; an empty string is a choice already made, as when no table is
  // registered.
  std::optional<std::string> chosen;
};

LanguageState& State() {
  static LanguageState state;
  return state;
}

// "en" of "en-GB", "ru" of "ru_RU.UTF-8" or "RU-cyrl"; empty for what is no language ("C",
// "POSIX", "C.UTF-8", "x-private").
std::string PrimaryLanguage(const std::string& tag) {
  std::string primary = tag.substr(0, tag.find_first_of("-_.@"));
  if (primary.size() < 2 || primary.size() > 3) {
    return {};
  }
  for (char& c : primary) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
    // Runs after lower-casing, so a digit or a non-ASCII byte rejects the whole tag.
    if (c < 'a' || c > 'z') {
      return {};
    }
  }
  return primary;
}

}  // namespace

void RegisterStringTables(std::span<const StringTable* const> tables) {
  Tables() = tables;
  State().chosen.reset();  // chosen again from the new tables
}

void ClearStringTables() {
  RegisterStringTables({});
}

const char* LoadStringResource(unsigned id) {
  const auto tables = Tables();
  const std::string& language = UiLanguage();
  for (const StringTable* table : tables) {
    if (table->language == language) {
      // A miss goes on to later tables of the same language before the fallback to the first
      // table.
      if (const char* text = Find(*table, id)) {
        return text;
      }
    }
  }
  return tables.empty() ? nullptr : Find(*tables.front(), id);
}

std::string ChooseUiLanguage(const std::vector<std::string>& preferred,
                             const std::vector<std::string>& offered) {
  if (offered.empty()) {
    return {};
  }
  const std::string first = preferred.empty() ? std::string() : PrimaryLanguage(preferred.front());
  for (const std::string& language : offered) {
    // The offered side is compared as it stands, so table languages must be lower case: "EN_us" is
    // reduced to "en", which would not match "EN".
    if (!first.empty() && language == first) {
      return language;
    }
  }
  return offered.front();
}

// The reference points into the cached state; RegisterStringTables and SetUserLanguages invalidate
// it, so copy the string to keep it longer.
const std::string& UiLanguage() {
  LanguageState& state = State();
  if (!state.chosen) {
    std::vector<std::string> offered;
    for (const StringTable* table : Tables()) {
      offered.emplace_back(table->language);
    }
    state.chosen = ChooseUiLanguage(
        state.userLanguages ? *state.userLanguages : EnvironmentLanguages(), offered);
  }
  return *state.chosen;
}

std::string ProgramLanguage() {
  const auto tables = Tables();
  return tables.empty() ? std::string() : std::string(tables.front()->language);
}

void SetUserLanguages(std::optional<std::vector<std::string>> languages) {
  State().userLanguages = std::move(languages);
  State().chosen.reset();
}
