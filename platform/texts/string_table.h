// The program's texts as string resources, one table per language, and the one language they
// are shown in: every text the program shows, dialogs and help alike, is looked up in the
// language the rule below picks for the user. Templates name their captions by these ids.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

struct StringResource {
  unsigned id = 0;
  const char* text = "";  // UTF-8
};

struct StringTable {
  const char* language = "";  // primary language subtag, lower case: "ru", "en"
  std::span<const StringResource> strings;
};

// The tables texts come from, replacing any before; the first is the program's own language,
// whose text stands in where another table lacks one. Clear: none (tests start from nothing).
void RegisterStringTables(std::span<const StringTable* const> tables);
void ClearStringTables();

// The text of id in UiLanguage, else in the program's own; null when neither table has it.
const char* LoadStringResource(unsigned id);

// The rule: the user's first preferred language when offered, else the program's own,
// offered[0] (a user who prefers German, then English, gets the program's own). Compared by
// primary subtag in any case ("en" of "en-GB", "EN_us.UTF-8"); "C", "POSIX" and "" match
// nothing. Empty when nothing is offered.
std::string ChooseUiLanguage(const std::vector<std::string>& preferred,
                             const std::vector<std::string>& offered);

// The rule applied to the user's languages (SetUserLanguages', else the environment's:
// EnvironmentLanguages) and the registered tables' languages; chosen at the first call and
// kept, so that the help and messages agree with the dialog. Empty while no table is
// registered.
const std::string& UiLanguage();
// The first registered table's language, the program's own; empty when there is none.
std::string ProgramLanguage();

// Replaces the user's languages the environment states (the page's browser list or ?lang=,
// tests); nullopt returns to the environment's. The next UiLanguage() chooses again.
void SetUserLanguages(std::optional<std::vector<std::string>> languages);
