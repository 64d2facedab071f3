/*
 * Checks how the optional details of a vault entry (URL, notes and one-time code) appear in the
 * dialogs that view and edit it. Entries are built from one plain entry plus the details a test
 * needs, and a dialog for the plain entry often serves as the baseline for size and missing
 * fields. Tests of the code's value replace the clock before making the dialog, then move it and
 * call the tick by hand, so nothing waits for real time. VaultTestAccess reaches the widgets and
 * the timer inside.
 */
#include "core/vault.h"
#include "support/test_home.h"
#include "support/vault_test_access.h"
#include "ui/kit/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextEdit>
#include <QtTest>

using ui::VaultTestAccess;
using namespace testing_support;

namespace {
const core::Json PLAIN = {{"site", "abc"}, {"username", "u"}, {"password", "p"}};
// RFC 6238's SHA1 seed: at 59 s the six-digit code is 287082, from 60 s on 081804's step follows.
const QString SEED = QStringLiteral("GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ");

// An empty argument leaves its key out instead of storing an empty text. The tests rely on this,
// as they ask entry.contains() whether a part should be there.
core::Json with_details(const char* url, const char* notes, const QString& totp) {
    core::Json entry = PLAIN;
    if (*url)
        entry["url"] = url;
    if (*notes)
        entry["notes"] = notes;
    if (!totp.isEmpty())
        entry["totp"] = totp.toStdString();
    return entry;
}

// Takes a label for a caption if upper-casing changes nothing and it has at least three
// characters: USERNAME counts, 1s does not. Text without letters passes as well, so a QLabel
// showing a number of three digits would be listed.
QStringList captions_of(QWidget& dialog) {
    QStringList captions;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text() == label->text().toUpper() && label->text().size() > 2)
            captions << label->text();
    return captions;
}
} // namespace

class TestUiEntryDetails : public QObject {
    Q_OBJECT
private slots:
    // Each detail adds its own part, and the dialog grows by what it adds only.
    void view_dialog_shows_the_details_it_has_data() {
        QTest::addColumn<core::Json>("entry");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("none") << PLAIN << QStringList{"USERNAME", "PASSWORD"};
        QTest::newRow("url") << with_details("https://abc.example/", "", {})
                             << QStringList{"USERNAME", "PASSWORD", "URL"};
        QTest::newRow("all") << with_details("https://abc.example/", "one\ntwo", SEED)
                             << QStringList{"USERNAME", "PASSWORD", "URL", "NOTES", "ONE-TIME CODE"};
    }

    void view_dialog_shows_the_details_it_has() {
        QFETCH(core::Json, entry);
        QFETCH(QStringList, captions);
        TestHome home;
        ui::PasswordViewDialog plain(PLAIN);
        ui::PasswordViewDialog dialog(entry);
        QCOMPARE(captions_of(dialog), captions);
        QCOMPARE(dialog.findChildren<ui::TotpCodeRow*>().size(), entry.contains("totp") ? 1 : 0);
        QCOMPARE(dialog.findChildren<QTextEdit*>().size(), entry.contains("notes") ? 1 : 0);
        // Two captions mean the plain entry, whose dialog must ask for exactly the baseline size;
        // the url row has three and must be taller.
        if (captions.size() == 2)
            QCOMPARE(dialog.sizeHint(), plain.sizeHint());
        else
            QVERIFY(dialog.sizeHint().height() > plain.sizeHint().height());
    }

    void view_dialog_url_is_a_read_only_field() {
        TestHome home;
        ui::PasswordViewDialog dialog(with_details("https://abc.example/", "", {}));
        QLineEdit* url = nullptr;
        // Found by its text, so url stays null if no line edit shows the address, and the check
        // after the loop stops the test before it is used.
        for (QLineEdit* field : dialog.findChildren<QLineEdit*>())
            if (field->text() == QStringLiteral("https://abc.example/"))
                url = field;
        QVERIFY(url);
        QVERIFY(url->isReadOnly());
        QCOMPARE(url->echoMode(), QLineEdit::Normal);
    }

