/*
 * Tests the update look-up from the bytes of a feed to the dialog that offers the download. Parser
 * tests work on bytes in memory, request tests talk to an HTTPS server on the loopback address,
 * and dialog tests put a stub in the browser's place. The server gives out canned responses in
 * order and records handshakes and requests, so a test can tell how far the client got. The feed
 * address and the URL handler belong to the whole process, so tests that change them set them
 * back. The openssl command must be installed.
 */
#include "app/update_check.h"
#include "core/vault_settings.h"
#include "support/dashboard_test_access.h"
#include "support/test_home.h"
#include "ui/dialogs/update_dialog.h"

#include <QDesktopServices>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QtTest>

namespace {

// A certificate for 127.0.0.1, made fresh for the test run in the test's own home folder.
struct TestCertificate {
    // Self-signed, so the same certificate serves as the server's identity and as the authority
    // that a trusting client is given.
    QSslCertificate certificate;
    QSslKey key;
};

TestCertificate make_certificate(const QString& folder) {
    const QString cert_path = folder + QStringLiteral("/cert.pem");
    const QString key_path = folder + QStringLiteral("/key.pem");
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"), QStringLiteral("-keyout"),
                   key_path, QStringLiteral("-out"), cert_path});
    // waitForFinished() also returns false when the program cannot be started. The tests have no
    // use without a certificate, so qFatal ends the whole run.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        qFatal("openssl could not make a test certificate: %s", openssl.readAllStandardError().constData());
    QFile cert_file(cert_path);
    QFile key_file(key_path);
    if (!cert_file.open(QIODevice::ReadOnly) || !key_file.open(QIODevice::ReadOnly))
        qFatal("test certificate files missing");
    // QSslKey has to be told the algorithm: Ec matches the elliptic curve key requested above.
    return {QSslCertificate(cert_file.readAll(), QSsl::Pem),
            QSslKey(key_file.readAll(), QSsl::Ec, QSsl::Pem)};
}

// An HTTPS server on 127.0.0.1 that answers each request with the next canned response.
class FeedServer : public QObject {
public:
    // "{port}" in a response stands for the port the server listens on.
    FeedServer(const TestCertificate& tls, const QList<QByteArray>& responses) {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(tls.certificate);
        config.setPrivateKey(tls.key);
        config.setPeerVerifyMode(QSslSocket::VerifyNone); // the client shows no certificate
        _server.setSslConfiguration(config);
        // QSslServer makes a connection available only after its handshake has succeeded. A client
        // that rejects the certificate therefore never reaches _accept() and leaves no request.
        connect(&_server, &QTcpServer::pendingConnectionAvailable, this, &FeedServer::_accept);
        // Counted when the handshake starts, before its outcome is known.
        connect(&_server, &QSslServer::startedEncryptionHandshake, this, [this] { ++_connections; });
        // Port 0 lets the system pick a free one. Listening has to come before the loop below,
        // which needs the number.
        if (!_server.listen(QHostAddress::LocalHost, 0))
            qFatal("cannot listen on 127.0.0.1");
        // Each response is taken by value, because replace() changes it in place. Use the
        // placeholder in headers only: Content-Length was worked out before the port is put in, so
        // in a body it would no longer fit.
        for (QByteArray response : responses)
            _responses.append(response.replace("{port}", QByteArray::number(_server.serverPort())));
    }

    // Every connection counts, even one whose handshake fails: off means none at all.
    int connections() const { return _connections; }
    // Scheme, address and port without a trailing slash; callers append a path that starts with
    // one.
    QString origin() const { return QStringLiteral("https://127.0.0.1:%1").arg(_server.serverPort()); }
    const QList<QByteArray>& requests() const { return _requests; }

private:
    QSslServer _server;
    QList<QByteArray> _responses;
    // Whole request heads in order of arrival, over all connections.
    QList<QByteArray> _requests;
    int _connections = 0;

