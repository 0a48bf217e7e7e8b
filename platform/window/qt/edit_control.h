// The single-line edit field of the layer's dialogs.
#pragma once

#include <QLineEdit>
#include <QString>

// Qt's line edit keeps a record of every character typed, pasted or deleted, for undo, and
// forgets it only when the program sets the text: a field that is edited for long grows without
// bound. This field keeps the record within kUndoRecordLimit characters. Whenever the edits since
// the record began might exceed that, the record starts again holding the latest edit alone, so
// undo still takes back at least that edit.
class EditControl final : public QLineEdit {
 public:
  // Characters of edits the undo record may hold before it starts again (each costs Qt a few
  // tens of bytes).
  static constexpr qsizetype kUndoRecordLimit = 4096;

  EditControl(const QString& text, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OnTextEdited(const QString& after);
  // Forgets the record, then redoes the edit from before to after as one recorded change, and
  // puts back the cursor and selection the edit left.
  void RestartUndoRecord(const QString& before, const QString& after);

  QString before_;          // the text before the edit being reported
  qsizetype recorded_ = 0;  // at least the characters the record holds
  bool edited_ = false;     // the change being reported came from an edit, not from setText
  bool stepping_ = false;   // an undo or redo key is being handled
};
