/*
 * Saves, reads and deletes notes in a temporary home and checks both the returned list and the
 * stored file. Each test sets up its home first and then holds a key, because a save without one
 * throws. Where times or names of kept files matter, a fake clock is installed before the first
 * save. A file that cannot be read gives an empty list and stays where it is; the next save or
 * deletion moves it aside under a name with the clock's second and then writes a new file.
 */
#include "core/notes.h"
#include "support/store_files.h"
#include "support/test_home.h"

#include <QtTest>

using core::Json;
using namespace core::notes;

namespace {
QStringList titles(const Json& notes) {
    QStringList list;
    for (const auto& note : notes)
        list << core::json::text(note, "title");
    return list;
}

// Sorted by name, so the copy with the added "-1" comes after the one without it and the lists can
// be compared in order.
QStringList unreadable_copies(const testing_support::TestHome& home) {
    return QDir(home.data_dir()).entryList({"notes.json.unreadable-*"}, QDir::Files, QDir::Name);
}
} // namespace

class TestCoreNotes : public QObject {
    Q_OBJECT
private slots:
    void notes_sorted_by_latest_save() {
        testing_support::TestHome home;
        testing_support::FakeClock clock(1766260000.0);
        testing_support::hold_test_key();
        save_note("id1", "first", "a");
        save_note("id2", "second", "b\nc");
        QCOMPARE(titles(get_notes()), (QStringList{"first", "second"})); // same second: file order
        clock.advance(5);
        save_note("id1", "first again", "a2");
        const Json notes = get_notes();
        QCOMPARE(titles(notes), (QStringList{"first again", "second"}));
        // Saving an existing id keeps "created" at 1766260000 and moves only "updated", here by
        // the 5 seconds the clock advanced.
        QCOMPARE(notes[0].dump(), Json::parse(R"({"id": "id1", "title": "first again", "body": "a2",
                                                  "created": 1766260000, "updated": 1766260005})")
                                      .dump());
        QCOMPARE(notes[1]["created"], notes[1]["updated"]);
        QCOMPARE(titles(_load()), (QStringList{"first again", "second"}));
        QVERIFY(testing_support::sealed_text("notes.json").startsWith("[\n  {\n    \"id\": \"id1\","));
    }

    void delete_note_always_writes() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        delete_note("nope");
        // There was no file and no such note, yet the deletion leaves a stored empty list behind.
        QCOMPARE(testing_support::sealed_text("notes.json"), QByteArray("[]"));
        save_note("a", "A", "");
        save_note("b", "B", "");
        delete_note("a");
        QCOMPARE(titles(get_notes()), QStringList{"B"});
    }

    void unreadable_file_is_kept_aside_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("half an array") << QByteArray("[{\"id\": \"x\", \"ti");
        QTest::newRow("not a list") << QByteArray(R"({"id": "x"})");
        // The \x01 escape ends before the "n", which is not a hex digit, so the text after it
        // stays intact.
        QTest::newRow("damaged container") << QByteArray("QVS\x01not-really-a-container-at-all");
        // The brackets balance, so only the depth of 1000 can make this text unreadable.
        QTest::newRow("nested too deep") << QByteArray(1000, '[') + QByteArray(1000, ']');
    }
    void unreadable_file_is_kept_aside() {
        QFETCH(QByteArray, content);
        testing_support::TestHome home;
        testing_support::FakeClock clock(1766260000.0);
        testing_support::hold_test_key();
        testing_support::put_raw_file("notes.json", content);
        QVERIFY(get_notes().empty());
        QVERIFY(unreadable_copies(home).isEmpty()); // reading moves nothing

        save_note("n1", "new", "text");
        QCOMPARE(unreadable_copies(home), QStringList{"notes.json.unreadable-1766260000"});
        QCOMPARE(testing_support::raw_file("notes.json.unreadable-1766260000"), content);
        QCOMPARE(titles(get_notes()), QStringList{"new"});
        // The file written by the first save is readable, so this save has nothing to move aside
        // and the count stays at 1.
        save_note("n2", "more", "");
        QCOMPARE(unreadable_copies(home).size(), 1);
    }

    void notes_under_another_key_survive_a_save() {
        testing_support::TestHome home;
        testing_support::FakeClock clock(1766260000.0);
        testing_support::hold_test_key(1);
        save_note("old", "before the wipe", "secret");
        const QByteArray sealed = testing_support::raw_file("notes.json");

        // With another key the intact file cannot be opened and is treated like a damaged one:
        // reading gives nothing, and the next save moves it aside.
        testing_support::hold_test_key(2);
        QVERIFY(get_notes().empty());
        save_note("n1", "after", "");
        delete_note("n1");
        // The name for this second is already taken by the sealed notes. The new copy gets "-1"
        // added, otherwise it would overwrite them.
        testing_support::put_raw_file("notes.json", "garbage"); // a second unreadable file, same second
        delete_note("n1");
        QCOMPARE(unreadable_copies(home),
                 (QStringList{"notes.json.unreadable-1766260000", "notes.json.unreadable-1766260000-1"}));
        QCOMPARE(testing_support::raw_file("notes.json.unreadable-1766260000"), sealed);

        // Without a key nothing is moved: the save fails first.
        testing_support::put_raw_file("notes.json", "garbage");
        // The missing key has to stop the save before the old file is moved; in the other order a
        // failed save would leave no notes.json at all.
        core::store::forget_storage_key();
        QVERIFY_THROWS_EXCEPTION(core::StoreError, save_note("n2", "x", ""));
        QCOMPARE(testing_support::raw_file("notes.json"), QByteArray("garbage"));
        QCOMPARE(unreadable_copies(home).size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestCoreNotes)
#include "test_core_notes.moc"