    void _accept() {
        // Takes all waiting connections, as more than one may be pending when the signal is
        // handled.
        while (QTcpSocket* socket = _server.nextPendingConnection()) {
            // Each socket gets a buffer of its own. The lambda shares ownership of it, so it lives
            // as long as the signal connection does.
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                buffer->append(socket->readAll());
                // A request can arrive in pieces, so nothing is answered until the blank line that
                // ends the head has come. A GET has no body to wait for.
                if (!buffer->contains("\r\n\r\n"))
                    return;
                _requests.append(*buffer);
                buffer->clear();
                // Once the canned responses are used up, a further request gets a 500. It is still
                // recorded, so an unexpected request shows in the count and does not hang the
                // client.
                socket->write(_responses.isEmpty()
                                  ? QByteArray("HTTP/1.1 500 No\r\nContent-Length: 0\r\n\r\n")
                                  : _responses.takeFirst());
                // Closes only after the pending bytes are written, so the response is not cut off.
                socket->disconnectFromHost();
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }
};

// Content-Length counts the bytes of the body, so a test can send any feed and the client knows
// where it ends.
QByteArray ok_response(const QByteArray& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// The location may be a path, which stays on the same origin, or a full address.
QByteArray redirect_response(const QByteArray& location) {
    return "HTTP/1.1 302 Found\r\nLocation: " + location +
           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

// Names 1.2.0, which is newer than the installed 1.0.0, so a request that gets through has
// something to report.
const QByteArray FEED = "<rss><channel><item><title>QuillVane 1.2.0 installer</title></item></channel></rss>";

} // namespace

namespace ui {
class UpdateDialogTestAccess {
public:
    // Joins the labels with a bar, so that a search for a phrase cannot match across the end of
    // one label and the start of the next.
    static QString texts(UpdateDialog& dialog) {
        QStringList texts;
        for (QLabel* label : dialog.findChildren<QLabel*>())
            texts << label->text();
        return texts.join(QLatin1Char('|'));
    }
    // The text must match exactly, leading spaces included. Returns nullptr if no button has it,
    // which callers check before clicking.
    static QPushButton* button(UpdateDialog& dialog, const QString& text) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }
};
} // namespace ui

// Receives the addresses that the dialog would hand to the web browser.
class BrowserStub : public QObject {
    Q_OBJECT
public:
    // Addresses in the order received, so a test sees a second or a wrong opening as well as a
    // missing one.
    QList<QUrl> opened;
public slots:
    // Must stay a slot with this name: setUrlHandler() is given the name as a string and calls it
    // through the meta-object.
    void open(const QUrl& url) { opened.append(url); }
};

class TestUiUpdateCheck : public QObject {
    Q_OBJECT
private slots:
    void parser_takes_the_first_version_data() {
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<QString>("expected"); // empty: none found

        // The place in the feed decides, not the size of the number: 1.0.0 comes first and wins
        // over 2.0.0.
        QTest::newRow("installed version first, higher later")
            << QByteArray(
                   "<item><title>QuillVane 1.0.0</title></item><item><title>QuillVane 2.0.0</title></item>")
            << "1.0.0";
        QTest::newRow("name in lower case")
            << QByteArray("<title>quillvane setup 1.2.0.exe</title>") << "1.2.0";
        // The name must stand in the same text as the number. The closing tag cuts them apart, and
        // 1.4.0 is not a path segment either, so nothing is found.
        QTest::newRow("a tag between name and number")
            << QByteArray("<title>QuillVane</title><description>1.4.0</description>") << "";
        // Without the name, a version still counts when it fills a whole path segment, as in
        // /1.1.0/.
        QTest::newRow("path segment without the name")
            << QByteArray("<link>https://example.org/files/1.1.0/setup.exe</link>") << "1.1.0";
        QTest::newRow("older version") << QByteArray("<title>QuillVane-0.9.0</title>") << "0.9.0";
        // The path 3.0.0 comes earlier and is higher, yet a number beside the name is preferred
        // wherever it stands.
        QTest::newRow("name wins over an earlier path")
            << QByteArray("<link>/files/3.0.0/</link><title>QuillVane 2.1.0</title>") << "2.1.0";
        QTest::newRow("first of two in one text")
            << QByteArray("<title>QuillVane v1.2.3 and 1.2.4</title>") << "1.2.3";
        // Dropping the bytes fe, c0 and af leaves "2.0.1". The literal is split because a hex
        // escape takes in all hex digits that follow, so the digit 0 right after \xfe would become
        // part of it.
        QTest::newRow("invalid UTF-8 dropped") << QByteArray("<title>QuillVane 2.\xfe"
                                                             "0.\xc0\xaf"
                                                             "1</title>")
                                               << "2.0.1";
        QTest::newRow("no version at all") << QByteArray("<rss><title>QuillVane</title></rss>") << "";
        QTest::newRow("empty feed") << QByteArray() << "";
    }
    void parser_takes_the_first_version() {
        QFETCH(QByteArray, feed);
        QFETCH(QString, expected);
        const std::optional<QString> found = app::update::parse_latest_version(feed);
        QCOMPARE(found.value_or(QString()), expected);
    }

    void invalid_utf8_is_dropped_and_valid_text_kept() {
        // Overlong form, lone surrogate, stray continuation and cut-off sequence go; é and 📋 stay.
        const QByteArray mixed = "a\xc0\xaf"
                                 "b\xed\xa0\x80"
                                 "c\x80"
                                 "d\xc3\xa9\xf0\x9f\x93\x8b"
                                 "e\xe2\x82";
        // The bytes must be removed, not replaced: any left over would be decoded to U+FFFD and
        // break the comparison. What stays is a, b, c, d, é, the clipboard sign and e, whose
        // cut-off follower e2 82 is gone.
        QCOMPARE(QString::fromUtf8(app::update::drop_invalid_utf8(mixed)), QStringLiteral("abcdé📋e"));
    }

