#pragma once

#include <QByteArray>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace app::update {

// The release site: the one place that names it. It publishes the feed and the newest installer.
inline constexpr char RELEASE_HOST[] = "sourceforge.net";
inline constexpr char RELEASE_SITE_NAME[] = "SourceForge";

inline constexpr char INSTALLED_VERSION[] = "1.0.0";
inline constexpr char USER_AGENT[] = "QuillVane/1.0";
// Connecting and every later wait on the connection.
inline constexpr int TIMEOUT_MS = 8000;
// A release feed is a few hundred kilobytes at most; anything larger is not read.
inline constexpr qint64 MAX_FEED_BYTES = 512 * 1024;

QUrl release_feed_url();
QUrl download_url();

// The feed the main window's check asks: the release feed unless a test or benchmark points it
// elsewhere (an empty address turns the check off), so they never reach beyond this machine.
QUrl feed_url();
void set_feed_url(const QUrl& url);
void reset_feed_url();

// The bytes of `bytes` that form valid UTF-8, every invalid sequence dropped.
QByteArray drop_invalid_utf8(const QByteArray& bytes);

// The first version named in a feed: the first match of the product-name pattern, or, when that
// finds none, of the path-segment pattern. The feed is searched as text, not parsed.
std::optional<QString> parse_latest_version(const QByteArray& feed);

// One fetch of the release feed on the GUI thread. Only HTTPS, with the certificate checked,
// redirects within the same origin, the time-out and the size cap above; every failure is silent.
// `found` is emitted at most once, only for a version other than the installed one; `finished`
// follows once in every case.
class UpdateCheck : public QObject {
    Q_OBJECT
public:
    explicit UpdateCheck(QObject* parent, QUrl feed = feed_url(),
                         QSslConfiguration tls = QSslConfiguration::defaultConfiguration());

    void start();

signals:
    void found(const QString& version);
    // The check is over, whatever came of it; the check can go.
    void finished();

private:
    QUrl _feed;
    QSslConfiguration _tls;
    QNetworkAccessManager* _network = nullptr;
    QNetworkReply* _reply = nullptr;

    void _on_redirected(const QUrl& target);
    void _on_ready_read();
    void _on_finished();
    void _give_up();
};

} // namespace app::update
