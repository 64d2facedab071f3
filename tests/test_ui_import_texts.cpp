/*
 * Checks the wording of two import texts: what an import would add and leave out, and what it did.
 * Each test fills an ImportPreview by hand and compares the complete text, so line breaks, order
 * and singular or plural forms all count. No file is read and no window is opened.
 */
#include "ui/dialogs/import_texts.h"

#include <QtTest>

using core::formats::ImportPreview;

class TestUiImportTexts : public QObject {
    Q_OBJECT
private slots:
    void preview_data() {
        QTest::addColumn<int>("case_number");
        QTest::addColumn<QString>("text");
        // Zero notes are still mentioned, but lines with nothing to report are left out.
        QTest::newRow("nothing left out") << 0 << "Format: Chrome CSV\nTo add: 1 login and 0 secure notes.";
        QTest::newRow("everything said")
            << 1
            << "Format: Bitwarden JSON\nTo add: 3 logins and 1 secure note.\n"
               "Skipped: 2 already here with the same site, user name and password; 1 in the recycle bin.\n"
               "1 login has the site and user name of one already here with another password: added beside "
               "it.\n"
               "New vaults: Work, Home\n"
               "Not imported: f1; f2; f3; f4; f5; f6; and 2 more.";
    }
    void preview() {
        QFETCH(int, case_number);
        QFETCH(QString, text);
        ImportPreview preview;
        if (case_number == 0) {
            preview.format = QStringLiteral("Chrome CSV");
            preview.logins_added = 1;
        } else {
            preview.format = QStringLiteral("Bitwarden JSON");
            preview.logins_added = 3;
            preview.notes_added = 1;
            preview.skipped_reasons = {
                QStringLiteral("2 already here with the same site, user name and password"),
                QStringLiteral("1 in the recycle bin")};
            preview.same_site_user_other_password = 1;
            preview.vaults_made = {QStringLiteral("Work"), QStringLiteral("Home")};
            // Eight reasons exceed the six that are listed by name, so the text ends with 8 - 6 =
            // 2 more.
            for (int i = 1; i <= 8; ++i)
                preview.not_imported.append(QStringLiteral("f%1").arg(i));
        }
        QCOMPARE(ui::import_texts::preview(preview), text);
    }

    void outcome() {
        ImportPreview written;
        written.logins_added = 4;
        written.duplicates_skipped = 2;
        written.others_skipped = 1;
        // Duplicates and other skips are told as one sum, 2 + 1 = 3.
        QCOMPARE(ui::import_texts::outcome(written),
                 QStringLiteral("Imported 4 entries.\nSkipped 3 (duplicates or invalid)."));
        // A note gets a line of its own and does not raise the count of entries, which stays 4.
        written.notes_added = 1;
        QCOMPARE(
            ui::import_texts::outcome(written),
            QStringLiteral("Imported 4 entries.\nSkipped 3 (duplicates or invalid).\nAdded 1 secure note."));
    }
};

QTEST_GUILESS_MAIN(TestUiImportTexts)
#include "test_ui_import_texts.moc"
