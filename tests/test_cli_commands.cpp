/*
 * Runs quillvane-cli as a separate process on a home folder prepared in the test process, then
 * checks its exit status, its two output streams and what it left in the store. Most tests build
 * an Installation and send the master password as the first line of input; one types it on a
 * pseudo-terminal instead. Tool and test share the store through HOME, so the test can read back
 * with Vault() what the tool wrote. Status 0 means success, 1 wrong input or a failed operation,
 * and 2 a refused master password.
 */
#include "core/clock.h"
#include "core/entry_ids.h"
#include "core/totp.h"
#include "core/vault.h"
#include "support/other_computer.h"
#include "support/store_files.h"
#include "support/test_home.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

using core::Json;
using namespace core::vault;

namespace {
const QString MASTER = QStringLiteral("correct horse");
const QString TOTP_SECRET = QStringLiteral("GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ");

struct Ran {
    // Stays -1 when the tool did not exit normally, a value that no real exit code can have.
    int status = -1;
    QString out;
    QString err;
};

// quillvane-cli as a user's script starts it, with HOME at the test's home.
Ran run_cli(const testing_support::TestHome& home, const QStringList& arguments, const QString& input = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Replaces the inherited HOME, so the tool works on the test's store.
    environment.insert(QStringLiteral("HOME"), home.path());
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUILLVANE_CLI), arguments);
    // QVERIFY returns without a value and cannot be used in a function that returns one, so a tool
    // that does not start ends the whole test program.
    if (!process.waitForStarted())
        qFatal("quillvane-cli did not start");
    process.write(input.toUtf8());
    // Closing the channel gives the tool an end of input, so a read past the given lines ends
    // instead of waiting. The "no entry password" row depends on this.
    process.closeWriteChannel();
    // The limit is 120000 ms, two minutes for one run.
    if (!process.waitForFinished(120000))
        qFatal("quillvane-cli did not end");
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A home with the master password, a "Work" vault and three entries; the ids in `ids`.
struct Installation {
    // Declared first, so the home exists before the constructor body writes to the store and goes
    // away after the other members.
    testing_support::TestHome home;
    QString work_id;
    QStringList ids;

    Installation() {
        set_master_password(MASTER);
        work_id = core::json::text(create_group(QStringLiteral("Work")), "id");
        const Vault vault;
        // Two entries share a site but differ in user and vault, which gives the ambiguous lookups
        // their case. The second and third go to the default vault, which the tool lists as "Not
        // Stored Yet".
        ids << vault.save_entry("mail.example", "ann", "pw-ann-1", work_id);
        ids << vault.save_entry("mail.example", "bob", "pw-bob-2");
        // An empty user name and a one-time code secret make this the entry for the edge cases of
        // listing and of --totp.
        ids << vault.save_entry("shop.example", "", "pw-shop-3", DEFAULT_VAULT_ID, {"", "", TOTP_SECRET});
    }

    // The master password is the first input line and extra_lines follow it. With "new-pw\n" as
    // extra_lines the tool gets two lines, the second being the entry's new password.
    Ran run(const QStringList& arguments, const QString& extra_lines = {}) const {
        return run_cli(home, QStringList(arguments) << QStringLiteral("--password-stdin"),
                       MASTER + '\n' + extra_lines);
    }

    // Loads the store anew on each call, so it sees what the tool has just written. An unknown id
    // gives a null Json, which the rm test checks for.
    Json entry(const QString& id) const {
        for (const Json& entry : Vault().load())
            if (core::json::text(entry, "id") == id)
                return entry;
        return {};
    }
};

// The newest record of the store's own trail, as "ACTION|detail".
QString last_audit() {
    // Index 0 is the newest record, so a caller must read it before the next operation adds
    // another. An empty trail gives an empty string.
    const Json trail = _load_audit();
    return trail.empty() ? QString()
                         : core::json::text(trail[0], "action") + '|' + core::json::text(trail[0], "detail");
}

