// Renders the main screens of the mobile program at a phone's size into the folder given as the
// first argument (docs/screenshots), from a scratch home that is removed afterwards.
#include "core/vault_entries.h"
#include "core/vault_groups.h"
#include "core/vault_settings.h"
#include "phone/mobile_window.h"
#include "phone/touch_style.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

void click(QWidget& window, const char* name) {
    if (auto* button = window.findChild<QPushButton*>(QString::fromLatin1(name)))
        button->click();
}

void type(QWidget& window, const char* name, const QString& text) {
    if (auto* field = window.findChild<QLineEdit*>(QString::fromLatin1(name)))
        field->setText(text);
}

bool save(QWidget& window, const QDir& folder, const QString& name) {
    QApplication::processEvents();
    const QString path = folder.filePath(QStringLiteral("mobile_%1.png").arg(name));
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// A few vaults and entries, so that the list shows its grouping.
void fill_store() {
    const core::vault::Vault vault;
    const QString work = core::json::text(core::vault::create_group(QStringLiteral("Work")), "id");
    const QString home = core::json::text(
        core::vault::create_group(QStringLiteral("Home"), {}, QStringLiteral("\U0001F3E0")), "id");
    vault.save_entry(QStringLiteral("github.com"), QStringLiteral("ada@example.org"), QStringLiteral("x"),
                     work);
    vault.save_entry(QStringLiteral("mail.example.org"), QStringLiteral("ada"), QStringLiteral("x"), work);
    vault.save_entry(QStringLiteral("netflix"), QStringLiteral("family"), QStringLiteral("x"), home);
    vault.save_entry(QStringLiteral("router admin"), {}, QStringLiteral("x"));
    // A vault with a long name and many entries: its header is cut with "…", the list is long.
    const QString shared = core::json::text(
        core::vault::create_group(QStringLiteral("Family and friends — shared streaming subscriptions")),
        "id");
    core::Json entries = vault.load();
    for (int i = 0; i < 300; ++i)
        entries.push_back({{"site", QStringLiteral("site%1.example").arg(i).toStdString()},
                           {"username", "family"},
                           {"password", "x"},
                           {"vault_id", shared.toStdString()},
                           {"created", 1766260000}});
    vault._write(entries);
}

// A finger's press, drag upwards and release on the list, in small steps a few milliseconds apart.
void drag_up(QAbstractScrollArea* list, int distance) {
    QWidget* viewport = list->viewport();
    const QPoint start(viewport->width() / 2, viewport->height() * 3 / 4);
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    constexpr int steps = 20;
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(viewport, start - QPoint(0, distance * step / steps), 40);
    // Held still before the release: a drag that ends without a flick stays where it was let go.
    QTest::qWait(300);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start - QPoint(0, distance), 10);
    // Until the flick has come to rest.
    for (int wait = 0; wait < 40; ++wait) {
        const int before = list->verticalScrollBar()->value();
        QTest::qWait(50);
        if (list->verticalScrollBar()->value() == before && wait > 4)
            break;
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: mobile_shots <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    phone::apply_touch_style(app);

    phone::MobileWindow window;
    window.resize(phone::PHONE_SIZE);
    window.show();
    bool ok = save(window, folder, QStringLiteral("first_run"));

    type(window, "password", QStringLiteral("correct horse"));
    type(window, "confirm", QStringLiteral("correct horse"));
    click(window, "unlock_button");
    fill_store();
    click(window, "generate");
    ok = save(window, folder, QStringLiteral("generator")) && ok;

    click(window, "save");
    type(window, "site", QStringLiteral("example.org"));
    type(window, "user", QStringLiteral("ada@example.org"));
    ok = save(window, folder, QStringLiteral("save")) && ok;
    click(window, "cancel_save");

    click(window, "tab_vault");
    ok = save(window, folder, QStringLiteral("vault")) && ok;
    type(window, "search", QStringLiteral("example"));
    ok = save(window, folder, QStringLiteral("search")) && ok;
    type(window, "search", QString());
    auto* list = window.findChild<QListWidget*>(QStringLiteral("entries"));
    drag_up(list, 250);
    if (list->verticalScrollBar()->value() == 0) {
        std::fprintf(stderr, "the entries list did not scroll by a drag\n");
        ok = false;
    }
    ok = save(window, folder, QStringLiteral("vault_dragged")) && ok;

    click(window, "lock");
    ok = save(window, folder, QStringLiteral("unlock")) && ok;
    return ok ? 0 : 1;
}
