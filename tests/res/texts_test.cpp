// The program's texts: every language has every text the program shows, once and not empty;
// the program's own language, Russian, has them exactly as they always were; English has no
// Cyrillic. Whether each caption fits its control is measured on the desktop
// (tests/dialog/dialog_test.cpp) and in the page (tests/web/page_test.mjs).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "platform/window/winapp.h"
#include "res/feeder_dialog.h"
#include "res/resource.h"
#include "res/texts.h"
#include "tests/res/original_texts.h"

namespace {

// The text id has in table, read straight from it (no other table stands in); null for none.
const char* TextIn(const StringTable& table, UINT id) {
  const char* found = nullptr;
  for (const StringResource& resource : table.strings) {
    if (resource.id == id) {
      EXPECT_EQ(found, nullptr) << table.language << ": id " << id << " twice";
      found = resource.text;
    }
  }
  return found;
}

// Every text the program asks for: the template's captions, and the ones the dialog, the page
// and the window layer load themselves.
std::set<UINT> TextsTheProgramShows() {
  std::set<UINT> ids{kFeederDialogTemplate.caption,
                     IDS_EDIT_UF_NAME,
                     IDS_EDIT_UR_NAME,
                     IDS_DRAWING_NAME,
                     IDS_DRAWING_DESCRIPTION,
                     IDS_PAGE_ENDED,
                     IDS_FAILED_TO_LAUNCH_HELP,
                     IDS_PAGE_CLOSE_HELP};
  // The page's notice about its address, its progress, its help control and its restart.
  for (UINT id = IDS_PAGE_NOTICE; id <= IDS_PAGE_NOT_A_SPEED; ++id) {
    ids.insert(id);
  }
  // The page's link to its picture and its line control.
  for (UINT id = IDS_PAGE_LINK_FIRST; id <= IDS_PAGE_LINK_LAST; ++id) {
    ids.insert(id);
  }
  // The line window's caption, speed control and numbers.
  for (UINT id = IDS_LINE_FIRST; id <= IDS_LINE_LAST; ++id) {
    ids.insert(id);
  }
  for (const DialogItemTemplate& item : kFeederDialogTemplate.items) {
    if (item.caption != 0) {
      ids.insert(item.caption);
    }
  }
  return ids;
}

TEST(Texts, EveryLanguageHasEveryTextOnceAndNoOther) {
  const std::set<UINT> shown = TextsTheProgramShows();
  std::set<std::string> languages;
  ASSERT_GE(FeederStringTables().size(), 2u);
  EXPECT_STREQ(FeederStringTables().front()->language, "ru");  // the program's own
  for (const StringTable* table : FeederStringTables()) {
    SCOPED_TRACE(table->language);
    const std::string_view language = table->language;
    EXPECT_TRUE(language.size() == 2 || language.size() == 3);
    EXPECT_EQ(language.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string_view::npos);
    EXPECT_TRUE(languages.insert(std::string(language)).second) << "a second table";
    std::set<UINT> ids;
    for (const StringResource& resource : table->strings) {
      ids.insert(resource.id);
      const char* text = TextIn(*table, resource.id);
      EXPECT_TRUE(text != nullptr && *text != '\0') << "id " << resource.id << " is empty";
    }
    EXPECT_EQ(ids, shown);
  }
}

TEST(Texts, RussianHasTheOriginalsByteForByte) {
  const StringTable& russian = kRussianTexts;
  EXPECT_STREQ(TextIn(russian, kFeederDialogTemplate.caption), original::kTitle);
  ASSERT_EQ(kFeederDialogTemplate.items.size(), original::kCaptions.size());
  for (std::size_t i = 0; i < original::kCaptions.size(); ++i) {
    const UINT caption = kFeederDialogTemplate.items[i].caption;
    EXPECT_STREQ(caption != 0 ? TextIn(russian, caption) : "", original::kCaptions[i]) << i;
  }
  EXPECT_STREQ(TextIn(russian, IDS_EDIT_UF_NAME), original::kEditUfName);
  EXPECT_STREQ(TextIn(russian, IDS_EDIT_UR_NAME), original::kEditUrName);
  EXPECT_STREQ(TextIn(russian, IDS_DRAWING_NAME), original::kDrawingName);
  EXPECT_STREQ(TextIn(russian, IDS_DRAWING_DESCRIPTION), original::kDrawingDescription);
  EXPECT_STREQ(TextIn(russian, IDS_PAGE_ENDED), original::kPageEnded);
  EXPECT_STREQ(TextIn(russian, IDS_FAILED_TO_LAUNCH_HELP), original::kHelpFailed);
}

TEST(Texts, EnglishHasNoCyrillicAndKeepsExit) {
  for (const StringResource& resource : kEnglishTexts.strings) {
    // Every Cyrillic letter starts with a byte 0xD0 to 0xD4 in UTF-8.
    for (const char c : std::string_view(resource.text)) {
      const auto byte = static_cast<unsigned char>(c);
      EXPECT_FALSE(byte >= 0xD0 && byte <= 0xD4) << resource.text;
    }
  }
  EXPECT_STREQ(TextIn(kEnglishTexts, IDS_EXIT), "Exit");
  EXPECT_STREQ(TextIn(kEnglishTexts, IDS_FAILED_TO_LAUNCH_HELP), "Failed to launch help.");
}

}  // namespace
