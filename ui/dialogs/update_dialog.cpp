/*
 * Tells the user about a newer release and offers to download or skip it. The constructor puts a
 * header above a body with both versions and two buttons, and the buttons end the dialog. Download
 * opens the stored address and accepts; skip rejects, so the caller can read the choice from the
 * dialog's result.
 */
#include "ui/dialogs/update_dialog.h"

#include "app/update_check.h"
#include "ui/dialogs/quill_dialog.h"
#include "ui/look/styles/update_dialog.h"
#include "ui/look/widget_makers.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

using namespace look::update_dialog;

UpdateDialog::UpdateDialog(const QString& installed, const QString& latest, const QUrl& download,
                           QWidget* parent)
    : QDialog(parent), _download(download) {
    // The frame is applied before the content is added; the zero margins below let the header
    // reach the dialog's edges.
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
    mark->setStyleSheet(MARK_STYLE);
    row->addWidget(mark);
    row->addSpacing(10);
    row->addWidget(styled_label(QStringLiteral("Update Check"), TITLE_STYLE));
    row->addStretch();
    add_dialog_close_button(row, this, QStringLiteral("X"), CLOSE_STYLE, 26);
    return header;
}

// Both version texts are shown twice, in the badges and in the message, and get their "v" here, so
// they should be passed without one: "1.2" becomes "v1.2".
QWidget* UpdateDialog::_build_body(const QString& installed, const QString& latest) {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("settingsBody"));
    body->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 22, 24, 24);
    column->setSpacing(14);

    auto* versions = new QHBoxLayout;
    versions->setSpacing(10);
    versions->addWidget(styled_label(QStringLiteral("Installed  v%1").arg(installed), INSTALLED_BADGE));
    versions->addWidget(styled_label(QStringLiteral("  ->  "), ARROW_STYLE));
    versions->addWidget(styled_label(QStringLiteral("Latest  v%1").arg(latest), LATEST_BADGE));
    versions->addStretch();
    column->addLayout(versions);

    // The three-argument arg() fills all markers in one pass, so a version text that happened to
    // contain "%3" would not be replaced in turn.
    QLabel* message = styled_label(QStringLiteral("A new version of QuillVane is available!\n\n"
                                                  "v%1  ->  v%2\n\n"
                                                  "Click below to download the installer from %3.")
                                       .arg(installed, latest, QLatin1String(app::update::RELEASE_SITE_NAME)),
                                   MESSAGE_STYLE);
    // Keeps the version texts from being read as markup and the line breaks as they are.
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
    // Called whatever openUrl returned, so accepted means that the user chose to download, not
    // that a download took place.
    accept();
}

} // namespace ui
