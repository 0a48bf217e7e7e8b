/*
 * Keeps a view of the registered template array, which must outlive its use, and searches it in
 * order; the first match wins.
 */
#include "platform/window/dialog_template.h"

namespace {

std::span<const DialogTemplate* const> g_templates;

}  // namespace

void SetDialogTemplates(std::span<const DialogTemplate* const> templates) {
  g_templates = templates;
}

const DialogTemplate* FindDialogTemplate(int id) {
  for (const DialogTemplate* candidate : g_templates) {
    if (candidate != nullptr && candidate->id == id) {
      return candidate;
    }
  }
  return nullptr;
}
