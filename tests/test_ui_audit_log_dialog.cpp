/*
 * Checks how the audit log dialog turns recorded events into rows and how it empties the log.
 * Tests with events write them through core::audit, or put a raw file into a fresh home, before
 * they build the dialog; the access class then reads the rows back from its layout. The helpers
 * that shorten details and word the actions are tested alone with tables of input. Times are
 * compared as text, so the time zone is set to UTC before the first test.
 */
#include "core/audit.h"
#include "support/store_files.h"
#include "support/test_home.h"
#include "ui/dialogs/audit_log_dialog.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>
#include <ctime>

namespace ui {

class AuditLogDialogTestAccess {
public:
    // One line per item of the list: the texts of its labels joined by "|".
    static QStringList rows(AuditLogDialog& d) {
        // deleteLater only posts an event, and no event loop is running here to deliver it, so it
        // is sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // rows a rebuild dropped
        QStringList rows;
        for (int i = 0; i < d._log_l->count(); ++i) {
            // Relies on every layout item holding a widget; for a spacer or a nested layout this
            // would be null.
            QWidget* item = d._log_l->itemAt(i)->widget();
            // A bare label is the empty-state text, while an event is a container with labels
            // inside.
            if (auto* label = qobject_cast<QLabel*>(item)) {
                rows << label->text();
                continue;
            }
            QStringList texts;
            // An event without a detail has one label fewer, giving icon, words and time, as in
            // "📋|Copy|20 Dec  19:48".
            for (QLabel* label : item->findChildren<QLabel*>())
                texts << label->text();
            rows << texts.join(QLatin1Char('|'));
        }
        return rows;
    }
    static void clear(AuditLogDialog& d) { d._clear(); }
};

} // namespace ui

using Access = ui::AuditLogDialogTestAccess;
using ui::AuditLogDialog;

class TestUiAuditLogDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        qputenv("TZ", "UTC");
        // Makes the C library read TZ again, so that local times come out in UTC.
        tzset();
    }

    void no_log_shows_the_empty_state() {
        testing_support::TestHome home;
        AuditLogDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Audit Log"));
        QCOMPARE(dialog.objectName(), QStringLiteral("quillDialog"));
        QCOMPARE(dialog.size(), QSize(500, 540));
        QCOMPARE(Access::rows(dialog), QStringList{QStringLiteral("No activity recorded yet.")});
    }

    void rows_newest_first_with_icons_words_and_time() {
        testing_support::TestHome home;
        // The steps of 60 seconds give 19:46:40, 19:47:40 and 19:48:40. The rows show 19:46, 19:47
        // and 19:48, so seconds are dropped and not rounded.
        testing_support::FakeClock clock; // 20 Dec 2025 19:46:40 UTC
        core::audit::log(QStringLiteral("vault_created"));
        clock.advance(60);
        core::audit::log(QStringLiteral("note_saved"), QStringLiteral("Shopping"));
        clock.advance(60);
        core::audit::log(QStringLiteral("copy"));
        AuditLogDialog dialog;
        QCOMPARE(Access::rows(dialog), (QStringList{
                                           QStringLiteral("📋|Copy|20 Dec  19:48"),
                                           QStringLiteral("📝|Note Saved|Shopping|20 Dec  19:47"),
                                           QStringLiteral("•|Vault Created|20 Dec  19:46"),
                                       }));
    }

    void every_known_action_has_its_glyph() {
        // Five of the seven are looked up here; copy and note_saved appear in the rows test. An
        // action outside the table, such as vault_created, gets the "•" bullet.
        QCOMPARE(AuditLogDialog::ACTION_ICONS.size(), 7);
        QCOMPARE(AuditLogDialog::ACTION_ICONS.value(QStringLiteral("generate")), QStringLiteral("⚡"));
        QCOMPARE(AuditLogDialog::ACTION_ICONS.value(QStringLiteral("save_entry")), QStringLiteral("💾"));
        QCOMPARE(AuditLogDialog::ACTION_ICONS.value(QStringLiteral("delete_entry")), QStringLiteral("🗑"));
        QCOMPARE(AuditLogDialog::ACTION_ICONS.value(QStringLiteral("vault_unlock")), QStringLiteral("🔓"));
        QCOMPARE(AuditLogDialog::ACTION_ICONS.value(QStringLiteral("move_entry")), QStringLiteral("📂"));
    }

    void detail_is_cut_after_32_characters_data() {
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("shown");
        const QString exactly = QString(32, QLatin1Char('a'));
        QTest::newRow("32 whole") << exactly << exactly;
        QTest::newRow("33 cut") << exactly + "b" << exactly + "…";
        // Characters, not UTF-16 units: 32 emoji stay whole.
        QString emoji;
        // Each of these emoji takes two UTF-16 units, so the string has a size of 64 and a cut at
        // 32 units would leave only 16 of them.
        for (int i = 0; i < 32; ++i)
            emoji += QStringLiteral("🔑");
        QTest::newRow("32 emoji whole") << emoji << emoji;
        QTest::newRow("empty") << QString() << QString();
    }
    void detail_is_cut_after_32_characters() {
        QFETCH(QString, detail);
        QFETCH(QString, shown);
        QCOMPARE(ui::audit_detail_text(detail), shown);
    }

    // Underscores become spaces, and a letter is a capital when no letter stands directly before
    // it, so the b in "a1b" is raised too. The other letters are lowered, accented ones included.
    void action_words_are_title_cased_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("words");
        QTest::newRow("two words") << "save_entry"
                                   << "Save Entry";
        QTest::newRow("shouting") << "VAULT_CREATED"
                                  << "Vault Created";
        QTest::newRow("after a digit") << "a1b"
                                       << "A1B";
        QTest::newRow("accented") << "école_ÉTÉ"
                                  << "École Été";
        QTest::newRow("empty") << ""
                               << "";
    }
    void action_words_are_title_cased() {
        QFETCH(QString, action);
        QFETCH(QString, words);
        QCOMPARE(ui::audit_action_words(action), words);
    }

    void odd_lines_are_shown_with_what_can_be_read() {
        testing_support::TestHome home;
        // Eight lines give five rows, because the three that are not JSON objects are skipped. A
        // missing time counts as 0 and shows as 01 Jan 00:00, while a text or 1e300 leaves the
        // time blank. The fraction in 1766260000.9 is dropped. An action that is not text leaves
        // the words empty, and a detail that is null or a list adds no label.
        testing_support::put_raw_file(QStringLiteral("audit.jsonl"),
                                      R"({"ts": 1766260000, "action": "copy", "detail": ""}
not json at all
5
"a text"
{"action": "generate", "detail": "length=20"}
{"ts": "soon", "action": "copy"}
{"ts": 1e300, "action": 7, "detail": ["x"]}
{"ts": 1766260000.9, "action": "note_saved", "detail": null}
)");
        AuditLogDialog dialog;
        QCOMPARE(Access::rows(dialog), (QStringList{
                                           QStringLiteral("📝|Note Saved|20 Dec  19:46"),
                                           QStringLiteral("•||"),
                                           QStringLiteral("📋|Copy|"),
                                           QStringLiteral("⚡|Generate|length=20|01 Jan  00:00"),
                                           QStringLiteral("📋|Copy|20 Dec  19:46"),
                                       }));
    }

    void clear_empties_the_log() {
        testing_support::TestHome home;
        core::audit::log(QStringLiteral("copy"));
        AuditLogDialog dialog;
        QCOMPARE(Access::rows(dialog).size(), 1);
        // The open dialog must rebuild its own list, since the rows are read again from the same
        // object.
        Access::clear(dialog);
        QCOMPARE(Access::rows(dialog), QStringList{QStringLiteral("No activity recorded yet.")});
        QVERIFY(!QFile::exists(core::audit::AUDIT_FILE()));
        // Recording goes on after the file was removed: the next event starts a new log and is
        // alone in it.
        core::audit::log(QStringLiteral("generate"), QStringLiteral("length=20"));
        QCOMPARE(core::audit::load().size(), std::size_t(1));
    }
};

QTEST_MAIN(TestUiAuditLogDialog)
#include "test_ui_audit_log_dialog.moc"
