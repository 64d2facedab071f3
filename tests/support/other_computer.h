#pragma once

#include "core/folder_lock.h"
#include "core/store.h"
#include "support/store_files.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

// A second computer of a synced vault, played in one data folder: what the sync tool leaves behind
// when both computers changed the vault while apart.
namespace testing_support {

// The data folder's files, without the lock file.
inline QStringList folder_files() {
    QStringList names = QDir(core::store::data_dir()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    names.removeAll(QFileInfo(core::store::lock_file()).fileName());
    return names;
}

// The conflict copy's name of a file: in Syncthing's form, or in Nextcloud's for a second copy.
inline QString copy_name(const QString& base, bool second = false) {
    const int dot = base.indexOf(QLatin1Char('.'));
    const QString mark = second ? QStringLiteral(" (conflicted copy 2026-12-21 101500)")
                                : QStringLiteral(".sync-conflict-20261221-101500-ABCDEFG");
    return base.left(dot) + mark + base.mid(dot);
}

// Plays the other computer: the data folder goes back to `snapshot`, `change` runs there, and each
// file it changed comes back as the sync tool's conflict copy beside this computer's files.
class OtherComputer {
public:
    // Keeps the folder as it stands: both computers start from here.
    OtherComputer() { copy_files(core::store::data_dir(), _snapshot.path()); }

    void change(const std::function<void()>& change, bool second_copy = false) {
        QTemporaryDir here;
        copy_files(core::store::data_dir(), here.path());
        clear_folder();
        copy_files(_snapshot.path(), core::store::data_dir());
        change();
        QStringList changed;
        for (const QString& name : folder_files())
            if (testing_support::raw_file(name) !=
                testing_support::read_raw(QDir(_snapshot.path()).filePath(name)))
                changed << name;
        QTemporaryDir there;
        copy_files(core::store::data_dir(), there.path());
        clear_folder();
        copy_files(here.path(), core::store::data_dir());
        for (const QString& name : changed)
            QVERIFY(QFile::copy(QDir(there.path()).filePath(name),
                                core::store::data_file(copy_name(name, second_copy))));
    }

private:
    static void copy_files(const QString& from, const QString& to) {
        for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden))
            if (name != QFileInfo(core::store::lock_file()).fileName())
                QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name));
    }
    static void clear_folder() {
        for (const QString& name : folder_files())
            QFile::remove(core::store::data_file(name));
    }
    QTemporaryDir _snapshot;
};

} // namespace testing_support
