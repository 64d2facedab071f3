/*
 * Fetches the release feed over HTTPS, picks a version number out of it and announces it when it
 * differs from the installed one. The handlers for redirects, incoming data and the end share
 * _reply, which is set while a check is under way; whichever ends the check takes the pointer out
 * first, so later calls do nothing. Failures stay quiet: they emit finished without found. When
 * there is a version to announce, found comes before finished.
 */
#include "app/update_check.h"

#include "core/utf8.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <string_view>
#include <utility>

namespace app::update {

namespace {

QUrl release_url(const QString& path, const QString& query = {}) {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QString::fromLatin1(RELEASE_HOST));
    url.setPath(path);
    if (!query.isEmpty())
        url.setQuery(query);
    return url;
}

bool same_origin(const QUrl& a, const QUrl& b) {
    // The default port is filled in on both sides, so an address without a port equals the same
    // one with :443.
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(443) == b.port(443);
}

// One override for the whole process, made on first use. It is read by feed_url alone, so a check
// that already has its address is not changed by it.
std::optional<QUrl>& feed_override() {
    static std::optional<QUrl> url;
    return url;
}

// The pattern must have a capture group; its first one is the result.
std::optional<QString> first_capture(const QRegularExpression& pattern, const QString& text) {
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).trimmed();
}

} // namespace

QUrl release_feed_url() {
    return release_url(QStringLiteral("/projects/quillvane/rss"), QStringLiteral("path=/"));
}

QUrl feed_url() {
    return feed_override().value_or(release_feed_url());
}

void set_feed_url(const QUrl& url) {
    feed_override() = url;
}

void reset_feed_url() {
    feed_override().reset();
}

QUrl download_url() {
    return release_url(QStringLiteral("/projects/quillvane/files/latest/download"));
}

// Keeps each valid sequence whole and skips other bytes one at a time: the bytes 41 FF 42 come out
// as "AB".
QByteArray drop_invalid_utf8(const QByteArray& bytes) {
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    QByteArray valid;
    valid.reserve(bytes.size());
    for (std::size_t i = 0; i < view.size();) {
        const std::size_t length = core::utf8::sequence_length(view, i);
        if (length == 0) {
            ++i; // a stray byte: dropped, and the next byte starts afresh
            continue;
        }
        valid.append(view.data() + i, static_cast<qsizetype>(length));
        i += length;
    }
    return valid;
}

std::optional<QString> parse_latest_version(const QByteArray& feed) {
    // [^<] stops the search at the next tag, so name and number must stand in the same piece of
    // text: "QuillVane-1.4.2-setup" gives 1.4.2. The first match in the feed wins.
    static const QRegularExpression product(QStringLiteral("QuillVane[^<]*?(\\d+\\.\\d+\\.\\d+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Used only when no product name carries a number: "/files/1.4.2/" gives 1.4.2.
    static const QRegularExpression path_segment(QStringLiteral("/(\\d+\\.\\d+\\.\\d+)/"));
    const QString text = QString::fromUtf8(drop_invalid_utf8(feed));
    if (auto version = first_capture(product, text))
        return version;
    return first_capture(path_segment, text);
}

UpdateCheck::UpdateCheck(QObject* parent, QUrl feed, QSslConfiguration tls)
    : QObject(parent), _feed(std::move(feed)), _tls(std::move(tls)) {
    // Set after the caller's configuration is taken over, so these two settings hold whatever was
    // passed in.
    _tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    _tls.setProtocol(QSsl::TlsV1_2OrLater);
}

void UpdateCheck::start() {
    // A check is already under way; its own finished serves this call too.
    if (_reply)
        return;
    if (_feed.scheme() != QLatin1String("https")) {
        emit finished();
        return;
    }
    _network = new QNetworkAccessManager(this);
    QNetworkRequest request(_feed);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(USER_AGENT));
    request.setSslConfiguration(_tls);
    request.setTransferTimeout(TIMEOUT_MS);
    // With this policy Qt holds each redirect until redirectAllowed is emitted, which gives
    // _on_redirected its say before the next address is contacted.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    _reply = _network->get(request);
    connect(_reply, &QNetworkReply::redirected, this, &UpdateCheck::_on_redirected);
    connect(_reply, &QNetworkReply::readyRead, this, &UpdateCheck::_on_ready_read);
    connect(_reply, &QNetworkReply::finished, this, &UpdateCheck::_on_finished);
}

void UpdateCheck::_on_redirected(const QUrl& target) {
    // Compared with the original feed address, not the previous hop, so a chain of redirects
    // cannot drift to another host.
    if (_reply && same_origin(target, _feed))
        emit _reply->redirectAllowed();
    else
        _give_up();
}

void UpdateCheck::_on_ready_read() {
    // Nothing is read before the end, so the bytes available are the whole body received so far.
    if (_reply && _reply->bytesAvailable() > MAX_FEED_BYTES)
        _give_up();
}

void UpdateCheck::_on_finished() {
    if (!_reply)
        return;
    // Cleared before any signal goes out, so a handler of found or finished sees no check under
    // way and may start another.
    QNetworkReply* reply = std::exchange(_reply, nullptr);
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The size is tested again before the body is read and parsed.
    if (reply->error() == QNetworkReply::NoError && status == 200 &&
        reply->bytesAvailable() <= MAX_FEED_BYTES) {
        const std::optional<QString> latest = parse_latest_version(reply->readAll());
        // The texts are compared for difference, not for order.
        if (latest && *latest != QLatin1String(INSTALLED_VERSION))
            emit found(*latest);
    }
    emit finished();
}

void UpdateCheck::_give_up() {
    if (!_reply)
        return;
    // The pointer must be cleared before abort, which emits the reply's finished signal at once:
    // _on_finished then finds null and returns, and our own finished goes out a single time.
    QNetworkReply* reply = std::exchange(_reply, nullptr);
    reply->abort();
    reply->deleteLater();
    emit finished();
}

} // namespace app::update
