#include "ui/dialogs/note_dialog.h"

#include "core/audit.h"
#include "core/crypto.h"
#include "core/notes.h"
#include "ui/action_guard.h"
#include "ui/dialogs/quill_dialog.h"
#include "ui/dialogs/vault_dialog_parts.h"
#include "ui/time_text.h"
#include "ui/widgets/elided_text.h"

#include <QColor>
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

namespace {

constexpr int NOTE_ID_BYTES = 8;

const char* const HEADER_STYLE =
    "background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #1c1400,stop:1 #0e0a00);"
    "border-top-left-radius:15px;border-top-right-radius:15px;"
    "border-bottom:1px solid rgba(251,191,36,0.22);";
const char* const ICON_STYLE = "color:#fbbf24;font-size:20px;background:transparent;border:none;";
const char* const TITLE_STYLE =
    "color:#fde68a;font-size:15px;font-weight:800;letter-spacing:1px;background:transparent;border:none;";
const char* const CLOSE_STYLE =
    "QPushButton{padding:0;background:transparent;color:#5a4020;border:none;font-size:13px;"
    "border-radius:7px;}QPushButton:hover{background:#ff2d6f;color:white;}";
const char* const SIDEBAR_STYLE =
    "QFrame#noteSidebar{background:#0b0800;border:none;border-right:1px solid rgba(251,191,36,0.12);}";
const char* const NEW_STYLE =
    "QPushButton{background:rgba(251,191,36,0.15);color:#fbbf24;"
    "border:1px solid rgba(251,191,36,0.3);border-radius:8px;font-size:12px;"
    "font-weight:700;}QPushButton:hover{background:rgba(251,191,36,0.28);color:#fde68a;}";
const char* const LIST_STYLE =
    "QScrollArea{background:transparent;border:none;}"
    "QScrollBar:vertical{width:3px;background:transparent;}"
    "QScrollBar::handle:vertical{background:rgba(251,191,36,0.25);border-radius:2px;}"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}";
const char* const NOTE_BUTTON_STYLE = "QPushButton{background:%1;color:%2;border:none;border-radius:8px;"
                                      "text-align:left;padding-left:12px;font-size:12px;font-weight:600;}"
                                      "QPushButton:hover{background:rgba(255,215,64,0.10);color:#ffeea0;}";
const char* const EDITOR_STYLE = "QFrame#noteEditor{background:#08060e;}";
const char* const TITLE_FIELD_STYLE = "QLineEdit{background:#130f00;border:1px solid rgba(251,191,36,0.2);"
                                      "border-radius:9px;padding:0 12px;color:#fde68a;font-size:14px;"
                                      "font-weight:700;}QLineEdit:focus{border-color:rgba(251,191,36,0.5);}";
const char* const BODY_STYLE = "QTextEdit{background:#0a0800;border:1px solid rgba(251,191,36,0.14);"
                               "border-radius:9px;padding:10px 12px;color:#e5dcc0;font-size:12px;}"
                               "QTextEdit:focus{border-color:rgba(251,191,36,0.38);}";
const char* const STATUS_STYLE = "color:#3a2a55;font-size:10px;background:transparent;border:none;";
const char* const DELETE_STYLE =
    "QPushButton{background:rgba(220,30,60,0.07);color:#f87171;"
    "border:1px solid rgba(220,30,60,0.2);border-radius:9px;font-size:12px;padding:0 16px;}"
    "QPushButton:hover{background:rgba(220,30,60,0.2);color:white;}";
const char* const SAVE_STYLE =
    "QPushButton{background:rgba(255,215,64,0.15);color:#ffd740;"
    "border:1px solid rgba(255,215,64,0.35);border-radius:9px;font-weight:700;"
    "font-size:12px;padding:0 16px;}QPushButton:hover{background:rgba(255,215,64,0.28);}";

QPushButton* styled(QPushButton* button, const QString& style, int height) {
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(style);
    if (height > 0)
        button->setFixedHeight(height);
    return button;
}

QString note_button_style(bool active) {
    return QString::fromLatin1(NOTE_BUTTON_STYLE)
        .arg(QLatin1String(active ? "rgba(255,215,64,0.15)" : "rgba(255,255,255,0.04)"),
             QLatin1String(active ? "#ffd740" : "#9080b0"));
}

} // namespace

QString note_saved_text(qint64 updated) {
    return QStringLiteral("Last saved ") + english_local_time(updated, QStringLiteral("MMM dd, yyyy  HH:mm"));
}

NoteDialog::NoteDialog(QWidget* parent) : QDialog(parent) {
    apply_quill_dialog_frame(this, QStringLiteral("Secure Notes"));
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
    _refresh_list();
    _set_editor_enabled(false);
    ignore_stray_enter(this);
    _new_btn->setFocus(); // the dialog opens with the focus here, not on the close button
}

QWidget* NoteDialog::_build_header() {
    const auto [header, row] = dialog_header(54, HEADER_STYLE, 20, 14, 10);
    row->addWidget(dialog_label(QStringLiteral("✎"), ICON_STYLE));
    row->addWidget(dialog_label(QStringLiteral("Secure Notes"), TITLE_STYLE));
    row->addStretch();
    add_dialog_close_button(row, this, QStringLiteral("✕"), CLOSE_STYLE, 28);
    return header;
}

