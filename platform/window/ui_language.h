// The one language the program shows everything in, its dialogs and its help alike, and the
// rule that picks it. Both back ends come here: the desktop with Qt's list of the user's
// languages, the page with its address's ?lang= or the browser's list.
#pragma once

#include <optional>
#include <string>
#include <vector>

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
// Makes the next UiLanguage() choose again (the string tables changed).
void ResetUiLanguage();