// What the terminal shows while the tool runs on it and the user types `typed` at its first
// prompt; the tool's exit status in `status`.
QByteArray on_terminal(const testing_support::TestHome& home, const char* command, const QByteArray& typed,
                       int& status) {
    // Must live until execve, because the environment array holds a bare pointer into it. The tool
    // gets HOME and no other variable.
    const QByteArray home_setting = "HOME=" + home.path().toUtf8();
    char* const environment[] = {const_cast<char*>(home_setting.constData()), nullptr};
    char* const arguments[] = {const_cast<char*>("quillvane-cli"), const_cast<char*>(command), nullptr};
    int terminal = -1;
    // The child gets a new terminal as its standard input, output and error, while the parent
    // holds the other end in `terminal`.
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        execve(QUILLVANE_CLI, arguments, environment);
        // Reached only when execve fails. _exit leaves without running the exit handlers and
        // flushing the buffers copied from the test program; the caller then sees status 127.
        _exit(127);
    }
    QByteArray shown;
    bool answered = false;
    char buffer[512];
    pollfd wait_for{terminal, POLLIN, 0};
    // The 60000 ms apply to each wait for output, not to the whole run. A timeout or a poll error
    // ends the loop as well.
    while (poll(&wait_for, 1, 60000) > 0) {
        const ssize_t got = read(terminal, buffer, sizeof buffer);
        // On Linux, reading after the last user of the terminal side has closed it gives an error
        // rather than 0, so both count as the end.
        if (got <= 0)
            break; // the tool has ended and closed its side
        shown.append(buffer, got);
        // The prompt may arrive in pieces, so the search covers all the output so far. `answered`
        // keeps the text from being typed again when later output comes in.
        if (!answered && shown.contains("Master password: ")) {
            answered =
                write(terminal, typed.constData(), static_cast<std::size_t>(typed.size())) == typed.size();
        }
    }
    // Closing this end first hangs up the terminal, which by default ends a tool still running
    // after a timeout, so that waitpid does not wait for it without end.
    close(terminal);
    int wait_status = 0;
    waitpid(child, &wait_status, 0);
    // A tool ended by a signal has no exit code and is reported as -1, as in run_cli.
    status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    return shown;
}

// The folder macro must be a string literal, since it is joined to "/import/" at compile time.
QString fixture(const char* name) {
    return QStringLiteral(QUILLVANE_TEST_DATA_DIR "/import/") + QLatin1String(name);
}

// The bytes of the three files an import writes, and whether an import is left pending.
QList<QByteArray> import_files() {
    QList<QByteArray> bytes;
    for (const char* name : {"vaultgroups.json", "notes.json", "vault.json", "import-pending.json"}) {
        QFile file(core::store::data_file(QLatin1String(name)));
        // The marker tells a missing file from an empty one, so creating an empty file also shows
        // up as a change.
        bytes << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)"));
    }
    return bytes;
}

QStringList lines_of(const QString& text) {
    // Drops the empty part after the last newline, so a line count is the number of lines printed.
    // Blank lines inside the text are dropped too.
    return text.split(u'\n', Qt::SkipEmptyParts);
}
} // namespace

