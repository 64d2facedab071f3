// Replays every input the fuzz targets found worth keeping (tests/data/fuzz/<target>/) through
// the same checks, so a crash once found stays fixed.
#include "support/fuzz_checks.h"
#include "support/fuzz_store_files.h"
#include "support/test_home.h"

#include <QDirIterator>
#include <QtTest>

namespace {
// Reads the files lying directly in the target's folder, without entering subfolders. A folder
// that does not exist gives an empty list, which the callers refuse.
QList<QByteArray> inputs_of(const QString& target) {
    QList<QByteArray> inputs;
    QDirIterator it(QStringLiteral(QUILLVANE_TEST_DATA_DIR "/fuzz/") + target, QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        // Stops the whole run, since skipping an unreadable file would drop its input unnoticed.
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(file.fileName()));
        inputs << file.readAll();
    }
    return inputs;
}
} // namespace

// Each slot replays one target's folder. The checks return nothing to compare here, so a slot
// fails by what happens inside them.
class TestCoreFuzzFindings : public QObject {
    Q_OBJECT
private slots:
    void json_reader() {
        const auto inputs = inputs_of(QStringLiteral("json_reader"));
        // Without this a wrong path or an emptied folder would pass with nothing replayed.
        QVERIFY(!inputs.isEmpty());
        for (const QByteArray& input : inputs)
            fuzz_checks::json_reader(input);
    }
    void sealed_reader() {
        const auto inputs = inputs_of(QStringLiteral("sealed_reader"));
        QVERIFY(!inputs.isEmpty());
        for (const QByteArray& input : inputs)
            fuzz_checks::sealed_reader(input);
    }
    void import_reader() {
        testing_support::TestHome home;
        // Declared after the test's home and so destroyed before it; one import home serves all
        // inputs in turn.
        fuzz_checks::ImportHome import_home; // its own temporary HOME inside the test's
        const auto inputs = inputs_of(QStringLiteral("import_reader"));
        QVERIFY(!inputs.isEmpty());
        for (const QByteArray& input : inputs)
            fuzz_checks::import_reader(import_home, input);
    }
    void foreign_import() {
        const auto inputs = inputs_of(QStringLiteral("foreign_import"));
        QVERIFY(!inputs.isEmpty());
        for (const QByteArray& input : inputs)
            fuzz_checks::foreign_import(input);
    }
    void store_files() {
        testing_support::TestHome home;
        // Not used by name below, but it has to live until the loop ends.
        const fuzz_checks::StoreHome store_home; // its own temporary HOME inside the test's
        const auto inputs = inputs_of(QStringLiteral("store_files"));
        QVERIFY(!inputs.isEmpty());
        for (const QByteArray& input : inputs)
            fuzz_checks::store_file(input);
    }
};

QTEST_GUILESS_MAIN(TestCoreFuzzFindings)
#include "test_core_fuzz_findings.moc"