    void addresses_name_the_release_site() {
        const QString feed =
            QStringLiteral("https://%1/projects/quillvane/rss?path=/").arg(app::update::RELEASE_HOST);
        QCOMPARE(app::update::release_feed_url().toString(), feed);
        // Puts back the built-in address, so feed_url() and release_feed_url() agree again.
        app::update::reset_feed_url();
        QCOMPARE(app::update::feed_url().toString(), feed);
        app::update::set_feed_url(QUrl()); // back offline, as every test program starts
        QVERIFY(app::update::feed_url().isEmpty());
        // Asked after the feed address was emptied: the download address does not depend on it.
        QCOMPARE(app::update::download_url().toString(),
                 QStringLiteral("https://%1/projects/quillvane/files/latest/download")
                     .arg(app::update::RELEASE_HOST));
    }

    // The last column counts requests that reached the server. It tells a refusal before the
    // request (0), a refusal of the answer (1) and a followed redirect (2) apart, where the
    // reported version is empty for both refusals.
    void request_against_a_local_https_server_data() {
        QTest::addColumn<QList<QByteArray>>("responses");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("expected"); // empty: nothing reported
        QTest::addColumn<int>("requests");

        QTest::newRow("newer version") << QList<QByteArray>{ok_response(FEED)} << true << "1.2.0" << 1;
        QTest::newRow("installed version")
            << QList<QByteArray>{ok_response("<title>QuillVane 1.0.0</title>")} << true << "" << 1;
        // The server would give a valid feed, but the handshake fails first, so no request is ever
        // sent.
        QTest::newRow("certificate not trusted") << QList<QByteArray>{ok_response(FEED)} << false << "" << 0;
        // The error page carries the full feed with 1.2.0 in it, so only the status can keep it
        // from being reported.
        QTest::newRow("http error status")
            << QList<QByteArray>{"HTTP/1.1 404 Not Found\r\nContent-Length: " +
                                 QByteArray::number(FEED.size()) + "\r\nConnection: close\r\n\r\n" + FEED}
            << true << "" << 1;
        QTest::newRow("redirect within the origin")
            << QList<QByteArray>{redirect_response("/moved/rss"), ok_response(FEED)} << true << "1.2.0" << 2;
        // localhost leads to the same server and port, where a good feed is waiting. Following the
        // redirect would give 1.2.0 and a second request, so the empty result and the count of 1
        // show that it was refused.
        QTest::newRow("redirect to another host")
            << QList<QByteArray>{redirect_response("https://localhost:{port}/rss"), ok_response(FEED)} << true
            << "" << 1;
        // The version stands at the very start and spaces follow, which takes the body past the
        // limit by the length of FEED. Parsing just the part within the limit would find 1.2.0, so
        // the feed must be dropped as a whole.
        QTest::newRow("feed too large")
            << QList<QByteArray>{ok_response(FEED + QByteArray(app::update::MAX_FEED_BYTES, ' '))} << true
            << "" << 1;
    }
    void request_against_a_local_https_server() {
        QFETCH(QList<QByteArray>, responses);
        QFETCH(bool, trusted);
        QFETCH(QString, expected);
        QFETCH(int, requests);
        testing_support::TestHome home;
        const TestCertificate tls = make_certificate(home.path());
        FeedServer server(tls, responses);

        QSslConfiguration client = QSslConfiguration::defaultConfiguration();
        // Replaces the client's list of authorities by the test certificate alone. Without this
        // step the default list does not know it and the handshake fails.
        if (trusted)
            client.setCaCertificates({tls.certificate});
        QObject owner;
        auto* check = new app::update::UpdateCheck(
            &owner, QUrl(server.origin() + QStringLiteral("/projects/quillvane/rss?path=/")), client);
        // Both spies are connected before start(), so no signal can be missed.
        QSignalSpy found(check, &app::update::UpdateCheck::found);
        QSignalSpy finished(check, &app::update::UpdateCheck::finished);
        check->start();
        QVERIFY(finished.wait(20000));
        // The end must be announced once, whether the check succeeded or failed.
        QCOMPARE(finished.count(), 1);
        // found carries the version as its first argument. If it was not emitted, the result
        // counts as the empty string used in the table.
        QCOMPARE(found.isEmpty() ? QString() : found.first().first().toString(), expected);
        QCOMPARE(server.requests().size(), requests);
        // The line ends on both sides make this match the complete header line and not a part of a
        // longer one.
        if (requests > 0)
            QVERIFY(server.requests().first().contains("\r\nUser-Agent: QuillVane/1.0\r\n"));
    }

