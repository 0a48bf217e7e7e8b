/*
 * Keeps the registered tables and searches them in order, first those in the user's language, then
 * the program's own. The language choice depends on which tables exist, so registering or clearing
 * them also discards it.
 */
#include "platform/window/string_table.h"

#include "platform/window/ui_language.h"

namespace {

// Only a view is stored: the array and its tables must outlive their registration.
std::span<const StringTable* const>& Tables() {
  static std::span<const StringTable* const> tables;
  return tables;
}

const char* Find(const StringTable& table, UINT id) {
  for (const StringResource& resource : table.strings) {
    if (resource.id == id) {
      return resource.text;
    }
  }
  return nullptr;
}

}  // namespace

void RegisterStringTables(std::span<const StringTable* const> tables) {
  Tables() = tables;
  ResetUiLanguage();
}

void ClearStringTables() {
  RegisterStringTables({});
}

std::span<const StringTable* const> RegisteredStringTables() {
  return Tables();
}

const char* LoadStringResource(UINT id) {
  const std::span<const StringTable* const> tables = Tables();
  const std::string& language = UiLanguage();
  for (const StringTable* table : tables) {
    if (table->language == language) {
      if (const char* text = Find(*table, id)) {
        return text;
      }
    }
  }
  // Reached also when a matching table lacks the id.
  return tables.empty() ? nullptr : Find(*tables.front(), id);
}
