// The string tables and the one language they are shown in: the rule that picks it, that it is
// picked once, and where a text comes from when the chosen table lacks it.
#include "platform/texts/string_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr unsigned kTitle = 1;
constexpr unsigned kOnlyRussian = 2;
constexpr StringResource kRussianStrings[] = {{kTitle, "Проба"}, {kOnlyRussian, "Только"}};
constexpr StringResource kEnglishStrings[] = {{kTitle, "Probe"}};
const StringTable kRussian{"ru", kRussianStrings};
const StringTable kEnglish{"en", kEnglishStrings};
const StringTable* const kTables[] = {&kRussian, &kEnglish};

// LANGUAGE set to value for the life of the object, and back to what it was after.
class ScopedLanguageVariable {
 public:
  explicit ScopedLanguageVariable(const char* value) {
    if (const char* before = std::getenv("LANGUAGE")) {
      before_ = before;
    }
    ::setenv("LANGUAGE", value, 1);
  }
  ~ScopedLanguageVariable() {
    if (before_) {
      ::setenv("LANGUAGE", before_->c_str(), 1);
    } else {
      ::unsetenv("LANGUAGE");
    }
  }
  ScopedLanguageVariable(const ScopedLanguageVariable&) = delete;
  ScopedLanguageVariable& operator=(const ScopedLanguageVariable&) = delete;

 private:
  std::optional<std::string> before_;
};

}  // namespace

// The rule, on the lists Qt 6.4 reports for real settings of LANGUAGE, LC_ALL, LC_MESSAGES and
// LANG, and on what a browser or an address may give: the first preference alone decides.
TEST(ChooseUiLanguage, TheFirstPreferredLanguageWhenTheProgramHasItElseItsOwn) {
  const std::vector<std::string> offered{"ru", "en"};
  const struct {
    std::vector<std::string> preferred;
    const char* expected;
  } cases[] = {
      {{"en-US", "en-Latn-US", "en"}, "en"},  // LANG=en_US.UTF-8
      {{"en", "en-Latn-US", "en-US"}, "en"},  // LANGUAGE=en with LANG=ru_RU.UTF-8
      {{"en-GB", "en-Latn-GB"}, "en"},
      {{"EN_us.UTF-8"}, "en"},
      {{"en@quot"}, "en"},
      {{"ru-RU", "ru-Cyrl-RU", "ru"}, "ru"},
      {{"ru", "ru-Cyrl-RU", "ru-RU", "en", "en-Latn-US", "en-US"}, "ru"},  // LANGUAGE=ru:en
      {{"de-DE", "de-Latn-DE", "de"}, "ru"},
      {{"de", "de-Latn-DE", "de-DE", "en", "en-Latn-US", "en-US"}, "ru"},  // LANGUAGE=de:en
      {{"uk-UA", "uk-Cyrl-UA", "uk"}, "ru"},
      {{"C"}, "ru"},  // LANG=C, POSIX, C.UTF-8 or nothing set
      {{"C.UTF-8"}, "ru"},
      {{"POSIX"}, "ru"},
      {{"", "en"}, "ru"},
      {{}, "ru"},
      {{"english"}, "ru"},
      {{"e"}, "ru"},
      {{"x-en"}, "ru"},
      {{"e1"}, "ru"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preferred.empty() ? std::string("(none)") : c.preferred.front());
    EXPECT_EQ(ChooseUiLanguage(c.preferred, offered), c.expected);
  }
  EXPECT_EQ(ChooseUiLanguage({"de"}, {"en", "ru"}), "en");  // the first offered is the fallback
  EXPECT_EQ(ChooseUiLanguage({"en"}, {}), "");
}

// Without a replacement the environment's languages decide, once: what asks later in the run
// (the help, a message) gets the language the dialog was built in. A text the chosen table
// lacks comes from the program's own.
TEST(UiLanguage, TheEnvironmentDecidesOnceAndTheProgramsOwnTableStandsIn) {
  RegisterStringTables(kTables);
  SetUserLanguages(std::nullopt);
  {
    const ScopedLanguageVariable english("en_US:en");
    EXPECT_EQ(UiLanguage(), "en");
  }
  {
    const ScopedLanguageVariable russian("ru_RU");
    EXPECT_EQ(UiLanguage(), "en");
    EXPECT_STREQ(LoadStringResource(kTitle), "Probe");
    EXPECT_STREQ(LoadStringResource(kOnlyRussian), "Только");
    RegisterStringTables(kTables);  // new tables choose again
    EXPECT_EQ(UiLanguage(), "ru");
    EXPECT_STREQ(LoadStringResource(kTitle), "Проба");
  }
  SetUserLanguages(std::vector<std::string>{"en-GB"});  // a replacement chooses again
  EXPECT_EQ(UiLanguage(), "en");
  EXPECT_EQ(ProgramLanguage(), "ru");
  EXPECT_EQ(LoadStringResource(0xBAD), nullptr);
  ClearStringTables();
  EXPECT_EQ(UiLanguage(), "");
  EXPECT_EQ(ProgramLanguage(), "");
  EXPECT_EQ(LoadStringResource(kTitle), nullptr);
  SetUserLanguages(std::nullopt);
}
