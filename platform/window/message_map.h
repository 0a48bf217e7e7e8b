// Static message tables: each class that handles messages lists them in a table of
// (message, control id, notification, handler) entries, and names its base class's table, so
// dispatch can walk from the most derived class towards the root.
#pragma once

#include "platform/window/types.h"

class CCmdTarget;

// One entry of a table. Its handler is called through `call`, which the table's macro writes
// for the table's own class; a null `call` closes the table.
struct MessageEntry {
  UINT message = 0;
  UINT code = 0;  // WM_COMMAND: notification code
  int id = 0;     // WM_COMMAND: control or command id
  // Runs the handler on the object that owns the table; the result is the handler's, or 0 for
  // a handler that returns nothing.
  LRESULT (*call)(CCmdTarget& target, WPARAM wParam) = nullptr;
};

struct MessageMap {
  const MessageMap* (*base)() = nullptr;  // the base class's table, null beyond the root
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

// An entry whose call runs `body` with `self`, the target seen as the table's class. The lambda
// is written inside theClass's GetThisMessageMap, so it reaches protected and private handlers.
// The cast is always right: dispatch reaches a table only from an object of its class or of a
// class derived from it.
#define FEEDER_MESSAGE_ENTRY(message, code, id, body)                                           \
  {(message), (code), (id), [](CCmdTarget& target, [[maybe_unused]] WPARAM wParam) -> LRESULT { \
     ThisClass& self = static_cast<ThisClass&>(target);                                         \
     body                                                                                       \
   }},
#define ON_WM_PAINT() FEEDER_MESSAGE_ENTRY(WM_PAINT, 0, 0, self.OnPaint(); return 0;)
#define ON_WM_QUERYDRAGICON()                  \
  FEEDER_MESSAGE_ENTRY(WM_QUERYDRAGICON, 0, 0, \
                       return reinterpret_cast<LRESULT>(self.OnQueryDragIcon());)
#define ON_WM_TIMER() \
  FEEDER_MESSAGE_ENTRY(WM_TIMER, 0, 0, self.OnTimer(static_cast<UINT_PTR>(wParam)); return 0;)
// A command's handler is first stored as a member pointer of the table's class: that gives an
// overloaded or template member its one type and checks that it takes and returns nothing.
#define FEEDER_COMMAND_ENTRY(code, id, member) \
  FEEDER_MESSAGE_ENTRY(WM_COMMAND, code, id, { \
    void (ThisClass::*handler)() = (member);   \
    (self.*handler)();                         \
    return 0;                                  \
  })
#define ON_COMMAND(id, member) FEEDER_COMMAND_ENTRY(0, id, member)
#define ON_BN_CLICKED(id, member) FEEDER_COMMAND_ENTRY(BN_CLICKED, id, member)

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
  // The root has no table: the walk from the most derived class ends here.
  static const MessageMap* GetThisMessageMap() { return nullptr; }
  virtual const MessageMap* GetMessageMap() const { return nullptr; }

  // The first entry for this message (and, for WM_COMMAND, this id and code), or null.
  const MessageEntry* FindMessageEntry(UINT message, int id, UINT code) const;
};
