/*
 * Edits one note at a time, with `_current_id` telling which note the fields belong to and
 * `_saved_title` and `_saved_body` holding the text they are compared with. Opening a note,
 * beginning one and closing pass through `_unless_unsaved`; deleting does not. `_show_in_editor`
 * replaces the compared text, `_store` brings it up to date after a write, and `_refresh_list`
 * rebuilds the sidebar from the store after opening, saving or deleting. Without a `_current_id`,
 * as when no new id could be made, saving and deleting do nothing.
 */
#include "ui/dialogs/note_dialog.h"

#include "core/audit.h"
#include "core/crypto.h"
#include "core/notes.h"
#include "ui/dialogs/message_dialog.h"
#include "ui/dialogs/quill_dialog.h"
#include "ui/dialogs/vault_dialog_parts.h"
#include "ui/kit/action_guard.h"
#include "ui/kit/time_text.h"
#include "ui/look/styles/note_dialog.h"
#include "ui/look/widget_makers.h"
#include "ui/widgets/elided_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMargins>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

namespace ui {

using namespace look::note_dialog;

namespace {

constexpr int NOTE_ID_BYTES = 8;

// A height of 0 or less leaves the button's height to its layout.
QPushButton* styled(QPushButton* button, const QString& style, int height) {
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(style);
    if (height > 0)
        button->setFixedHeight(height);
    return button;
}

// The two-argument `arg` puts the background in the template's lowest-numbered marker and the text
// colour in the next, so the markers must keep that order.
QString note_button_style(bool active) {
    return NOTE_BUTTON_STYLE.arg(active ? OPEN_NOTE_BACKGROUND : OTHER_NOTE_BACKGROUND,
                                 active ? OPEN_NOTE_TEXT : OTHER_NOTE_TEXT);
}

} // namespace

QString note_saved_text(qint64 updated) {
    return QStringLiteral("Last saved ") + english_local_time(updated, QStringLiteral("MMM dd, yyyy  HH:mm"));
}

NoteDialog::NoteDialog(QWidget* parent) : QDialog(parent) {
    apply_quill_dialog_frame(this, QStringLiteral("Secure Notes"));
    // With the sidebar fixed at 190, the editor's stretch gives it the other 450 of the 640.
    setFixedSize(640, 520);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(_build_header());
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(_build_sidebar());
    body->addWidget(_build_editor(), 1);
    root->addLayout(body, 1);
    ignore_stray_enter(this);
    // Must follow the building of sidebar and editor, whose widgets it fills. On success it has
    // already filled the list; on failure it returns before that, so the list is filled here and
    // the stored notes can still be opened.
    if (!_begin_new_note())
        _refresh_list();
}

QWidget* NoteDialog::_build_header() {
    const auto [header, row] = dialog_header(54, HEADER_STYLE, 20, 14, 10);
    row->addWidget(styled_label(QStringLiteral("✎"), ICON_STYLE));
    row->addWidget(styled_label(QStringLiteral("Secure Notes"), TITLE_STYLE));
    row->addStretch();
    add_dialog_close_button(row, this, QStringLiteral("✕"), CLOSE_STYLE, 28);
    return header;
}

QWidget* NoteDialog::_build_sidebar() {
    auto* sidebar = new QFrame;
    sidebar->setObjectName(QStringLiteral("noteSidebar"));
    sidebar->setFixedWidth(190);
    sidebar->setStyleSheet(SIDEBAR_STYLE);
    auto* column = new QVBoxLayout(sidebar);
    column->setContentsMargins(10, 12, 10, 10);
    column->setSpacing(8);
    QPushButton* add = styled(new QPushButton(QStringLiteral("+ New Note")), NEW_STYLE, 34);
    connect(add, &QPushButton::clicked, this, &NoteDialog::_new_note);
    _new_btn = add;
    column->addWidget(add);

    auto* list = new QScrollArea;
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _note_list_l = dialog_list_column(list, LIST_STYLE, QMargins(0, 0, 0, 0), 4);
    column->addWidget(list, 1);
    return sidebar;
}

QWidget* NoteDialog::_build_editor() {
    auto* editor = new QFrame;
    editor->setObjectName(QStringLiteral("noteEditor"));
    editor->setStyleSheet(EDITOR_STYLE);
    auto* column = new QVBoxLayout(editor);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);

