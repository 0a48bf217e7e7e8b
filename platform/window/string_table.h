// The program's texts as string resources, and the one language they are shown in. One table
// per language, each text named by an id; every text the program shows, its dialogs and its
// help alike, is looked up in the language the rule below picks for the user. Dialog templates
// name their captions by such ids; the layer's own messages have ids of their own below, which
// the program's tables give in each language too. Both back ends report the user's languages
// here: the desktop with Qt's list, the page with its address's ?lang= or the browser's list.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/window/types.h"

struct StringResource {
  UINT id = 0;
  const char* text = "";  // UTF-8
};

struct StringTable {
  const char* language = "";  // primary language subtag, lower case: "ru", "en"
  std::span<const StringResource> strings;
};

// The layer's own texts, from 0xF000 up; a program numbers its texts below that.
inline constexpr UINT IDS_FAILED_TO_LAUNCH_HELP = 0xF000;
// What the layer shows for it when no table has it.
inline constexpr const char* kFailedToLaunchHelpText = "Failed to launch help.";
// The button that closes a help viewer of the layer's own (the page's help panel).
inline constexpr UINT IDS_CLOSE_HELP = 0xF001;
inline constexpr const char* kCloseHelpText = "Close";

// Makes the program's tables the ones texts come from, replacing any before; the first is the
// program's own language, whose text stands in where another table lacks one.
void RegisterStringTables(std::span<const StringTable* const> tables);
// Forgets the tables (tests start from nothing).
void ClearStringTables();

// The text id has in the user's language (UiLanguage below), else in the program's own; null when
// neither table has it.
const char* LoadStringResource(UINT id);

// The rule: the user's first preferred language when the program has texts in it (offered),
// else the program's own language, offered[0]. Only the first preference counts: a user who
// prefers German, then English, gets the program's own language. Languages are compared by
// their primary subtag, in any case ("en" of "en-GB", "EN_us.UTF-8"); what names no language
// ("C", "POSIX", "") matches nothing. Empty when nothing is offered.
std::string ChooseUiLanguage(const std::vector<std::string>& preferred,
                             const std::vector<std::string>& offered);

// The program's language: the rule applied to the user's languages (UserLanguages, unless
// SetUserLanguages replaced them) and the languages of the registered string tables. Chosen
// at the first call and kept, so that whatever asks later (the help, a message) agrees with
// the dialog; empty while no table is registered.
const std::string& UiLanguage();
// The language of the first registered table, the program's own; empty when there is none.
std::string ProgramLanguage();

// Replaces the languages the platform reports with these (the page's ?lang=, tests); nullopt
// returns to the platform's. The next UiLanguage() chooses again.
void SetUserLanguages(std::optional<std::vector<std::string>> languages);
