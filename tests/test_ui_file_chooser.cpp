// The import and export file dialogs: Qt's own dialog, dark and readable in every part.

#include "support/test_home.h"
#include "ui/kit/file_chooser.h"
#include "ui/main_window/dashboard.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QTreeView>
#include <QtTest>
#include <memory>

namespace {

double lightness(const QColor& colour) {
    return colour.toHsl().lightnessF();
}

// The colour the pixel in the middle of `widget` is painted with in the picture of `window`.
QColor painted_at(const QImage& picture, QWidget* window, QWidget* widget, QPoint at) {
    const QPoint point = widget->mapTo(window, at) * picture.devicePixelRatio();
    return picture.pixelColor(point);
}

} // namespace

class TestUiFileChooser : public QObject {
    Q_OBJECT

private slots:
    void qt_file_dialog_is_dark_and_readable_data() {
        QTest::addColumn<bool>("saving");
        QTest::newRow("import") << false;
        QTest::newRow("export") << true;
    }

    void qt_file_dialog_is_dark_and_readable() {
        QFETCH(bool, saving);
        testing_support::TestHome home;
        // Qt keeps the folder of its settings from their first use; this home's is the one now.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           home.path() + QStringLiteral("/.config"));
        // The application's own sheet is the one that made the dialog pale before.
        QFile sheet(ui::_get_theme_qss(QStringLiteral("dark")));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
        QDir(home.path()).mkpath(QStringLiteral("backups"));
        QFile(home.path() + QStringLiteral("/backups/old.json")).open(QIODevice::WriteOnly);

        const QString start = saving ? home.path() + QStringLiteral("/QuillVane_backup.json") : home.path();
        std::unique_ptr<QFileDialog> dialog(ui::file_chooser::make_dialog(
            nullptr, saving ? QStringLiteral("Export Vault") : QStringLiteral("Import Vault"), start,
            QStringLiteral("JSON Files (*.json)"), saving));
        QCOMPARE(dialog->acceptMode(), saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog->resize(720, 460);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        if (saving)
            QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(),
                     QStringLiteral("QuillVane_backup.json"));
        const QImage picture = dialog->grab().toImage();

        // Lists and their headers dark, their text light.
        int lists = 0;
        for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>()) {
            if (!view->isVisible())
                continue;
            ++lists;
            QVERIFY2(lightness(painted_at(picture, dialog.get(), view->viewport(),
                                          {view->viewport()->width() - 4, view->viewport()->height() - 4})) <
                         0.15,
                     view->metaObject()->className());
            QVERIFY(lightness(view->palette().color(QPalette::Text)) > 0.7);
        }
        QVERIFY(lists >= 2); // the side bar and the file list
        for (QHeaderView* header : dialog->findChildren<QHeaderView*>())
            if (header->isVisible())
                QVERIFY(lightness(painted_at(picture, dialog.get(), header, {header->width() / 2, 2})) < 0.2);
        // The buttons leave room around their words.
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (!button->isVisible())
                continue;
            const int spare = button->width() - button->fontMetrics().horizontalAdvance(button->text());
            QVERIFY2(spare >= 30, qPrintable(button->text()));
            QVERIFY(button->height() >= 28);
        }
        QVERIFY(lightness(painted_at(picture, dialog.get(), dialog.get(), {4, dialog->height() - 4})) < 0.15);
        qApp->setStyleSheet(QString());
        // The dialog keeps its last folder in Qt's own settings; written now, they go with the home.
        dialog.reset();
        QSettings(QSettings::UserScope, QStringLiteral("QtProject")).sync();
    }
};

QTEST_MAIN(TestUiFileChooser)
#include "test_ui_file_chooser.moc"
