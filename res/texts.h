// The program's texts: one table per language (texts_<language>.cpp), each holding every text
// the program shows or announces, the captions of the dialog template (feeder_dialog.cpp)
// included. The window layer shows each in the language platform/texts picks, the one the help
// opens in.
//
// To add a text: give it an id in resource.h, put it in every table with the same id, and show
// it through LoadStringResource(id) (a template names it as a caption). The resource tests fail
// until every table has it and, for a caption, until it fits its control in each language.
// To add a language: a table beside the others, its line in texts.cpp, and its help page in
// data/help/<language>/.
#pragma once

#include <span>

#include "platform/texts/string_table.h"

extern const StringTable kRussianTexts;  // the program's own language
extern const StringTable kEnglishTexts;

// Every table, the program's own language first, for RegisterStringTables.
std::span<const StringTable* const> FeederStringTables();
