#pragma once

#include "core/json.h"

#include <QDialog>
#include <QHash>
#include <QString>

class QPushButton;
class QVBoxLayout;

namespace ui {

// The activity log, newest first: a glyph, the action in words, a shortened detail and the time.
// "Clear" deletes the whole log at once.
class AuditLogDialog : public QDialog {
    Q_OBJECT
public:
    static const QHash<QString, QString> ACTION_ICONS;

    explicit AuditLogDialog(QWidget* parent = nullptr);

private:
    friend class AuditLogDialogTestAccess;

    QVBoxLayout* _log_l = nullptr;
    QPushButton* _close_btn = nullptr;

    QWidget* _build_header();
    void _populate();
    void _clear();
};

// How one record reads in the viewer; every part is read defensively, since the log is a
// hand-editable text file.
struct AuditRowText {
    QString glyph;
    QString action;
    QString detail; // empty: no detail label
    QString time;   // empty when the record's time is not a number
};
AuditRowText audit_row_text(const core::Json& record);

// "save_entry" -> "Save Entry": "_" to " ", then every letter after a non-letter upper-cased.
QString audit_action_words(const QString& action);
// The first 32 characters, and "…" when there were more.
QString audit_detail_text(const QString& detail);
// "%d %b  %H:%M" in local time with English month names.
QString audit_time_text(qint64 ts);

} // namespace ui
