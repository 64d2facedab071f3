// The update notice: one look at the release feed per main window, and the dialog it opens.
#include "app/update_check.h"
#include "core/vault_settings.h"
#include "ui/dialogs/update_dialog.h"
#include "ui/kit/dialog_run.h"
#include "ui/main_window/dashboard.h"

#include <QPushButton>
#include <exception>

namespace ui {

void Dashboard::_check_update() {
    // Off means no request at all. A settings file that cannot be read says nothing either way,
    // so nothing is asked then either.
    bool wanted = false;
    try {
        wanted = core::vault::get_switch(core::vault::Switch::check_for_updates);
    } catch (const std::exception&) {
    }
    if (!wanted)
        return;
    // The check is a child of this window: when the window goes, an unfinished request goes with it.
    auto* check = new app::update::UpdateCheck(this);
    connect(check, &app::update::UpdateCheck::found, this, [this](const QString& version) {
        _latest_version = version;
        if (_update_btn)
            _update_btn->show();
    });
    connect(check, &app::update::UpdateCheck::finished, check, &QObject::deleteLater);
    check->start();
}

void Dashboard::_open_update_dialog() {
    auto* dialog = new UpdateDialog(QString::fromLatin1(app::update::INSTALLED_VERSION),
                                    _latest_version.value_or(QString()), app::update::download_url(), this);
    run_dialog_if_accepted(dialog, [this] {
        if (_update_btn)
            _update_btn->hide();
    });
}

} // namespace ui