    // The Enter handler below looks up `_body_edit` when the key is pressed, not when it is set
    // up, so it may be connected before the body exists.
    _title_edit = new QLineEdit;
    _title_edit->setPlaceholderText(QStringLiteral("Note title…"));
    _title_edit->setFixedHeight(38);
    _title_edit->setStyleSheet(TITLE_FIELD_STYLE);
    // Enter in the title goes on to the body; it never ends the dialog.
    on_enter(_title_edit, [this] { _body_edit->setFocus(Qt::TabFocusReason); });
    vault_parts::set_placeholder_colour(_title_edit, TITLE_PLACEHOLDER);
    column->addWidget(_title_edit);

    _body_edit = new QTextEdit;
    _body_edit->setPlaceholderText(QStringLiteral("Start writing your secure note…"));
    _body_edit->setAcceptRichText(false); // only the plain text is kept
    _body_edit->setTabChangesFocus(true); // Tab goes on to Delete and Save, as everywhere else
    _body_edit->setStyleSheet(BODY_STYLE);
    column->addWidget(_body_edit, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    _ts_lbl = styled_label(QString(), STATUS_STYLE);
    bottom->addWidget(_ts_lbl);
    bottom->addStretch();
    QPushButton* remove = styled(new QPushButton(QStringLiteral("🗑  Delete")), DELETE_STYLE, 36);
    // The note goes without a question: only a click or Space runs it, never Enter.
    remove->setAutoDefault(false);
    connect(remove, &QPushButton::clicked, this, &NoteDialog::_delete_note);
    bottom->addWidget(remove);
    _save_btn = styled(new QPushButton(QStringLiteral("💾  Save")), SAVE_STYLE, 36);
    connect(_save_btn, &QPushButton::clicked, this, &NoteDialog::_save_note);
    bottom->addWidget(_save_btn);
    column->addLayout(bottom);
    return editor;
}

bool NoteDialog::_has_unsaved_text() const {
    // The title is compared as typed, spaces included. On a new note both saved texts are empty,
    // so one typed letter counts as unsaved and erasing it again does not. Without an id there is
    // no note to lose, and the answer is false.
    return _current_id && (_title_edit->text() != _saved_title || _body_edit->toPlainText() != _saved_body);
}

void NoteDialog::_unless_unsaved(std::function<void()> then) {
    if (!_has_unsaved_text()) {
        then();
        return;
    }
    const QString title = _title_edit->text().trimmed();
    ask(this, QStringLiteral("Unsaved Note"),
        QStringLiteral("“%1” has changes that are not saved. Discard them?")
            .arg(title.isEmpty() ? QStringLiteral("Untitled") : title),
        QStringLiteral("Discard"), std::move(then));
}

void NoteDialog::reject() {
    // The base class must be named: a plain `reject()` would come back to this override and never
    // close the dialog.
    _unless_unsaved([this] { QDialog::reject(); });
}

std::optional<QString> NoteDialog::keep_unsaved() {
    if (!_has_unsaved_text())
        return std::nullopt;
    // `_store` reads `_current_id` unchecked; `_has_unsaved_text` has just made sure that it is
    // set.
    const bool kept = _store({});
    // Kept or reported, the text is settled: the lock ends the dialog without a question.
    _show_in_editor(_title_edit->text(), _body_edit->toPlainText());
    if (!kept)
        return std::nullopt;
    // Derived as in `_store`, so the title given back is the one the note was stored under, not
    // the raw field text.
    const QString title = _title_edit->text().trimmed();
    return title.isEmpty() ? QStringLiteral("Untitled") : title;
}

// The fields are set only where they differ, since setting them resets the cursor and the undo
// history. Called with the editor's own text, as `keep_unsaved` does, it therefore changes just
// the saved copies.
void NoteDialog::_show_in_editor(const QString& title, const QString& body) {
    _saved_title = title;
    _saved_body = body;
    if (_title_edit->text() != title)
        _title_edit->setText(title);
    if (_body_edit->toPlainText() != body)
        _body_edit->setPlainText(body);
}

void NoteDialog::_refresh_list() {
    // Taking an item out of the layout hands it to the caller but leaves its widget a child of the
    // list, so item and widget are disposed of separately.
    while (QLayoutItem* item = _note_list_l->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();        // out of the layout, it would sit over the new buttons until it goes
            widget->deleteLater(); // the button being clicked may be among them
        }
        delete item;
    }
    core::Json notes = core::Json::array();
    // When reading fails the error is shown and `notes` stays the empty array, which leaves the
    // list empty.
    guarded(in_box(this), [&] { notes = core::notes::get_notes(); });
    for (const core::Json& note : notes) {
        if (!note.is_object())
            continue;
        const QString id = core::json::text(note, "id");
        const QString title = core::json::text(note, "title");
        // A long title is cut with "…" at the sidebar's width.
        QPushButton* button = styled(new ElidedButton(title.isEmpty() ? QStringLiteral("Untitled") : title),
                                     note_button_style(_current_id && id == *_current_id), 40);
        // The handler keeps its own copy of the note, as `notes` ends with this method. A click
        // thus opens the note as it was when the list was last built.
        connect(button, &QPushButton::clicked, this, [this, note] { _load_note(note); });
        _note_list_l->addWidget(button);
    }
}

