// Static message tables: each class that handles messages lists them in a table of
// (message, control id, notification, handler) entries, and names its base class's table, so
// dispatch can walk from the most derived class towards the root.
#pragma once

#include "platform/window/types.h"

class CCmdTarget;

// How an entry's handler is called.
enum class HandlerSignature {
  End,     // closes a table
  Void,    // void Handler()
  Timer,   // void Handler(UINT_PTR timerId)
  Cursor,  // HCURSOR Handler()
};

// A handler, stored as the member-pointer type of its signature.
union HandlerPointer {
  void (CCmdTarget::*plain)();
  void (CCmdTarget::*timer)(UINT_PTR);
  HCURSOR (CCmdTarget::*cursor)();
};

struct MessageEntry {
  UINT message = 0;
  UINT code = 0;  // WM_COMMAND: notification code
  int id = 0;     // WM_COMMAND: control or command id
  HandlerSignature signature = HandlerSignature::End;
  HandlerPointer handler{.plain = nullptr};
};

struct MessageMap {
  const MessageMap* (*base)() = nullptr;  // the base class's table; null at the root
  const MessageEntry* entries = nullptr;
};

// In a class: declares its table and the accessor dispatch uses.
#define DECLARE_MESSAGE_MAP()                       \
 protected:                                         \
  static const MessageMap* GetThisMessageMap();     \
  const MessageMap* GetMessageMap() const override; \
                                                    \
 private:

// In a source file: defines the table of theClass, whose handlers not found here are looked for
// in baseClass's table.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)        \
  const MessageMap* theClass::GetMessageMap() const { \
    return GetThisMessageMap();                       \
  }                                                   \
  const MessageMap* theClass::GetThisMessageMap() {   \
    using ThisClass [[maybe_unused]] = theClass;      \
    using TheBaseClass = baseClass;                   \
    static const MessageEntry entries[] = {
#define END_MESSAGE_MAP()                                                     \
  MessageEntry {}                                                             \
  }                                                                           \
  ;                                                                           \
  static const MessageMap map{&TheBaseClass::GetThisMessageMap, &entries[0]}; \
  return &map;                                                                \
  }

// Handlers of a derived class are stored as members of the root class; dispatch calls them
// on the object that owns the table, so the conversion back is always to the right class.
#define FEEDER_MESSAGE_ENTRY(message, code, id, signature, field, type, member) \
  {(message), (code), (id), HandlerSignature::signature, {.field = static_cast<type>(member)}},
#define ON_WM_PAINT() \
  FEEDER_MESSAGE_ENTRY(WM_PAINT, 0, 0, Void, plain, void (CCmdTarget::*)(), &ThisClass::OnPaint)
#define ON_WM_QUERYDRAGICON()                                                             \
  FEEDER_MESSAGE_ENTRY(WM_QUERYDRAGICON, 0, 0, Cursor, cursor, HCURSOR (CCmdTarget::*)(), \
                       &ThisClass::OnQueryDragIcon)
#define ON_WM_TIMER()                                                                \
  FEEDER_MESSAGE_ENTRY(WM_TIMER, 0, 0, Timer, timer, void (CCmdTarget::*)(UINT_PTR), \
                       &ThisClass::OnTimer)
#define ON_COMMAND(id, member) \
  FEEDER_MESSAGE_ENTRY(WM_COMMAND, 0, id, Void, plain, void (CCmdTarget::*)(), member)
#define ON_BN_CLICKED(id, member) \
  FEEDER_MESSAGE_ENTRY(WM_COMMAND, BN_CLICKED, id, Void, plain, void (CCmdTarget::*)(), member)

// Root of everything that receives commands: windows and the application object.
class CCmdTarget {
 public:
  CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;
  virtual ~CCmdTarget() = default;

  // Looks the command up in this object's tables, most derived first; runs the handler and
  // returns TRUE when one is found.
  virtual BOOL OnCmdMsg(UINT id, UINT code);

 protected:
  // The root table is empty.
  static const MessageMap* GetThisMessageMap();
  virtual const MessageMap* GetMessageMap() const;

  // The first entry for this message (and, for WM_COMMAND, this id and code), or null.
  const MessageEntry* FindMessageEntry(UINT message, int id, UINT code) const;
  // Calls an entry's handler on this object; the result is that of a Cursor handler, else 0.
  LRESULT CallHandler(const MessageEntry& entry, WPARAM wParam);
};
