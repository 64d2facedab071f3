// The QuillVane mobile program: `QuillVane --apk` copies this file to main.cpp of the mobile
// project it assembles here.
#include "core/process_hardening.h"
#include "phone/mobile_window.h"
#include "phone/touch_style.h"

#include <QApplication>

int main(int argc, char** argv) {
    // No core dump or debugger attach may carry the storage key or a password out of the process.
    core::harden_process();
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
