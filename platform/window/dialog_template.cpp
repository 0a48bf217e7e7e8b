/*
 * Keeps a process-wide list of template tables and looks templates up by id. Only spans are
 * stored, so the registered arrays must outlive their registration.
 */
#include "platform/window/dialog_template.h"

#include <vector>

namespace {

std::vector<std::span<const DialogTemplate* const>>& Tables() {
  static std::vector<std::span<const DialogTemplate* const>> tables;
  return tables;
}

}  // namespace

void RegisterDialogTemplates(std::span<const DialogTemplate* const> templates) {
  for (const auto& table : Tables()) {
    // Tables are compared by address and length, not by content.
    if (table.data() == templates.data() && table.size() == templates.size()) {
      return;
    }
  }
  Tables().push_back(templates);
}

void ClearDialogTemplates() {
  Tables().clear();
}

const DialogTemplate* FindDialogTemplate(int id) {
  const auto& tables = Tables();
  // The newest table wins when an id occurs in several; inside one table the first match wins.
  for (auto table = tables.rbegin(); table != tables.rend(); ++table) {
    for (const DialogTemplate* candidate : *table) {
      if (candidate != nullptr && candidate->id == id) {
        return candidate;
      }
    }
  }
  return nullptr;
}
