// What a window's back end (the Qt widget, or the browser page) knows of the window it shows:
// every input, timer expiry and paint request goes to it as a message. The back end depends on
// this alone, not on CWnd, so that the window and its back end do not include each other.
#pragma once

#include "platform/window/types.h"

class MessageTarget {
 public:
  // Delivers a message through the window's tables and the layer's default handling.
  virtual LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) = 0;

 protected:
  ~MessageTarget() = default;
};
