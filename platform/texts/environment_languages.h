// The user's languages as the desktop's environment states them, read as Qt 6.4 reads them on
// Linux for QLocale::system().uiLanguages(), so that the program needs no toolkit to know them.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The value of an environment variable by name; null when it is not set.
using EnvironmentReader = std::function<const char*(const char* name)>;

// Most preferred first, as the environment spells them ("ru_RU.UTF-8", "en"): LANGUAGE's
// colon-separated list when it is set and not empty, an empty entry standing for the locale;
// else the locale alone. The locale is the first of LC_ALL, LC_MESSAGES and LANG that is set
// and not empty. An entry whose language is not two or three letters or digits ("C", "POSIX",
// "C.UTF-8", "english") names no language and is left out.
std::vector<std::string> EnvironmentLanguages(const EnvironmentReader& variable);
// The same, of this process's environment.
std::vector<std::string> EnvironmentLanguages();
