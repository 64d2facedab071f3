/*
 * Shows the audit log as a scrolling list of rows and lets the user empty it. Each record goes
 * through audit_row_text, which turns raw JSON into display strings, and then audit_row, which
 * turns those into labels. The constructor builds the header and the list column before it calls
 * _populate, because filling the list needs _log_l and the final focus call needs _close_btn.
 * Clearing deletes the stored log and runs _populate again, so the list is always rebuilt from
 * what the store returns.
 */
#include "ui/dialogs/audit_log_dialog.h"

#include "core/audit.h"
#include "ui/dialogs/message_dialog.h"
#include "ui/dialogs/quill_dialog.h"
#include "ui/kit/action_guard.h"
#include "ui/kit/time_text.h"
#include "ui/look/styles/audit_log_dialog.h"
#include "ui/look/styles/dialog_parts.h"
#include "ui/look/widget_makers.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMargins>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <optional>

namespace ui {

const QHash<QString, QString> AuditLogDialog::ACTION_ICONS = {
    {QStringLiteral("copy"), QStringLiteral("📋")},
    {QStringLiteral("generate"), QStringLiteral("⚡")},
    {QStringLiteral("save_entry"), QStringLiteral("💾")},
    {QStringLiteral("delete_entry"), QStringLiteral("🗑")},
    {QStringLiteral("note_saved"), QStringLiteral("📝")},
    {QStringLiteral("vault_unlock"), QStringLiteral("🔓")},
    {QStringLiteral("move_entry"), QStringLiteral("📂")},
};

using namespace look::audit_log_dialog;

namespace {

// Counted in Unicode code points, so an emoji outside the basic plane counts as one although
// QString stores it as two units.
constexpr int DETAIL_CHARS = 32;

// The log's texts are shown as written, never read as markup.
QWidget* audit_row(const AuditRowText& text) {
    auto* row = new QFrame;
    row->setObjectName(QStringLiteral("auditRow"));
    row->setStyleSheet(ROW_STYLE);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(10);
    QLabel* glyph = styled_label(text.glyph, GLYPH_STYLE, Qt::PlainText);
    glyph->setFixedWidth(20);
    line->addWidget(glyph);
    line->addWidget(styled_label(text.action, ACTION_STYLE, Qt::PlainText));
    if (!text.detail.isEmpty())
        line->addWidget(styled_label(text.detail, look::dialog_parts::DIM_LINE, Qt::PlainText));
    // The stretch takes the spare width, which keeps the time at the right edge with or without a
    // detail.
    line->addStretch();
    line->addWidget(styled_label(text.time, TIME_STYLE, Qt::PlainText));
    return row;
}

} // namespace

// Letters that follow a letter are lower-cased, and a digit counts as a non-letter, so "v2BETA"
// becomes "V2Beta". Working on code points keeps surrogate pairs whole.
QString audit_action_words(const QString& action) {
    QString words;
    bool after_letter = false;
    for (char32_t code : QString(action).replace(QLatin1Char('_'), QLatin1Char(' ')).toUcs4()) {
        const bool letter = QChar::isLetter(code);
        const char32_t cased = !letter        ? code
                               : after_letter ? QChar::toLower(code)
                                              : QChar::toTitleCase(code);
        words += QString::fromUcs4(&cased, 1);
        after_letter = letter;
    }
    return words;
}

// Cutting the code point list rather than the QString means the cut can't split a surrogate pair.
// A text of exactly 32 comes back unchanged; one of 33 keeps 32 and gains the ellipsis.
QString audit_detail_text(const QString& detail) {
    const QList<uint> chars = detail.toUcs4();
    if (chars.size() <= DETAIL_CHARS)
        return detail;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), DETAIL_CHARS) +
           QStringLiteral("…");
}

QString audit_time_text(qint64 ts) {
    return english_local_time(ts, QStringLiteral("dd MMM  HH:mm"));
}

AuditRowText audit_row_text(const core::Json& record) {
    const QString action = core::json::text(record, "action");
    const auto ts = record.find("ts");
    // A record without "ts" counts as second 0 and shows a time around the start of 1970; a value
    // that gives no whole seconds leaves the time empty instead.
    const std::optional<qint64> seconds =
        ts == record.end() ? std::optional<qint64>(0) : json_whole_seconds(*ts);
    // An action missing from ACTION_ICONS still gets a row, with a bullet as its glyph.
    return {AuditLogDialog::ACTION_ICONS.value(action, QStringLiteral("•")), audit_action_words(action),
            audit_detail_text(core::json::text(record, "detail")),
            seconds ? audit_time_text(*seconds) : QString()};
}

AuditLogDialog::AuditLogDialog(QWidget* parent) : QDialog(parent) {
    apply_quill_dialog_frame(this, QStringLiteral("Audit Log"));
    setFixedSize(500, 540);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(_build_header());

    auto* scroll = new QScrollArea;
    _log_l = dialog_list_column(scroll, SCROLL_STYLE, QMargins(14, 12, 14, 12), 5);
    root->addWidget(scroll);
    _populate();
    // Enter away from a button does nothing, least of all clear the log.
    ignore_stray_enter(this);
    // The dialog opens with the focus on its close button, not on Clear, which Space would run.
    _close_btn->setFocus();
}

QWidget* AuditLogDialog::_build_header() {
    const auto [header, row] = dialog_header(54, HEADER_STYLE, 20, 14, 10);
    row->addWidget(styled_label(QStringLiteral("🔍  Audit Log"), TITLE_STYLE, Qt::PlainText));
    row->addStretch();
    QPushButton* clear = dialog_button(QStringLiteral("Clear"), CLEAR_STYLE);
    clear->setFixedHeight(26);
    // No question is asked before clearing: only a click or Space runs it, never Enter.
    clear->setAutoDefault(false);
    connect(clear, &QPushButton::clicked, this, &AuditLogDialog::_clear);
    row->addWidget(clear);
    row->addSpacing(8);
    _close_btn = add_dialog_close_button(row, this, QStringLiteral("✕"), CLOSE_STYLE, 28);
    return header;
}

void AuditLogDialog::_populate() {
    // The old rows stay in the list until the event loop deletes them, after the new ones are in.
    for (int i = _log_l->count() - 1; i >= 0; --i)
        if (QWidget* widget = _log_l->itemAt(i)->widget())
            widget->deleteLater();
    // If loading fails, the error is reported and this empty array stands, so the list shows the
    // "no activity" line.
    core::Json records = core::Json::array();
    guarded(in_box(this), [&] { records = core::audit::load(); });
    bool any = false;
    for (const core::Json& record : records) {
        if (!record.is_object())
            continue; // a line that parses but holds no record has nothing to show
        _log_l->addWidget(audit_row(audit_row_text(record)));
        any = true;
    }
    // Also reached when the log has lines but none of them is an object.
    if (!any) {
        QLabel* empty = styled_label(QStringLiteral("No activity recorded yet."), EMPTY_STYLE, Qt::PlainText);
        empty->setAlignment(Qt::AlignCenter);
        _log_l->addWidget(empty);
    }
}

// Both steps share one guard: if clearing the store throws, _populate is skipped and the old rows
// stay on view.
void AuditLogDialog::_clear() {
    guarded(in_box(this), [this] {
        core::audit::clear();
        _populate();
    });
}

} // namespace ui
