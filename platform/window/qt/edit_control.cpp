#include "platform/window/qt/edit_control.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QSignalBlocker>
#include <algorithm>

EditControl::EditControl(const QString& text, QWidget* parent)
    : QLineEdit(text, parent), before_(text) {
  QObject::connect(this, &QLineEdit::textEdited, this, &EditControl::OnTextEdited);
  // Every change, an edit's too, arrives here after textEdited. One that setText made has
  // cleared the record.
  QObject::connect(this, &QLineEdit::textChanged, this, [this](const QString& now) {
    if (!edited_) {
      recorded_ = 0;
    }
    edited_ = false;
    before_ = now;
  });
}

void EditControl::keyPressEvent(QKeyEvent* event) {
  stepping_ = event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo);
  QLineEdit::keyPressEvent(event);
  stepping_ = false;
}

void EditControl::OnTextEdited(const QString& after) {
  edited_ = true;
  if (stepping_) {
    return;  // undo and redo move within the record and add nothing to it
  }
  // An edit records at most every character it removed and inserted, and a mark or two.
  const qsizetype cost = before_.size() + after.size() + 2;
  if (recorded_ + cost <= kUndoRecordLimit) {
    recorded_ += cost;
    return;
  }
  RestartUndoRecord(before_, after);
  recorded_ = cost;
}

void EditControl::RestartUndoRecord(const QString& before, const QString& after) {
  const int cursor = cursorPosition();
  const int selectionFrom = selectionStart();
  const int selectionLength = static_cast<int>(selectedText().size());

  // The changed span: what lies between the common beginning and the common end.
  const qsizetype shorter = std::min(before.size(), after.size());
  qsizetype head = 0;
  while (head < shorter && before[head] == after[head]) {
    ++head;
  }
  qsizetype tail = 0;
  while (tail < shorter - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
    ++tail;
  }

  // Nobody outside sees the text go back and forth.
  const QSignalBlocker blocker(this);
  setText(before);
  setSelection(static_cast<int>(head), static_cast<int>(before.size() - head - tail));
  insert(after.mid(head, after.size() - head - tail));
  if (selectionLength > 0) {
    // The cursor at the end of the selection it stood at.
    if (cursor == selectionFrom) {
      setSelection(selectionFrom + selectionLength, -selectionLength);
    } else {
      setSelection(selectionFrom, selectionLength);
    }
  } else {
    setCursorPosition(cursor);
  }
}