// Each test makes its own home, so no entries, counters or lockouts pass from one test to the
// next.
class TestCliCommands : public QObject {
    Q_OBJECT
private slots:
    void version_and_help_come_first_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("starts");
        QTest::newRow("version") << QStringList{"--version"} << QStringLiteral("quillvane-cli 1.0.0");
        QTest::newRow("help") << QStringList{"--help"} << QStringLiteral("Usage: quillvane-cli COMMAND");
        // Asks for help on a command without its operands, so help has to win over the check on
        // the number of arguments.
        for (const char* name : {"ls", "show", "add", "edit", "mv", "rm", "generate", "import", "export"})
            QTest::addRow("%s --help", name) << QStringList{name, "--help"}
                                             << QStringLiteral("Usage: quillvane-cli ") + QLatin1String(name);
    }

    // Without a master password set, and without reading any input.
    void version_and_help_come_first() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, starts);
        testing_support::TestHome home;
        const Ran ran = run_cli(home, arguments);
        QCOMPARE(ran.status, 0);
        QVERIFY2(ran.out.startsWith(starts), qPrintable(ran.out));
        QVERIFY(ran.err.isEmpty());
    }

    // Rows without --password-stdin must fail before a password is wanted, or they would get the
    // message of the "no terminal" row. The others get the right master password and fail on what
    // comes after it.
    void wrong_input_is_status_1_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no command") << QStringList{} << QStringLiteral("Usage: quillvane-cli COMMAND");
        QTest::newRow("unknown command")
            << QStringList{"frobnicate"} << QStringLiteral("Unknown command frobnicate.");
        QTest::newRow("unknown option")
            << QStringList{"ls", "--all"} << QStringLiteral("Unknown option --all.");
        QTest::newRow("missing operand")
            << QStringList{"rm"} << QStringLiteral("Wrong number of arguments for rm.");
        QTest::newRow("missing value")
            << QStringList{"add", "x", "--user"} << QStringLiteral("The option --user needs a value (USER).");
        // 7 and 65 lie just outside the accepted range of 8 to 64. The two rows also cover both
        // ways to give a value, as the next argument and after an equals sign.
        QTest::newRow("length 7") << QStringList{"generate", "--length", "7"}
                                  << QStringLiteral("The length must be a whole number from 8 to 64.");
        QTest::newRow("length 65") << QStringList{"generate", "--length=65"}
                                   << QStringLiteral("The length must be a whole number from 8 to 64.");
        QTest::newRow("length word") << QStringList{"generate", "--length", "ten"}
                                     << QStringLiteral("The length must be a whole number from 8 to 64.");
        QTest::newRow("unknown id") << QStringList{"show", "0123456789abcdef", "--password-stdin"}
                                    << QStringLiteral("No entry has the id or site 0123456789abcdef.");
        QTest::newRow("unknown vault")
            << QStringList{"add", "x", "--vault", "Home", "--generate", "--password-stdin"}
            << QStringLiteral("No vault is named Home.");
        // Two spaces count as blank: the site is judged after trimming.
        QTest::newRow("blank site") << QStringList{"add", "  ", "--generate", "--password-stdin"}
                                    << QStringLiteral("Website / App name is required.");
        QTest::newRow("bad totp") << QStringList{"add",         "x",          "--totp",
                                                 "not base32!", "--generate", "--password-stdin"}
                                  << QStringLiteral("The one-time code secret is not valid base32.");
        // mail.example alone matches two entries, so --user bob is needed to get as far as the
        // missing secret.
        QTest::newRow("no totp") << QStringList{"show", "mail.example", "--user",
                                                "bob",  "--totp",       "--password-stdin"}
                                 << QStringLiteral("This entry has no one-time code secret.");
        // Messages are compared by their start, so the text after the semicolon is left open.
        QTest::newRow("unknown export format")
            << QStringList{"export", "out.xml", "--format", "xml", "--password-stdin"}
            << QStringLiteral("No export format is named xml;");
        QTest::newRow("unknown import format")
            << QStringList{"import", fixture("chrome.csv"), "--format", "Opera CSV", "--password-stdin"}
            << QStringLiteral("No import format is named Opera CSV;");
        // The format name is accepted here, so the failure has to come from reading a Chrome file
        // as a KeePassXC one.
        QTest::newRow("import format that does not match")
            << QStringList{"import", fixture("chrome.csv"), "--format", "keepassxc-csv", "--password-stdin"}
            << QStringLiteral("Import failed: ");
        QTest::newRow("no terminal") << QStringList{"ls"}
                                     << QStringLiteral(
                                            "Standard input is not a terminal: give the passwords with "
                                            "--password-stdin.");
        // The only input line goes to the master password, so the input is at its end when the
        // entry's password is wanted.
        QTest::newRow("no entry password") << QStringList{"add", "x", "--password-stdin"}
                                           << QStringLiteral("No password was given: the input ended.");
    }

    void wrong_input_is_status_1() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Installation installation;
        const Json entries_before = Vault().load();
        const Ran ran = run_cli(installation.home, arguments, MASTER + '\n');
        QCOMPARE(ran.status, 1);
        QVERIFY2(ran.err.startsWith(message), qPrintable(ran.err));
        // Messages go to standard error, even the usage text for a missing command, so a script
        // reading the output gets nothing.
        QVERIFY(ran.out.isEmpty());
        // Comparing the whole list shows that a refused command has not added, changed or removed
        // an entry.
        QCOMPARE(Vault().load(), entries_before);
    }

    // The window's counter and lockout: the tool counts into the same config.json.
    void wrong_password_is_status_2_and_locks_out() {
        const Installation installation;
        // Four wrong passwords count down from 4 attempts left to 1. The fifth, after the loop,
        // starts the lockout.
        for (int left = 4; left >= 1; --left) {
            const Ran ran = run_cli(installation.home, {"ls", "--password-stdin"}, "wrong\n");
            QCOMPARE(ran.status, 2);
            QCOMPARE(ran.err.trimmed(), QStringLiteral("Incorrect password. %1 attempt(s) left.").arg(left));
        }
        Ran ran = run_cli(installation.home, {"ls", "--password-stdin"}, "wrong\n");
        QCOMPARE(ran.status, 2);
        QCOMPARE(ran.err.trimmed(), QStringLiteral("5 failed attempts. Locked for 30 seconds."));
        // The right password is refused too while the lockout runs, with the same status 2.
        ran = installation.run({"ls"});
        QCOMPARE(ran.status, 2);
        QVERIFY2(ran.err.startsWith(QStringLiteral("Too many attempts. Try again in ")), qPrintable(ran.err));
        QVERIFY(ran.out.isEmpty());
        // The window sees the same lockout.
        QVERIFY(!verify_master_password(MASTER).ok);
        core::Json settings = _load_config();
        // The counter is back at 0 once the lockout has started; from then on the time in
        // lockout_until does the blocking.
        QCOMPARE(settings["failed_attempts"].get<int>(), 0);
        QVERIFY(settings["lockout_until"].get<double>() > core::clock::now());
    }

    void counter_is_shared_with_the_window() {
        const Installation installation;
        // One failure in the tool leaves 4 attempts, so the failure made in this process next must
        // report 3. The right password given to the tool then sets the shared counter back to 0.
        QCOMPARE(run_cli(installation.home, {"ls", "--password-stdin"}, "wrong\n").status, 2);
        QCOMPARE(verify_master_password(QStringLiteral("also wrong")).message,
                 QStringLiteral("Incorrect password. 3 attempt(s) left."));
        QCOMPARE(installation.run({"ls"}).status, 0);
        QCOMPARE(_load_config()["failed_attempts"].get<int>(), 0);
    }

    void master_password_from_the_terminal_is_not_echoed() {
        const Installation installation;
        int status = -1;
        const QByteArray shown = on_terminal(installation.home, "ls", MASTER.toUtf8() + '\n', status);
        QCOMPARE(status, 0);
        QVERIFY2(shown.contains("Master password: "), shown.constData());
        QVERIFY2(shown.contains("shop.example"), shown.constData());
        // A terminal with echo on would send the typed characters back into `shown`, so their
        // absence shows that echo was off. The listing checked above shows that the password did
        // arrive.
        QVERIFY2(!shown.contains(MASTER.toUtf8()), shown.constData());
    }

    void ls_lists_without_passwords() {
        const Installation installation;
        const Ran ran = installation.run({"ls"});
        QCOMPARE(ran.status, 0);
        // Fields are separated by tabs in the order id, vault, site, user name. The empty user
        // name of the third entry leaves a tab at the end of its line.
        QCOMPARE(lines_of(ran.out), (QStringList{installation.ids[0] + "\tWork\tmail.example\tann",
                                                 installation.ids[1] + "\tNot Stored Yet\tmail.example\tbob",
                                                 installation.ids[2] + "\tNot Stored Yet\tshop.example\t"}));
        // The saved passwords all begin with "pw-", so this one search covers the three of them.
        QVERIFY(!ran.out.contains(QStringLiteral("pw-")));
        // The filter ignores case: SHOP finds shop.example.
        QCOMPARE(lines_of(installation.run({"ls", "SHOP"}).out),
                 QStringList{installation.ids[2] + "\tNot Stored Yet\tshop.example\t"});
    }

    void ls_json_lines_parse() {
        const Installation installation;
        const Ran ran = installation.run({"ls", "mail", "--json"});
        QCOMPARE(ran.status, 0);
        const QStringList lines = lines_of(ran.out);
        QCOMPARE(lines.size(), 2);
        const Json first = core::json::parse(lines[0].toUtf8());
        // Compares the whole object, so an additional field such as a password would fail the
        // test.
        QCOMPARE(first, (Json{{"id", installation.ids[0].toStdString()},
                              {"vault", "Work"},
                              {"site", "mail.example"},
                              {"username", "ann"}}));
        QCOMPARE(core::json::parse(lines[1].toUtf8())["username"], Json("bob"));
        QVERIFY(!ran.out.contains(QStringLiteral("pw-")));
    }

    void show_prints_the_chosen_field_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("out");
        // The site matches without regard to case, and --user narrows the two mail.example entries
        // to one.
        QTest::newRow("password by site and user")
            << QStringList{"show", "MAIL.example", "--user", "bob", "--password"}
            << QStringLiteral("pw-bob-2\n");
        QTest::newRow("summary by site")
            << QStringList{"show", "shop.example"}
            << QStringLiteral("site: shop.example\nusername: \nvault: Not Stored Yet\n"
                              "one-time code: yes (--totp shows it)\n");
    }

    void show_prints_the_chosen_field() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, out);
        const Installation installation;
        const Ran ran = installation.run(arguments);
        QCOMPARE(ran.status, 0);
        // Compares only the end, so the output may have other text before the expected part.
        QVERIFY2(ran.out.endsWith(out), qPrintable(ran.out));
        if (!arguments.contains(QStringLiteral("--password")))
            QVERIFY(!ran.out.contains(QStringLiteral("pw-")));
    }

    void show_by_id_gives_the_password() {
        const Installation installation;
        // This entry shares its site with another, so only the id names it without --user.
        const Ran ran = installation.run({"show", installation.ids[0], "--password"});
        QCOMPARE(ran.status, 0);
        QCOMPARE(ran.out, QStringLiteral("pw-ann-1\n"));
    }

    // The code is the one of the moment the tool ran: taken before and after it.
    void show_totp_gives_the_current_code() {
        const Installation installation;
        const std::optional<core::totp::Params> params = core::totp::parse(TOTP_SECRET);
        // Must come before the dereferences below, because parse returns an empty optional for a
        // secret it cannot read.
        QVERIFY(params);
        const QString before = core::totp::code_at(*params, core::clock::now()).code;
        const Ran ran = installation.run({"show", installation.ids[2], "--totp"});
        const QString after = core::totp::code_at(*params, core::clock::now()).code;
        QCOMPARE(ran.status, 0);
        QVERIFY2(ran.out == before + '\n' || ran.out == after + '\n', qPrintable(ran.out));
    }

    void show_lists_the_matches_of_an_ambiguous_site() {
        const Installation installation;
        const Ran ran = installation.run({"show", "mail.example", "--password"});
        QCOMPARE(ran.status, 1);
        // Nothing goes to standard output, so a script cannot take one of the two passwords for
        // the one it asked for.
        QVERIFY(ran.out.isEmpty());
        QCOMPARE(lines_of(ran.err),
                 (QStringList{"2 entries match mail.example; name one by its id (or add --user):",
                              installation.ids[0] + "\tWork\tmail.example\tann",
                              installation.ids[1] + "\tNot Stored Yet\tmail.example\tbob"}));
    }

    void add_reads_the_entry_password_after_the_master_password() {
        const Installation installation;
        // The spaces around the site are to be trimmed, and the vault is given by name but stored
        // by its id. The line break, quotes and accented letter in the notes must come through
        // unchanged.
        const Ran ran = installation.run({"add", " forum.example ", "--user", "cy", "--vault", "Work",
                                          "--url", "https://forum.example/", "--notes", "two\nlines, \"é\""},
                                         QStringLiteral("entry pass ✓\n"));
        QCOMPARE(ran.status, 0);
        const QString id = ran.out.trimmed();
        // The id is the whole output once trimmed, so a script can pass it straight to show or
        // edit.
        QVERIFY(core::vault::entry_ids::is_id(Json(id.toStdString())));
        const Json entry = installation.entry(id);
        QCOMPARE(core::json::text(entry, "site"), QStringLiteral("forum.example"));
        QCOMPARE(core::json::text(entry, "password"), QStringLiteral("entry pass ✓"));
        QCOMPARE(core::json::text(entry, "vault_id"), installation.work_id);
        QCOMPARE(core::json::text(entry, "notes"), QStringLiteral("two\nlines, \"é\""));
        QCOMPARE(last_audit(), QStringLiteral("SAVE|forum.example \u2192 vault:") + installation.work_id);
    }

    void add_generate_makes_the_password() {
        const Installation installation;
        const Ran ran = installation.run({"add", "new.example", "--generate"});
        QCOMPARE(ran.status, 0);
        const Json entry = installation.entry(ran.out.trimmed());
        // Without --length the generated password has 16 characters.
        QCOMPARE(core::json::text(entry, "password").size(), 16);
        QCOMPARE(core::json::text(entry, "vault_id"), DEFAULT_VAULT_ID);
        // A detail that was not given leaves no key at all, rather than an empty one.
        QVERIFY(!entry.contains("url"));
        QVERIFY(!ran.out.contains(core::json::text(entry, "password")));
    }

    void generate_follows_the_switches() {
        // No master password is set in this home: generating a password needs no store.
        testing_support::TestHome home;
        const Ran ran = run_cli(home, {"generate", "--length", "40", "--no-upper", "--no-symbols"});
        QCOMPARE(ran.status, 0);
        // With capitals and symbols switched off only small letters and digits remain, exactly 40
        // of them and then a newline.
        QVERIFY2(QRegularExpression(QStringLiteral("^[a-z0-9]{40}\n$")).match(ran.out).hasMatch(),
                 qPrintable(ran.out));
    }

    // The window's operations, with the window's records in the store's trail.
    void edit_mv_rm_leave_the_windows_records() {
        // The steps build on one another: edit renames the site to post.example, and the later
        // records must carry that new name. Each record is read before the next command puts a
        // newer one in front.
        const Installation installation;
        const QString id = installation.ids[1];
        Ran ran = installation.run({"edit", id, "--site", "post.example", "--new-password"}, "new-pw\n");
        QCOMPARE(ran.status, 0);
        QCOMPARE(last_audit(), QStringLiteral("EDIT|post.example"));
        Json entry = installation.entry(id);
        QCOMPARE(core::json::text(entry, "password"), QStringLiteral("new-pw"));
        // Edit changes only what its options name, so the user name stays and the absent details
        // are not added as empty keys.
        QCOMPARE(core::json::text(entry, "username"), QStringLiteral("bob"));
        QVERIFY(!entry.contains("url") && !entry.contains("notes") && !entry.contains("totp"));

        // The command takes the vault's name, while the record holds its id.
        ran = installation.run({"mv", id, "Work"});
        QCOMPARE(ran.status, 0);
        QCOMPARE(last_audit(), QStringLiteral("MOVE|post.example \u2192 vault:") + installation.work_id);

        ran = installation.run({"rm", id});
        QCOMPARE(ran.status, 0);
        QCOMPARE(last_audit(), QStringLiteral("DELETE|post.example"));
        QVERIFY(installation.entry(id).is_null());
        // A second removal finds no entry and counts as wrong input.
        QCOMPARE(installation.run({"rm", id}).status, 1);
    }

    void edit_sets_and_removes_details() {
        const Installation installation;
        const QString id = installation.ids[2];
        // An empty value removes the detail, while leaving an option out keeps what is there, as
        // the password check below shows.
        QCOMPARE(installation.run({"edit", id, "--url", "https://shop.example/", "--totp", ""}).status, 0);
        const Json entry = installation.entry(id);
        QCOMPARE(core::json::text(entry, "url"), QStringLiteral("https://shop.example/"));
        QVERIFY(!entry.contains("totp"));
        QCOMPARE(core::json::text(entry, "password"), QStringLiteral("pw-shop-3"));
    }

    // What the other computer of a synced folder changed comes in by `merge`; --dry-run only tells.
    void merge_takes_in_the_other_computers_changes() {
        testing_support::TestHome home;
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral(".stfolder"))); // a folder Syncthing shares
        set_master_password(MASTER);
        Vault().save_entry("here.example", "ann", "pw-here");
        testing_support::OtherComputer other;
        other.change([] { Vault().save_entry("there.example", "bob", "pw-there"); });
        const QString copy = testing_support::copy_name(QStringLiteral("vault.json"));
        // Makes sure the copy is there to begin with; without this, its absence after the merge
        // would prove nothing.
        QVERIFY(testing_support::folder_files().contains(copy));
        const QString notice =
            QStringLiteral("Merged changes from another computer: 1 added, 0 changed, 0 deleted");

        const auto merge = [&](const QStringList& options) {
            return run_cli(home, QStringList{"merge", "--password-stdin"} << options, MASTER + '\n');
        };
        // The dry run gives the same notice as the real merge, but the copy stays in the folder
        // and the store keeps its one entry.
        Ran ran = merge({"--dry-run"});
        QCOMPARE(ran.status, 0);
        QVERIFY2(ran.out.contains(notice), qPrintable(ran.out + ran.err));
        QVERIFY(testing_support::folder_files().contains(copy));
        QCOMPARE(Vault().load().size(), std::size_t{1});

        ran = merge({});
        QCOMPARE(ran.status, 0);
        QVERIFY2(ran.out.contains(notice), qPrintable(ran.out + ran.err));
        // The merged copy is gone, so the third run below has nothing left to take in.
        QVERIFY(!testing_support::folder_files().contains(copy));
        QCOMPARE(Vault().load().size(), std::size_t{2});
        QVERIFY(check_integrity());

        ran = merge({});
        QCOMPARE(ran.status, 0);
        QCOMPARE(ran.out.trimmed(), QStringLiteral("No conflict copies to merge."));
        // The password is checked even with nothing to merge: a wrong one gives status 2, not the
        // message about no copies.
        QCOMPARE(run_cli(home, {"merge", "--password-stdin"}, "wrong\n").status, 2);
    }

    void export_then_import_round_trips() {
        const Installation installation;
        const QString file = installation.home.path() + QStringLiteral("/backup.json");
        Ran ran = installation.run({"export", file});
        QCOMPARE(ran.status, 0);
        QVERIFY(ran.out.isEmpty());
        QVERIFY(QFile::exists(file));
        // The entries are still in the store, so all three are skipped as duplicates and none is
        // added twice.
        ran = installation.run({"import", file});
        QCOMPARE(ran.status, 0);
        QCOMPARE(ran.out, QStringLiteral("Format: QuillVane JSON\nLogins added: 0\nSecure notes added: 0\n"
                                         "Skipped: 3 (3 already here with the same site and user name)\n"));
        ran = installation.run({"import", installation.home.path() + QStringLiteral("/missing.json")});
        QCOMPARE(ran.status, 1);
        QVERIFY2(ran.err.startsWith(QStringLiteral("Import failed: ")), qPrintable(ran.err));
    }

    void foreign_file_imports_once() {
        const Installation installation;
        const std::size_t before = Vault().load().size();
        Ran ran = installation.run({"import", fixture("keepassxc.csv"), "--format", "KeePassXC CSV"});
        QCOMPARE(ran.status, 0);
        QCOMPARE(ran.out, QStringLiteral("Format: KeePassXC CSV\nLogins added: 2\nSecure notes added: 0\n"
                                         "Skipped: 1 (1 in the recycle bin)\nVaults made: Work / Email\n"));
        QVERIFY2(!ran.out.contains(QStringLiteral("m@il")), qPrintable(ran.out));
        QCOMPARE(Vault().load().size(), before + 2);
        // Taken after the first import. The second one finds both logins already there and must
        // leave these files the same to the byte.
        const QList<QByteArray> files = import_files();
        ran = installation.run({"import", fixture("keepassxc.csv")});
        QCOMPARE(ran.status, 0);
        QVERIFY2(ran.out.contains(QStringLiteral("\nLogins added: 0\n")), qPrintable(ran.out));
        // For this format a duplicate must match in password as well, unlike the program's own
        // JSON, where site and user name are enough.
        QVERIFY2(
            ran.out.contains(QStringLiteral("2 already here with the same site, user name and password")),
            qPrintable(ran.out));
        QVERIFY2(!ran.out.contains(QStringLiteral("Vaults made")), qPrintable(ran.out));
        QCOMPARE(import_files(), files);
    }

    void dry_run_counts_and_writes_nothing() {
        const Installation installation;
        const QList<QByteArray> files = import_files();
        // No format is named, so it has to be recognised from the file. A dry run words its counts
        // as things to add and still names the vault it would make.
        const Ran ran = installation.run({"import", fixture("lastpass.csv"), "--dry-run"});
        QCOMPARE(ran.status, 0);
        QCOMPARE(ran.out, QStringLiteral("Format: LastPass CSV\nLogins to add: 1\nSecure notes to add: 1\n"
                                         "Skipped: 0\nVaults to make: Personal\n"));
        QCOMPARE(import_files(), files);
    }

    void a_bad_file_tells_its_line_and_writes_nothing() {
        const Installation installation;
        const QString file = installation.home.path() + QStringLiteral("/bad.csv");
        testing_support::write_raw(file, "name,url,username,password\na,b,c,d\n\"e,f\nmore\n");
        const QList<QByteArray> files = import_files();
        const Ran ran = installation.run({"import", file});
        QCOMPARE(ran.status, 1);
        QCOMPARE(ran.err, QStringLiteral("Import failed: Line 3: a quoted field is not closed\n"));
        QVERIFY(ran.out.isEmpty());
        QCOMPARE(import_files(), files);
    }

    void csv_export_round_trips_through_import_data() {
        QTest::addColumn<QString>("format");
        // The name that import prints for the format it recognises, which differs from the name
        // given to export.
        QTest::addColumn<QString>("found");
        QTest::newRow("csv") << "csv"
                             << "KeePassXC CSV";
        QTest::newRow("bitwarden-csv") << "bitwarden-csv"
                                       << "Bitwarden CSV";
    }
    void csv_export_round_trips_through_import() {
        QFETCH(QString, format);
        QFETCH(QString, found);
        // Kept outside both homes, because the file has to outlast the first one, which ends with
        // the block below.
        const QString file = QDir::temp().filePath(QStringLiteral("quillvane_cli_export_test.csv"));
        // Clears a file left by an earlier run that stopped halfway, so the export starts without
        // one.
        QFile::remove(file);
        Json exported;
        {
            const Installation installation;
            exported = Vault().load();
            const Ran ran = installation.run({"export", file, "--format", format});
            QCOMPARE(ran.status, 0);
            QVERIFY(ran.out.isEmpty());
            // The warning goes to standard error, so standard output stays empty for scripts.
            QVERIFY2(ran.err.contains(QStringLiteral("not encrypted")), qPrintable(ran.err));
            // Takes away read and write for the owner, which Qt may also report as the current
            // user, and expects nothing to remain. Any access for group or others, or an execute
            // bit, would fail.
            QCOMPARE(QFile(file).permissions() &
                         ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                     QFile::Permissions());
        }
        // A new home without entries, so the three logins must be added rather than skipped as
        // duplicates.
        testing_support::TestHome other;
        set_master_password(MASTER);
        const Ran ran = run_cli(other, {"import", file, "--password-stdin"}, MASTER + '\n');
        // Removed before the checks, because a failing check returns at once and would leave the
        // passwords in the temporary folder.
        QFile::remove(file);
        QCOMPARE(ran.status, 0);
        QVERIFY2(ran.out.startsWith(QStringLiteral("Format: %1\nLogins added: 3\n").arg(found)),
                 qPrintable(ran.out));
        const Json imported = Vault().load();
        QCOMPARE(imported.size(), exported.size());
        // Compares by position, so the round trip must keep the order of the entries. Ids are not
        // compared, and the vault is checked by name below.
        for (std::size_t i = 0; i < exported.size(); ++i)
            for (const char* key : {"site", "username", "password", "totp"})
                QCOMPARE(core::json::text(imported[i], key), core::json::text(exported[i], key));
        QCOMPARE(core::json::text(get_group_by_id(core::json::text(imported[0], "vault_id")).value(), "name"),
                 QStringLiteral("Work"));
    }
};

// Runs without a GUI application, so the tests need no display.
QTEST_GUILESS_MAIN(TestCliCommands)
#include "test_cli_commands.moc"
