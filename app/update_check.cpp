#include "app/update_check.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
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
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(443) == b.port(443);
}

// Length of the well-formed UTF-8 sequence starting at bytes[i], or 0 when it is not one
// (the Unicode table of well-formed sequences: no overlong forms, no surrogates, nothing above U+10FFFF).
int utf8_sequence_length(const QByteArray& bytes, qsizetype i) {
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else
        return 0;
    if (i + length > bytes.size() || at(i + 1) < low || at(i + 1) > high)
        return 0;
    for (int k = 2; k < length; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF)
            return 0;
    return length;
}

std::optional<QUrl>& feed_override() {
    static std::optional<QUrl> url;
    return url;
}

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

QByteArray drop_invalid_utf8(const QByteArray& bytes) {
    QByteArray valid;
    valid.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = utf8_sequence_length(bytes, i);
        if (length == 0) {
            ++i; // a stray byte: dropped, and the next byte starts afresh
            continue;
        }
        valid.append(bytes.constData() + i, length);
        i += length;
    }
    return valid;
}

std::optional<QString> parse_latest_version(const QByteArray& feed) {
    static const QRegularExpression product(QStringLiteral("QuillVane[^<]*?(\\d+\\.\\d+\\.\\d+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression path_segment(QStringLiteral("/(\\d+\\.\\d+\\.\\d+)/"));
    const QString text = QString::fromUtf8(drop_invalid_utf8(feed));
    if (auto version = first_capture(product, text))
        return version;
    return first_capture(path_segment, text);
}

UpdateCheck::UpdateCheck(QObject* parent, QUrl feed, QSslConfiguration tls)
    : QObject(parent), _feed(std::move(feed)), _tls(std::move(tls)) {
    _tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    _tls.setProtocol(QSsl::TlsV1_2OrLater);
}

void UpdateCheck::start() {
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
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    _reply = _network->get(request);
    connect(_reply, &QNetworkReply::redirected, this, &UpdateCheck::_on_redirected);
    connect(_reply, &QNetworkReply::readyRead, this, &UpdateCheck::_on_ready_read);
    connect(_reply, &QNetworkReply::finished, this, &UpdateCheck::_on_finished);
}

void UpdateCheck::_on_redirected(const QUrl& target) {
    if (_reply && same_origin(target, _feed))
        emit _reply->redirectAllowed();
    else
        _give_up();
}

void UpdateCheck::_on_ready_read() {
    if (_reply && _reply->bytesAvailable() > MAX_FEED_BYTES)
        _give_up();
}

void UpdateCheck::_on_finished() {
    if (!_reply)
        return;
    QNetworkReply* reply = std::exchange(_reply, nullptr);
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status == 200 &&
        reply->bytesAvailable() <= MAX_FEED_BYTES) {
        const std::optional<QString> latest = parse_latest_version(reply->readAll());
        if (latest && *latest != QLatin1String(INSTALLED_VERSION))
            emit found(*latest);
    }
    emit finished();
}

void UpdateCheck::_give_up() {
    if (!_reply)
        return;
    QNetworkReply* reply = std::exchange(_reply, nullptr);
    reply->abort();
    reply->deleteLater();
    emit finished();
}

} // namespace app::update
