// The QuillVane mobile program: `QuillVane --apk` copies this file to main.cpp of the mobile
// project it assembles here.
#include "phone/mobile_window.h"
#include "phone/touch_style.h"

#include <QApplication>

#if defined(Q_OS_LINUX) || defined(Q_OS_ANDROID)
#include <sys/prctl.h>
#include <sys/resource.h>
#endif

namespace {

// No core dump or debugger attach may carry the storage key or a password out of the process.
void keep_secrets_in_process() {
#if defined(Q_OS_LINUX) || defined(Q_OS_ANDROID)
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
#endif
}

} // namespace

int main(int argc, char** argv) {
    keep_secrets_in_process();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QuillVane"));
    phone::apply_touch_style(app);
    phone::MobileWindow window;
#ifdef Q_OS_ANDROID
    // Qt points HOME at the app's private files folder, so the data lives in ~/.quillvane there too.
    window.showMaximized();
#else
    window.resize(phone::PHONE_SIZE);
    window.show();
#endif
    return app.exec();
}
