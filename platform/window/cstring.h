// The layer's text string: 8-bit UTF-8 text, as window texts pass between code and controls.
#pragma once

#include <string>
#include <string_view>

class CString {
 public:
  CString() = default;
  CString(const char* text) : text_(text != nullptr ? text : "") {}  // NOLINT: implicit by design
  CString(std::string text) : text_(std::move(text)) {}              // NOLINT

  const char* GetString() const { return text_.c_str(); }
  int GetLength() const { return static_cast<int>(text_.size()); }
  const std::string& str() const { return text_; }
  operator std::string_view() const { return text_; }  // NOLINT: reads like a C string

  friend bool operator==(const CString& a, std::string_view b) { return a.text_ == b; }

 private:
  std::string text_;
};
