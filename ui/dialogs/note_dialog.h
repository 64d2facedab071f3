#pragma once

#include "core/json.h"
#include "ui/window_drag.h"

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QVBoxLayout;

namespace ui {

// The secure notes editor: the notes listed newest first on the left, one note edited on the
// right. Unsaved changes are dropped without a question when another note is opened or the
// dialog closes.
class NoteDialog : public QDialog {
    Q_OBJECT
public:
    explicit NoteDialog(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class NoteDialogTestAccess;

    std::optional<QString> _current_id;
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

    void _set_editor_enabled(bool enabled);
    void _refresh_list();
    void _load_note(const core::Json& note);
    void _new_note();
    void _save_note();
    void _delete_note();
};

// "Last saved %b %d, %Y  %H:%M" of a note's `updated`, local time, English month names.
QString note_saved_text(qint64 updated);

} // namespace ui
