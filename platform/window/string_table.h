// The program's texts as string resources: one table per language, each text named by an id,
// and every text the program shows looked up in the language the user reads (ui_language.h).
// Dialog templates name their captions by such ids; the layer's own messages have ids of
// their own below, which the program's tables give in each language too.
#pragma once

#include <span>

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
std::span<const StringTable* const> RegisteredStringTables();

// The text id has in the user's language (UiLanguage), else in the program's own; null when
// neither table has it.
const char* LoadStringResource(UINT id);