QWidget* NoteDialog::_build_sidebar() {
    auto* sidebar = new QFrame;
    sidebar->setObjectName(QStringLiteral("noteSidebar"));
    sidebar->setFixedWidth(190);
    sidebar->setStyleSheet(QLatin1String(SIDEBAR_STYLE));
    auto* column = new QVBoxLayout(sidebar);
    column->setContentsMargins(10, 12, 10, 10);
    column->setSpacing(8);
    QPushButton* add = styled(new QPushButton(QStringLiteral("+ New Note")), QLatin1String(NEW_STYLE), 34);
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
    editor->setStyleSheet(QLatin1String(EDITOR_STYLE));
    auto* column = new QVBoxLayout(editor);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);

    _title_edit = new QLineEdit;
    _title_edit->setPlaceholderText(QStringLiteral("Note title…"));
    _title_edit->setFixedHeight(38);
    _title_edit->setStyleSheet(QLatin1String(TITLE_FIELD_STYLE));
    // Enter in the title goes on to the body; it never ends the dialog.
    on_enter(_title_edit, [this] { _body_edit->setFocus(Qt::TabFocusReason); });
    vault_parts::set_placeholder_colour(_title_edit, QColor(QStringLiteral("#3a2500")));
    column->addWidget(_title_edit);

    _body_edit = new QTextEdit;
    _body_edit->setPlaceholderText(QStringLiteral("Start writing your secure note…"));
    _body_edit->setAcceptRichText(false); // only the plain text is kept
    _body_edit->setTabChangesFocus(true); // Tab goes on to Delete and Save, as everywhere else
    _body_edit->setStyleSheet(QLatin1String(BODY_STYLE));
    column->addWidget(_body_edit, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    _ts_lbl = dialog_label(QString(), STATUS_STYLE);
    bottom->addWidget(_ts_lbl);
    bottom->addStretch();
    QPushButton* remove =
        styled(new QPushButton(QStringLiteral("🗑  Delete")), QLatin1String(DELETE_STYLE), 36);
    // The note goes without a question: only a click or Space runs it, never Enter.
    remove->setAutoDefault(false);
    connect(remove, &QPushButton::clicked, this, &NoteDialog::_delete_note);
    bottom->addWidget(remove);
    _save_btn = styled(new QPushButton(QStringLiteral("💾  Save")), QLatin1String(SAVE_STYLE), 36);
    connect(_save_btn, &QPushButton::clicked, this, &NoteDialog::_save_note);
    bottom->addWidget(_save_btn);
    column->addLayout(bottom);
    return editor;
}

void NoteDialog::_set_editor_enabled(bool enabled) {
    _title_edit->setEnabled(enabled);
    _body_edit->setEnabled(enabled);
    _save_btn->setEnabled(enabled);
}

void NoteDialog::_refresh_list() {
    while (QLayoutItem* item = _note_list_l->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();        // out of the layout, it would sit over the new buttons until it goes
            widget->deleteLater(); // the button being clicked may be among them
        }
        delete item;
    }
    core::Json notes = core::Json::array();
    guarded(in_box(this), [&] { notes = core::notes::get_notes(); });
    for (const core::Json& note : notes) {
        if (!note.is_object())
            continue;
        const QString id = core::json::text(note, "id");
        const QString title = core::json::text(note, "title");
        // A long title is cut with "…" at the sidebar's width.
        QPushButton* button = styled(new ElidedButton(title.isEmpty() ? QStringLiteral("Untitled") : title),
                                     note_button_style(_current_id && id == *_current_id), 40);
        connect(button, &QPushButton::clicked, this, [this, note] { _load_note(note); });
        _note_list_l->addWidget(button);
    }
}

void NoteDialog::_load_note(const core::Json& note) {
    _current_id = core::json::text(note, "id");
    _title_edit->setText(core::json::text(note, "title"));
    _body_edit->setPlainText(core::json::text(note, "body"));
    const auto updated = note.find("updated");
    _ts_lbl->setText(note_saved_text(updated == note.end() ? 0 : json_whole_seconds(*updated).value_or(0)));
    _set_editor_enabled(true);
    _refresh_list();
}

void NoteDialog::_new_note() {
    QString id;
    if (!guarded(in_box(this), [&] { id = core::crypto::random_hex(NOTE_ID_BYTES); }))
        return;
    _current_id = id;
    _title_edit->clear();
    _body_edit->clear();
    _ts_lbl->setText(QStringLiteral("New note — not saved yet"));
    _set_editor_enabled(true);
    _title_edit->setFocus();
    _refresh_list();
}

void NoteDialog::_save_note() {
    if (!_current_id)
        return;
    const QString trimmed = _title_edit->text().trimmed();
    const QString title = trimmed.isEmpty() ? QStringLiteral("Untitled") : trimmed;
    const QString id = *_current_id;
    const QString body = _body_edit->toPlainText();
    guarded(in_box(this), [&] {
        core::notes::save_note(id, title, body);
        core::audit::log(QStringLiteral("note_saved"), title);
        _refresh_list();
        _ts_lbl->setText(QStringLiteral("Saved ✓"));
    });
}

void NoteDialog::_delete_note() {
    if (!_current_id)
        return;
    const QString id = *_current_id;
    if (!guarded(in_box(this), [&] { core::notes::delete_note(id); }))
        return; // the editor keeps the note
    _current_id.reset();
    _title_edit->clear();
    _body_edit->clear();
    _set_editor_enabled(false);
    _refresh_list();
}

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