    void main_window_asks_only_while_the_switch_is_on_data() {
        QTest::addColumn<bool>("on");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void main_window_asks_only_while_the_switch_is_on() {
        QFETCH(bool, on);
        testing_support::TestHome home;
        core::vault::set_master_password(QStringLiteral("update-test"));
        // The switch is on in a new home, so one toggle turns it off.
        if (!on)
            core::vault::toggle_switch(core::vault::Switch::check_for_updates);
        const TestCertificate tls = make_certificate(home.path());
        FeedServer server(tls, {ok_response(FEED)});
        // Has to be set before check_update(), which otherwise would find the empty address that
        // test programs start with.
        app::update::set_feed_url(QUrl(server.origin() + QStringLiteral("/projects/quillvane/rss?path=/")));
        ui::Dashboard dash;
        ui::DashboardTestAccess::check_update(dash);
        // With the switch off, not even a check object may be created, let alone a connection.
        const auto checks = dash.findChildren<app::update::UpdateCheck*>();
        // Set back before the comparisons, because a failing one returns at once and would leave
        // this server's address to the tests that follow.
        app::update::set_feed_url(QUrl()); // back offline, as every test program starts
        QCOMPARE(checks.size(), on ? 1 : 0);
        // Only the start of a handshake is awaited. That already proves that the window asked,
        // whatever becomes of the certificate.
        if (on)
            QTRY_COMPARE(server.connections(), 1);
        // Gives a connection that should not exist a chance to show up before the count is taken.
        QCoreApplication::processEvents();
        QCOMPARE(server.connections(), on ? 1 : 0);
    }

    void plain_http_is_never_requested() {
        testing_support::TestHome home;
        QObject owner;
        auto* check = new app::update::UpdateCheck(&owner, QUrl(QStringLiteral("http://127.0.0.1:9/rss")));
        QSignalSpy found(check, &app::update::UpdateCheck::found);
        QSignalSpy finished(check, &app::update::UpdateCheck::finished);
        check->start();
        // Compared without waiting: an address that is not https must be turned down inside
        // start() itself, before the event loop runs.
        QCOMPARE(finished.count(), 1);
        QVERIFY(found.isEmpty());
    }

    void dialog_shows_both_versions_and_downloads() {
        testing_support::TestHome home;
        BrowserStub browser;
        // Sends https addresses to the stub, so that no real browser opens during the test.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
        ui::UpdateDialog dialog(QStringLiteral("1.0.0"), QStringLiteral("1.2.0"),
                                app::update::download_url());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("QuillVane Update"));
        QCOMPARE(dialog.objectName(), QStringLiteral("quillDialog"));
        QCOMPARE(dialog.width(), 400);
        const QString texts = ui::UpdateDialogTestAccess::texts(dialog);
        QVERIFY(texts.contains(QStringLiteral("Installed  v1.0.0")));
        QVERIFY(texts.contains(QStringLiteral("Latest  v1.2.0")));
        QVERIFY(
            texts.contains(QStringLiteral("A new version of QuillVane is available!\n\nv1.0.0  ->  v1.2.0\n\n"
                                          "Click below to download the installer from %1.")
                               .arg(app::update::RELEASE_SITE_NAME)));

        // The two leading spaces belong to the button's text, and the search needs them.
        QPushButton* download =
            ui::UpdateDialogTestAccess::button(dialog, QStringLiteral("  Download Update"));
        QVERIFY(download);
        // exec() blocks, so the click is queued and happens once the dialog's own event loop is
        // running.
        QTimer::singleShot(0, download, &QPushButton::click);
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        // Exactly one address, and it is the one given to the constructor.
        QCOMPARE(browser.opened, QList<QUrl>{app::update::download_url()});
        // The stub is a local object, so the handler is removed before it goes out of scope.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    void dialog_skip_rejects_without_opening() {
        testing_support::TestHome home;
        BrowserStub browser;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
        ui::UpdateDialog dialog(QStringLiteral("1.0.0"), QStringLiteral("1.2.0"),
                                app::update::download_url());
        QPushButton* skip = ui::UpdateDialogTestAccess::button(dialog, QStringLiteral("Skip for now"));
        QVERIFY(skip);
        QTimer::singleShot(0, skip, &QPushButton::click);
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        // Skipping must end the dialog without handing anything to the browser; a stray call would
        // be in this list.
        QVERIFY(browser.opened.isEmpty());
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }
};

// The dialogs and the main window need the QApplication made here. The moc file below serves both
// Q_OBJECT classes defined in this source file.
QTEST_MAIN(TestUiUpdateCheck)
#include "test_ui_update_check.moc"