void NoteDialog::_load_note(const core::Json& note) {
    // `note` is copied because the reference belongs to the click handler of a button that
    // `_refresh_list` schedules for deletion. The id is set before the refresh, which highlights
    // the button whose id equals it.
    _unless_unsaved([this, note] {
        _current_id = core::json::text(note, "id");
        _show_in_editor(core::json::text(note, "title"), core::json::text(note, "body"));
        // A missing or unreadable time counts as 0, the start of 1970, and is shown as that date
        // rather than refused.
        const auto updated = note.find("updated");
        _ts_lbl->setText(
            note_saved_text(updated == note.end() ? 0 : json_whole_seconds(*updated).value_or(0)));
        _refresh_list();
    });
}

void NoteDialog::_new_note() {
    _unless_unsaved([this] { _begin_new_note(); });
}

bool NoteDialog::_begin_new_note() {
    QString id;
    // The id is made before anything is touched, so on failure the editor, its id and the list
    // stay as they were.
    if (!guarded(in_box(this), [&] { id = core::crypto::random_hex(NOTE_ID_BYTES); }))
        return false;
    _current_id = id;
    _show_in_editor(QString(), QString());
    _ts_lbl->setText(QStringLiteral("New note — not saved yet"));
    _title_edit->setFocus();
    _refresh_list();
    return true;
}

// Needs a set `_current_id`. The stored title is trimmed or replaced, but `_saved_title` takes the
// field's raw text: for "  Ideas " the store gets "Ideas" and `_saved_title` gets "  Ideas ". With
// the trimmed title there, the note would still count as unsaved right after saving.
bool NoteDialog::_store(const ErrorDisplay& tell) {
    const QString trimmed = _title_edit->text().trimmed();
    const QString title = trimmed.isEmpty() ? QStringLiteral("Untitled") : trimmed;
    const QString id = *_current_id;
    const QString body = _body_edit->toPlainText();
    return guarded(tell, [&] {
        core::notes::save_note(id, title, body);
        // Set only once `save_note` has returned, so a failed write leaves the text counted as
        // unsaved and closing still asks.
        _saved_title = _title_edit->text();
        _saved_body = body;
        core::audit::log(QStringLiteral("note_saved"), title);
    });
}

void NoteDialog::_save_note() {
    // The id is tested first because `_store` dereferences it.
    if (!_current_id || !_store(in_box(this)))
        return;
    _refresh_list();
    _ts_lbl->setText(QStringLiteral("Saved ✓"));
}

void NoteDialog::_delete_note() {
    if (!_current_id)
        return;
    const QString id = *_current_id;
    if (!guarded(in_box(this), [&] { core::notes::delete_note(id); }))
        return; // the editor keeps the note
    // The id goes before a new one is tried, so that if none can be made, a later save cannot
    // write the deleted note back.
    _current_id.reset();
    if (!_begin_new_note()) {
        // `_begin_new_note` gave up before clearing the fields and the list, so both are done
        // here.
        _show_in_editor(QString(), QString());
        _refresh_list();
    }
}

// The frameless window has no title bar to drag it by, so this and the next two handlers pass
// press, move and release on to `_drag`.
void NoteDialog::mousePressEvent(QMouseEvent* event) {
    _drag.press(this, event);
}

void NoteDialog::mouseMoveEvent(QMouseEvent* event) {
    _drag.move(this, event);
}

void NoteDialog::mouseReleaseEvent(QMouseEvent*) {
    _drag.release();
}

} // namespace ui
