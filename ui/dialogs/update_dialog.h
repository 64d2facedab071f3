#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

namespace ui {

// Tells of a newer release: installed and latest version side by side, and a button that opens
// the download page in the browser (accepted) or one that skips it (rejected).
class UpdateDialog : public QDialog {
    Q_OBJECT
public:
    UpdateDialog(const QString& installed, const QString& latest, const QUrl& download,
                 QWidget* parent = nullptr);

private:
    friend class UpdateDialogTestAccess;

    QUrl _download;

    QWidget* _build_header();
    QWidget* _build_body(const QString& installed, const QString& latest);
    void _download_update();
};

} // namespace ui
