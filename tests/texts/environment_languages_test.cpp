// The user's languages read from the environment, setting by setting. The language column is
// what the program chooses from the list Qt 6.4 reports for QLocale::system().uiLanguages()
// under the same setting on Linux: the two readings must choose alike.
#include "platform/texts/environment_languages.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/texts/string_table.h"

TEST(EnvironmentLanguages, LanguageListElseTheFirstLocaleVariableSetAsQtReadsThem) {
  const struct {
    const char* setting;  // NAME=value ..., the others unset; "NAME=" is set and empty
    std::vector<std::string> languages;
    const char* chosen;
  } cases[] = {
      {"LANG=ru_RU.UTF-8", {"ru_RU.UTF-8"}, "ru"},
      {"LANG=en_US.UTF-8", {"en_US.UTF-8"}, "en"},
      {"LANGUAGE=en LANG=ru_RU.UTF-8", {"en"}, "en"},
      {"LANGUAGE=ru:en", {"ru", "en"}, "ru"},
      {"LANGUAGE=de:en", {"de", "en"}, "ru"},
      {"LC_ALL=C LANGUAGE=en", {"en"}, "en"},
      {"LC_MESSAGES=en_GB.UTF-8 LANG=ru_RU.UTF-8", {"en_GB.UTF-8"}, "en"},
      {"LC_ALL=ru_RU.UTF-8 LC_MESSAGES=en_US.UTF-8", {"ru_RU.UTF-8"}, "ru"},
      {"LANGUAGE= LANG=en_US.UTF-8", {"en_US.UTF-8"}, "en"},
      {"LC_ALL= LANG=en_US.UTF-8", {"en_US.UTF-8"}, "en"},
      {"", {}, "ru"},
      {"LANG=C", {}, "ru"},
      {"LANG=POSIX", {}, "ru"},
      {"LANG=C.UTF-8", {}, "ru"},
      // An empty entry of LANGUAGE stands for the locale; what names no language is left out,
      // and the next entry is the first preference.
      {"LANGUAGE=:en LANG=de_DE.UTF-8", {"de_DE.UTF-8", "en"}, "ru"},
      {"LANGUAGE=:en", {"en"}, "en"},
      {"LANGUAGE=C:en LANG=ru_RU.UTF-8", {"en"}, "en"},
      {"LANGUAGE=english:ru", {"ru"}, "ru"},
      {"LANGUAGE=x:en", {"en"}, "en"},
      {"LANGUAGE=e1:en", {"e1", "en"}, "ru"},
      {"LANGUAGE=en_GB.UTF-8@euro:ru", {"en_GB.UTF-8@euro", "ru"}, "en"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    std::map<std::string, std::string> environment;
    std::istringstream words(c.setting);
    for (std::string word; words >> word;) {
      const std::size_t equals = word.find('=');
      environment[word.substr(0, equals)] = word.substr(equals + 1);
    }
    const std::vector<std::string> languages =
        EnvironmentLanguages([&environment](const char* name) -> const char* {
          const auto found = environment.find(name);
          return found != environment.end() ? found->second.c_str() : nullptr;
        });
    EXPECT_EQ(languages, c.languages);
    EXPECT_EQ(ChooseUiLanguage(languages, {"ru", "en"}), c.chosen);
  }
}
