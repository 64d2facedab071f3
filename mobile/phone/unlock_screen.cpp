/*
 * Serves two jobs with one form, creating the master password or checking it, and _first_run tells
 * which. reset() asks the store for the mode and sets the texts and the confirmation field to
 * match. The button and the Return key both lead to _submit(), which emits `unlocked` only when
 * the store call ran through and the password was accepted.
 */
#include "phone/unlock_screen.h"

#include "core/store_error.h"
#include "core/vault_settings.h"
#include "phone/store_action.h"
#include "phone/touch_style.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace phone {

namespace {

// The refusal text in _acceptable_new_password() spells this number out, so the two have to change
// together.
constexpr int MIN_PASSWORD_CHARS = 4;

QLineEdit* password_field(const QString& placeholder, const QString& name) {
    QLineEdit* field = touch_field(placeholder, name);
    field->setEchoMode(QLineEdit::Password);
    return field;
}

} // namespace

UnlockScreen::UnlockScreen(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(MARGIN * 2, MARGIN, MARGIN * 2, MARGIN * 2);
    layout->setSpacing(SPACING);
    // Stretches of 2 above and 3 below set the form a little over the middle: 500 spare pixels are
    // split into 200 and 300.
    layout->addStretch(2);

    auto* title = new QLabel(QStringLiteral("QuillVane"));
    set_role(title, "title");
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    _sub = new QLabel;
    set_role(_sub, "caption");
    _sub->setAlignment(Qt::AlignCenter);
    layout->addWidget(_sub);
    layout->addSpacing(MARGIN * 2);

    _pwd = password_field(QStringLiteral("Master Password"), QStringLiteral("password"));
    _confirm = password_field(QStringLiteral("Confirm Password"), QStringLiteral("confirm"));
    layout->addWidget(_pwd);
    layout->addWidget(_confirm);

    _status = message_line("status", QStringLiteral("unlock_status"));
    _status->setAlignment(Qt::AlignCenter);
    layout->addWidget(_status);

    _btn = touch_button(QString(), QStringLiteral("unlock_button"), "primary");
    layout->addWidget(_btn);
    layout->addStretch(3);

    connect(_btn, &QPushButton::clicked, this, &UnlockScreen::_submit);
    connect(_pwd, &QLineEdit::returnPressed, this, &UnlockScreen::_submit);
    connect(_confirm, &QLineEdit::returnPressed, this, &UnlockScreen::_submit);
    // Comes last because it touches the widgets made above; it also gives the caption and the
    // button their first texts.
    reset();
}

void UnlockScreen::reset() {
    _pwd->clear();
    _confirm->clear();
    _status->clear();
    // Caught here and not through run_store_action(), because a failure must also settle the mode.
    // The status was cleared before, so the message set below stays.
    try {
        _first_run = !core::vault::has_master_password();
    } catch (const core::StoreError&) {
        // The settings file holds the only copy of the verification hash: never offer to replace it.
        _first_run = false;
        _status->setText(QStringLiteral("The settings file cannot be read."));
    }
    _sub->setText(_first_run ? QStringLiteral("CREATE MASTER PASSWORD")
                             : QStringLiteral("UNLOCK YOUR VAULT"));
    _confirm->setVisible(_first_run);
    _btn->setText(_first_run ? QStringLiteral("Create Vault") : QStringLiteral("Unlock Vault"));
}

bool UnlockScreen::_acceptable_new_password(const QString& password) {
    // Tested before the length, so "abc" against "abd" is reported as a mismatch and not as too
    // short.
    if (password != _confirm->text()) {
        _status->setText(QStringLiteral("Passwords do not match."));
        return false;
    }
    // Counts code points, not UTF-16 units: two emoji of two units each have size() 4 but count as
    // 2 here and are refused.
    if (password.toUcs4().size() < MIN_PASSWORD_CHARS) {
        _status->setText(QStringLiteral("Minimum 4 characters."));
        return false;
    }
    return true;
}

void UnlockScreen::_submit() {
    // Taken as typed, without trimming: blanks at either end belong to the password.
    const QString password = _pwd->text();
    if (password.isEmpty()) {
        _status->setText(QStringLiteral("Password cannot be empty."));
        return;
    }
    if (_first_run && !_acceptable_new_password(password))
        return;
    // Two separate answers: `ran` is false after a store error, `ok` is false when the store
    // refused the password.
    bool ok = false;
    const bool ran = run_store_action(
        [&] {
            if (_first_run) {
                core::vault::set_master_password(password);
                ok = true;
                return;
            }
            const core::vault::VerifyResult result = core::vault::verify_master_password(password);
            ok = result.ok;
            if (!ok) {
                _status->setText(result.message);
                _pwd->clear();
            }
        },
        _status);
    // The status is cleared before the signal, so an error that a receiver writes to status_line()
    // while opening the store remains on show.
    if (ran && ok) {
        _pwd->clear();
        _confirm->clear();
        _status->clear();
        emit unlocked();
    }
}

} // namespace phone
