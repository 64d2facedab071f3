#include "ui/dialogs/update_dialog.h"

#include "ui/dialogs/quill_dialog.h"
#include "ui/update_check.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

namespace {

const char* const MARK_COLOUR = "#22c55e";
const char* const HEADER_STYLE =
    "background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #0d3320,stop:1 #1e1438);"
    "border-top-left-radius:14px;border-top-right-radius:14px;";
const char* const TITLE_STYLE =
    "color:white;font-size:14px;font-weight:700;letter-spacing:2px;background:transparent;";
const char* const CLOSE_STYLE =
    "QPushButton{padding:0;background:transparent;color:#5a4070;border:none;font-size:12px;"
    "border-radius:5px;}QPushButton:hover{background:#ff2d6f;color:white;}";
const char* const INSTALLED_BADGE = "color:#a855f7;font-size:11px;font-weight:700;background:#1e1438;"
                                    "border:1px solid #3d2a55;border-radius:6px;padding:5px 12px;"
                                    "font-family:'Consolas',monospace;";
const char* const LATEST_BADGE = "color:#22c55e;font-size:11px;font-weight:700;background:#0d1f14;"
                                 "border:1px solid #166534;border-radius:6px;padding:5px 12px;"
                                 "font-family:'Consolas',monospace;";
const char* const ARROW_STYLE = "color:#3d2a55;font-size:13px;background:transparent;";
const char* const MESSAGE_STYLE = "color:#9988bb;font-size:12px;line-height:1.6;background:transparent;";
const char* const DOWNLOAD_STYLE =
    "QPushButton{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #14532d,stop:1 #166534);"
    "color:#4ade80;border:1px solid #22c55e;border-radius:10px;font-size:13px;font-weight:700;}"
    "QPushButton:hover{background:#22c55e;color:white;border-color:#22c55e;}";
const char* const SKIP_STYLE = "QPushButton{background:transparent;color:#3d2a55;border:none;font-size:11px;}"
                               "QPushButton:hover{color:#a855f7;}";

} // namespace

UpdateDialog::UpdateDialog(const QString& installed, const QString& latest, const QUrl& download,
                           QWidget* parent)
    : QDialog(parent), _download(download) {
    apply_quill_dialog_frame(this, QStringLiteral("QuillVane Update"));
    setFixedWidth(400);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(_build_header());
    root->addWidget(_build_body(installed, latest));
}

QWidget* UpdateDialog::_build_header() {
    const auto [header, row] = dialog_header(52, HEADER_STYLE, 20, 12);
    auto* mark = new QLabel(QStringLiteral("NEW"));
    mark->setStyleSheet(
        QStringLiteral("color:%1;font-size:12px;font-weight:800;").arg(QLatin1String(MARK_COLOUR)));
    row->addWidget(mark);
    row->addSpacing(10);
    row->addWidget(dialog_label(QStringLiteral("Update Check"), TITLE_STYLE));
    row->addStretch();
    add_dialog_close_button(row, this, QStringLiteral("X"), CLOSE_STYLE, 26);
    return header;
}

QWidget* UpdateDialog::_build_body(const QString& installed, const QString& latest) {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("settingsBody"));
    body->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 22, 24, 24);
    column->setSpacing(14);

    auto* versions = new QHBoxLayout;
    versions->setSpacing(10);
    versions->addWidget(dialog_label(QStringLiteral("Installed  v%1").arg(installed), INSTALLED_BADGE));
    versions->addWidget(dialog_label(QStringLiteral("  ->  "), ARROW_STYLE));
    versions->addWidget(dialog_label(QStringLiteral("Latest  v%1").arg(latest), LATEST_BADGE));
    versions->addStretch();
    column->addLayout(versions);

    QLabel* message = dialog_label(QStringLiteral("A new version of QuillVane is available!\n\n"
                                                  "v%1  ->  v%2\n\n"
                                                  "Click below to download the installer from %3.")
                                       .arg(installed, latest, QLatin1String(update::RELEASE_SITE_NAME)),
                                   MESSAGE_STYLE);
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    column->addWidget(message);

    QPushButton* download = dialog_button(QStringLiteral("  Download Update"), DOWNLOAD_STYLE);
    download->setFixedHeight(44);
    connect(download, &QPushButton::clicked, this, &UpdateDialog::_download_update);
    column->addWidget(download);

    QPushButton* skip = dialog_button(QStringLiteral("Skip for now"), SKIP_STYLE);
    skip->setFixedHeight(34);
    connect(skip, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(skip);
    return body;
}

void UpdateDialog::_download_update() {
    // Whether a browser opened is not ours to judge; the user chose to download either way.
    QDesktopServices::openUrl(_download);
    accept();
}

} // namespace ui
