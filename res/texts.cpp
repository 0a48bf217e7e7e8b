/*
 * Gathers the language tables into one list, Russian first.
 */
#include "res/texts.h"

std::span<const StringTable* const> FeederStringTables() {
  static const StringTable* const tables[] = {&kRussianTexts, &kEnglishTexts};
  return tables;
}
