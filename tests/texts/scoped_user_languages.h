// The user's languages replaced for the length of a test, so that what a test expects does
// not depend on the environment it runs in.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/texts/string_table.h"

// The user's languages for the life of the object, in place of the environment's; the ones set
// before come back after it.
class ScopedUserLanguages {
 public:
  explicit ScopedUserLanguages(std::vector<std::string> languages) {
    Stack().push_back(std::move(languages));
    SetUserLanguages(Stack().back());
  }
  ~ScopedUserLanguages() {
    Stack().pop_back();
    SetUserLanguages(Stack().empty() ? std::nullopt : std::optional(Stack().back()));
  }
  ScopedUserLanguages(const ScopedUserLanguages&) = delete;
  ScopedUserLanguages& operator=(const ScopedUserLanguages&) = delete;

 private:
  static std::vector<std::vector<std::string>>& Stack() {
    static std::vector<std::vector<std::string>> stack;
    return stack;
  }
};
