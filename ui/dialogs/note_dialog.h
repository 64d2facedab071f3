#pragma once

#include "core/json.h"
#include "ui/kit/action_guard.h"
#include "ui/kit/window_drag.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QVBoxLayout;

namespace ui {

// The secure notes editor: the notes listed newest first on the left, one note edited on the
// right. The editor always holds a note: when none is open, a new one is begun, so typing into
// the window writes a note. Unsaved text is never dropped without a question: closing, opening
// another note or beginning a new one asks first.
class NoteDialog : public QDialog {
    Q_OBJECT
public:
    explicit NoteDialog(QWidget* parent = nullptr);

    // Saves the note in the editor when it has unsaved text, before a lock ends the dialog (an
    // empty title becomes "Untitled"). The title it was saved under; none when there was nothing
    // to keep. A failed write is reported and gives none: the lock goes on either way.
    std::optional<QString> keep_unsaved();

    // Escape, the close button and the window's close ask before unsaved text goes.
    void reject() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class NoteDialogTestAccess;

    std::optional<QString> _current_id;
    // The title and body as last loaded or saved: the editor's text differs from them when it
    // has unsaved changes.
    QString _saved_title;
    QString _saved_body;
    WindowDrag _drag{56}; // the header bar
    QVBoxLayout* _note_list_l = nullptr;
    QLineEdit* _title_edit = nullptr;
    QTextEdit* _body_edit = nullptr;
    QPushButton* _save_btn = nullptr;
    QPushButton* _new_btn = nullptr;
    QLabel* _ts_lbl = nullptr;

    QWidget* _build_header();
    QWidget* _build_sidebar();
    QWidget* _build_editor();

    bool _has_unsaved_text() const;
    // Runs `then` at once when nothing unsaved would be lost, else after the user agreed to discard it.
    void _unless_unsaved(std::function<void()> then);
    // Puts a note's title and body in the editor, both taken as the saved state.
    void _show_in_editor(const QString& title, const QString& body);
    void _refresh_list();
    void _load_note(const core::Json& note);
    void _new_note();
    // A new note in the editor, the focus in its title; false when no id could be made.
    bool _begin_new_note();
    // Stores the editor's note; false when the write failed (reported through `tell`).
    bool _store(const ErrorDisplay& tell);
    void _save_note();
    void _delete_note();
};

// "Last saved %b %d, %Y  %H:%M" of a note's `updated`, local time, English month names.
QString note_saved_text(qint64 updated);

} // namespace ui
