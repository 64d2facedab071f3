#include "app/command_line.h"
#include "app/packaging/packaging.h"
#include "app/resources.h"
#include "app/session.h"
#include "app/shortcut.h"
#include "app/single_instance.h"
#include "core/error_report.h"
#include "core/process_hardening.h"
#include "core/store.h"
#include "ui/kit/action_guard.h"
#include "ui/kit/keyboard_focus.h"
#include "ui/widgets/accessible_controls.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

// Starts the desktop application; returns the event loop's exit code.
int launch_app(int argc, char** argv) {
    core::harden_process();
    // A data folder made under a looser umask is made private; a read-only mount only says so.
    if (const auto failure = core::store::tighten_data_dir())
        core::report_error(*failure);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication application(argc, argv);
    QApplication::setApplicationName(app::APP_NAME);
    // Lets a dock or task bar match the windows to the desktop entry.
    QGuiApplication::setDesktopFileName(app::DESKTOP_ID);
    // Names the folder of the per-computer settings (where the windows stand) in ~/.config.
    QApplication::setOrganizationName(app::APP_NAME);
    // Set after construction so that a -style option on the command line does not win.
    QApplication::setStyle(QStringLiteral("Fusion"));
    const QIcon icon = app::get_icon();
    QApplication::setWindowIcon(icon);
    app::load_styles(application);
    ui::keyboard_focus::install(application);
    ui::accessible_controls::install();
    // A second start on the same data folder brings the running window forward instead.
    app::SingleInstance instance(core::store::data_dir());
    if (instance.handed_over())
        return 0;
    app::_create_shortcut();
    app::Session session(icon);
    QObject::connect(&instance, &app::SingleInstance::raise_requested, &session,
                     &app::Session::bring_to_front);
    QObject::connect(&instance, &app::SingleInstance::lock_requested, &session, &app::Session::lock);
    session.start();
    return QApplication::exec();
}

// --lock: asks the window running on the data folder to lock. With none running the vault is
// locked already, which is what was asked.
int lock_running(int argc, char** argv) {
    const QCoreApplication application(argc, argv); // the local socket needs no window
    if (!app::SingleInstance::ask(core::store::data_dir(), app::SingleInstance::Request::Lock))
        std::fputs("QuillVane: no QuillVane window is running; nothing to lock.\n", stderr);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    const app::CommandLine command_line = app::parse_command_line(arguments);
    // The help and the version are printed before any Qt application object exists, so they
    // work without a display.
    if (command_line.prints()) {
        const QString text = command_line.help ? app::help_text() : app::version_text();
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (command_line.packaging())
        return app::packaging::run_packaging(command_line.build, command_line.apk);
    if (command_line.lock)
        return lock_running(argc, argv);
    return launch_app(argc, argv);
}
