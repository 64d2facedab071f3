#include "app/shortcut.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include "app/resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <windows.h>
#endif

namespace app {

#ifdef Q_OS_WIN

namespace {

const wchar_t* wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// The shell-link object is created in this process, so nothing is spliced into a script, no console
// window appears and no child process can hang the start-up.
void save_shell_link(const QString& link_path, const QString& target, const QString& icon) {
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return;
    link->SetPath(wide(target));
    link->SetIconLocation(wide(icon), 0);
    link->SetDescription(L"QuillVane Password Manager");
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        file->Save(wide(link_path), TRUE);
        file->Release();
    }
    link->Release();
}

} // namespace

void _create_shortcut() {
    const QString desktop = QDir(QDir::homePath()).filePath(QStringLiteral("Desktop"));
    const QString link_path =
        QDir::toNativeSeparators(QDir(desktop).filePath(QStringLiteral("QuillVane.lnk")));
    if (QFileInfo::exists(link_path) || !QFileInfo(desktop).isDir())
        return;
    const QString target = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    const QString icon = QDir::toNativeSeparators(_data_path({QStringLiteral("quillvane.ico")}));

    // Qt has usually initialised COM on this thread already; balance only our own successful call.
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    save_shell_link(link_path, target, icon);
    if (SUCCEEDED(init))
        CoUninitialize();
}

#else

void _create_shortcut() {}

#endif

} // namespace app
