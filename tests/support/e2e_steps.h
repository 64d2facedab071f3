#pragma once

// Steps and checks shared by the end-to-end tests: the windows as a user meets them, the rows of
// the vault list (read by the vault list test too), the standard-error capture and the search for
// secrets left in clear on disk.

#include "core/json.h"
#include "core/store.h"
#include "support/login_test_access.h"
#include "support/modal_answer.h"
#include "support/pending_timers.h"
#include "support/vault_test_access.h"
#include "ui/list/vault_group_header.h"
#include "ui/list/vault_list_view.h"
#include "ui/list/vault_row.h"
#include "ui/login/login.h"
#include "ui/main_window/dashboard.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <QtTest>
#include <cstdio>
#include <functional>
#include <unistd.h>

// Stops the flow at the first step that failed: later steps use what the earlier ones made.
#define STEP(call)                                                                                           \
    do {                                                                                                     \
        call;                                                                                                \
        if (QTest::currentTestFailed())                                                                      \
            return;                                                                                          \
    } while (false)

namespace testing_support {

// The one visible top-level window of type T (nullptr when none is showing).
template <typename T> T* shown_window() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<T*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

// Types `text` into `widget` as a keyboard would, one key event a character: unlike
// QTest::keyClicks it also takes characters beyond ASCII (accents, emoji).
inline void type_text(QWidget* widget, const QString& text) {
    for (int i = 0; i < text.size(); i += text.at(i).isHighSurrogate() ? 2 : 1) {
        const QString character = text.mid(i, text.at(i).isHighSurrogate() ? 2 : 1);
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, character, Qt::NoModifier);
    }
}

// Types the master password into a login window and presses Return, as a user unlocks.
inline void type_and_unlock(ui::LoginWindow& login, const QString& password) {
    QTest::keyClicks(login.pwd, password);
    QTest::keyClick(login.pwd, Qt::Key_Return);
    QVERIFY(ui::LoginTestAccess::check_done(login));
}

// The widgets of type T that the vault list shows, top to bottom (those in or near its viewport).
template <typename T> QList<T*> listed(const ui::Dashboard& dash) {
    QList<T*> found;
    for (QWidget* shown : dash.vault_list->shown_widgets())
        if (auto* widget = qobject_cast<T*>(shown))
            found.append(widget);
    return found;
}

// Opens a vault by a press on its header and lets the staggered reveal of its rows run to the end.
inline void open_vault(ui::Dashboard& dash, ui::VaultGroupHeader* header) {
    QTest::mousePress(header, Qt::LeftButton);
    while (fire_next(dash.vault_list, QStringLiteral("rowReveal"))) {
    }
}

// "{vault name}:{entry count}" of each vault header in the list.
inline QStringList header_names(const ui::Dashboard& dash) {
    QStringList names;
    for (ui::VaultGroupHeader* header : listed<ui::VaultGroupHeader>(dash)) {
        const QList<QLabel*> labels = header->findChildren<QLabel*>();
        names << labels.at(2)->text() + QLatin1Char(':') + labels.last()->text();
    }
    return names;
}

// The site shown by each entry row in the list.
inline QStringList row_sites(const ui::Dashboard& dash) {
    QStringList sites;
    for (ui::VaultRow* row : listed<ui::VaultRow>(dash))
        sites << ui::VaultTestAccess::info(*row)->findChildren<QLabel*>().at(1)->text();
    return sites;
}

// An address for the update check on this machine where nothing listens: a port the system
// handed out and that was closed again at once.
inline QUrl closed_local_feed() {
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        qFatal("cannot find a free local port");
    const quint16 port = server.serverPort();
    server.close();
    return QUrl(QStringLiteral("https://127.0.0.1:%1/releases.rss").arg(port));
}

// Everything the process writes to standard error while the object lives: the bytes written to
// file descriptor 2 and the Qt messages, whose default handler would print them there.
class StderrCapture {
public:
    StderrCapture() {
        if (!file_.open())
            qFatal("cannot open a file for standard error");
        std::fflush(stderr);
        saved_fd_ = ::dup(STDERR_FILENO);
        ::dup2(file_.handle(), STDERR_FILENO);
        active_ = this;
        previous_handler_ = qInstallMessageHandler(&StderrCapture::record);
    }
    ~StderrCapture() {
        qInstallMessageHandler(previous_handler_);
        active_ = nullptr;
        std::fflush(stderr);
        ::dup2(saved_fd_, STDERR_FILENO);
        ::close(saved_fd_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    QByteArray text() {
        std::fflush(stderr);
        QFile written(file_.fileName());
        if (!written.open(QIODevice::ReadOnly))
            qFatal("cannot read the captured standard error");
        return written.readAll() + messages_;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        active_->messages_ += message.toUtf8() + '\n';
        active_->previous_handler_(type, context, message);
    }

    QTemporaryFile file_;
    int saved_fd_ = -1;
    QByteArray messages_;
    QtMessageHandler previous_handler_ = nullptr;
    static inline StderrCapture* active_ = nullptr;
};

// "{file}: {secret}" for every secret found in clear in a file under `folder` (the files named in
// `aside` excepted) or in `stream`, which is named `stream_name`.
inline QStringList secrets_in_clear(const QString& folder, const QStringList& aside, const QByteArray& stream,
                                    const QString& stream_name, const QStringList& secrets) {
    QStringList found;
    const auto search = [&](const QByteArray& bytes, const QString& where) {
        for (const QString& secret : secrets) {
            // As written inside a JSON string too, in case escaping changed it.
            const QByteArray quoted =
                QByteArray::fromStdString(core::json::dump_oneline(core::json::to_utf8(secret)));
            if (bytes.contains(secret.toUtf8()) || bytes.contains(quoted.mid(1, quoted.size() - 2)))
                found << where + QStringLiteral(": ") + secret;
        }
    };
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (aside.contains(path))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        search(file.readAll(), path);
    }
    search(stream, stream_name);
    return found;
}

// The owner, group and other bits of a file's mode (without the flags for the current user).
inline QFile::Permissions mode_of(const QString& path) {
    constexpr QFile::Permissions mode_bits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                             QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                             QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    return QFile::permissions(path) & mode_bits;
}

// The names of the files in the data directory that anyone but their owner may read or write.
inline QStringList files_open_to_others() {
    QStringList open;
    QDirIterator files(core::store::data_dir(), QDir::Files | QDir::Hidden);
    while (files.hasNext()) {
        const QString path = files.next();
        if (mode_of(path) != (QFile::ReadOwner | QFile::WriteOwner))
            open << QFileInfo(path).fileName();
    }
    return open;
}

// The sealed file `name` opens with `key` and no other; returns its JSON text ("" when it did not).
inline QByteArray opens_only_with(const QString& name, const core::crypto::Key& key,
                                  const core::crypto::Key& wrong_key) {
    const QString path = core::store::data_file(name);
    if (!core::store::read_file(path).startsWith("QVS\x01"))
        return {};
    try {
        core::store::open_sealed_text(path, wrong_key);
        return {};
    } catch (const core::StoreError&) {
    }
    return core::store::open_sealed_text(path, key);
}

} // namespace testing_support