    // The code follows the clock: the test moves the clock and ticks instead of waiting.
    void code_counts_down_and_changes_with_its_step() {
        TestHome home;
        // Set before the dialog is made, because the code is read without a tick first. A step
        // lasts 30 s: 59 is 29 s into its step, which leaves 1s.
        FakeClock clock(59.0);
        ui::PasswordViewDialog dialog(with_details("", "", SEED));
        auto* row = dialog.findChild<ui::TotpCodeRow*>();
        QVERIFY(row);
        QCOMPARE(VaultTestAccess::totp_code(*row)->text(), QStringLiteral("287082"));
        QCOMPARE(VaultTestAccess::totp_left(*row)->text(), QStringLiteral("1s"));
        // Moving the clock changes no label until the tick. 1111111109 is 30 * 37037036 + 29,
        // again one second before the step ends.
        clock.set(1111111109.0);
        VaultTestAccess::totp_tick(*row);
        QCOMPARE(VaultTestAccess::totp_code(*row)->text(), QStringLiteral("081804"));
        QCOMPARE(VaultTestAccess::totp_left(*row)->text(), QStringLiteral("1s"));
        // Now the time divides evenly by 30, so a new step begins and the count reads 30s, not 0s.
        clock.advance(1.0);
        VaultTestAccess::totp_tick(*row);
        QCOMPARE(VaultTestAccess::totp_left(*row)->text(), QStringLiteral("30s"));
    }

    // A 1 s timer, running only while the dialog is shown.
    void code_timer_runs_once_a_second_while_shown() {
        TestHome home;
        ui::PasswordViewDialog dialog(with_details("", "", SEED));
        auto* row = dialog.findChild<ui::TotpCodeRow*>();
        QTimer* timer = VaultTestAccess::totp_timer(*row);
        QCOMPARE(timer->interval(), 1000);
        // Making the dialog must not start the timer; show() does, and reject() stops it by
        // closing the dialog.
        QVERIFY(!timer->isActive());
        dialog.show();
        QVERIFY(timer->isActive());
        dialog.reject();
        QVERIFY(!timer->isActive());
    }

    void copy_code_goes_through_the_clipboard_service() {
        TestHome home;
        core::vault::set_master_password(QStringLiteral("master"));
        FakeClock clock(59.0);
        ui::PasswordViewDialog dialog(with_details("", "", SEED));
        button_with_text(&dialog, QStringLiteral("Copy Code"))->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("287082"));
        QVERIFY(ui::clipboard::clear_timer()->isActive());
        // The clipboard outlives this dialog and home, so the copied code is removed before the
        // next test.
        ui::clipboard::clear_own_secret();
    }

    // The space and the exclamation mark are outside the base32 alphabet. The row is still made,
    // but has no code widget, so totp_code gives null and the row's label holds the reason.
    void a_secret_without_code_says_why() {
        TestHome home;
        ui::PasswordViewDialog dialog(with_details("", "", QStringLiteral("not base32!")));
        auto* row = dialog.findChild<ui::TotpCodeRow*>();
        QVERIFY(!VaultTestAccess::totp_code(*row));
        QVERIFY(row->findChild<QLabel*>());
        QCOMPARE(row->findChild<QLabel*>()->text(),
                 QStringLiteral("The one-time code secret is not valid base32."));
    }

    void edit_dialog_edits_the_details_an_entry_has() {
        TestHome home;
        ui::EditEntryDialog plain(PLAIN);
        // Without the detail there is no field at all, and get_values() has to cope with that and
        // give an empty text.
        QVERIFY(!VaultTestAccess::edit_url(plain));
        QVERIFY(!VaultTestAccess::edit_notes(plain));
        QCOMPARE(plain.get_values().details.url, QString());

        ui::EditEntryDialog dialog(with_details("https://a/", "n", SEED));
        QCOMPARE(VaultTestAccess::edit_url(dialog)->text(), QStringLiteral("https://a/"));
        QCOMPARE(VaultTestAccess::edit_notes(dialog)->toPlainText(), QStringLiteral("n"));
        // Emptying the field must come back as an empty URL, not as the old address.
        VaultTestAccess::edit_url(dialog)->clear();
        VaultTestAccess::edit_notes(dialog)->setPlainText(QStringLiteral("line 1\nline 2"));
        const ui::EditEntryDialog::Values values = dialog.get_values();
        QCOMPARE(values.details.url, QString());
        QCOMPARE(values.details.notes, QStringLiteral("line 1\nline 2"));
        QCOMPARE(values.details.totp, SEED); // kept, though this dialog does not show it
        QVERIFY(dialog.sizeHint().height() > plain.sizeHint().height());
    }
};

QTEST_MAIN(TestUiEntryDetails)
#include "test_ui_entry_details.moc"
