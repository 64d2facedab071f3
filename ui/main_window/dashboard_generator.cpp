// The generator panel's actions: strength, generate with its reveal and particles, copy with the
// timed clipboard clear, save, show / hide, the history carousel and the keyboard shortcuts.
#include "ui/dialogs/message_dialog.h"
#include "ui/look/periods.h"
#include "ui/look/styles/dashboard.h"
#include "ui/main_window/dashboard.h"

#include "core/audit.h"
#include "core/password_generator.h"
#include "core/vault_history.h"
#include "ui/dialogs/history_dialog.h"
#include "ui/dialogs/save_to_vault_dialog.h"
#include "ui/kit/action_guard.h"
#include "ui/kit/clipboard.h"
#include "ui/kit/dialog_run.h"
#include "ui/kit/one_shot.h"
#include "ui/widgets/copy_flash_overlay.h"
#include "ui/widgets/length_stepper.h"
#include "ui/widgets/strength_meter.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>

namespace ui {

namespace {

// Steps 0 to 9 each draw a partly scrambled frame and step 10 settles the field, so a reveal lasts
// ten REVEAL_STEP_MS waits whatever the password's length.
constexpr int REVEAL_STEPS = 10;
// Caps the particles: a 16-character password launches 10, a 6-character one launches 6.
constexpr int MAX_FLOAT_CHARS = 10;

// Only for the look of the reveal; the password itself comes from the generator.
const QString SCRAMBLE_ALPHABET =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!@#$%^&*");

double uniform(double low, double high) {
    return low + QRandomGenerator::global()->generateDouble() * (high - low);
}

} // namespace

// Rates the chosen length and character sets, not the text in the field, so it gives the same
// answer before and after a generation. Both meters get the same score: one sits in the control
// card, the other under the output field.
void Dashboard::_update_strength() {
    const core::Strength strength =
        core::strength_score(len_sl->value(), upper->isChecked(), numbers->isChecked(), symbols->isChecked());
    str_bar->set_value(strength.score);
    str_bar2->set_value(strength.score);
    str_val_lbl->setText(strength.label);
    str_val_lbl->setStyleSheet(look::dashboard::STRENGTH_VALUE.arg(strength.colour));
    _str_hint->setText(strength.hint);
}

void Dashboard::generate() {
    // A store error ends the generation at the step that failed; the steps before it stay done.
    guarded(in_box(this), [this] {
        _activity();
        const int length = len_sl->value();
        // The settings are read here, at the moment of the request; changing them later leaves the
        // password already shown as it is.
        const QString password =
            generator.generate(length, upper->isChecked(), numbers->isChecked(), symbols->isChecked());
        output->setEchoMode(QLineEdit::Normal);
        // The password enters the history before the reveal starts. If that write fails, the field
        // keeps its old text, although the echo mode has already been switched to readable.
        core::vault::add_to_history(password);
        _update_strength();
        _scramble_text(password);
        // By now the reveal is running, so a failure here costs only the particles. The entry
        // records the length and not the password.
        core::audit::log(QStringLiteral("generate"), QStringLiteral("length=%1").arg(length));
        one_shot(this, period::PARTICLE_DELAY_MS, QStringLiteral("float_chars"),
                 [this, password] { _spawn_float_chars(password); });
    });
}

// The target is set before the first frame, because from that frame on the field holds scrambled
// text and _settled_password() must already have the real one.
void Dashboard::_scramble_text(const QString& password) {
    _reveal_target = password;
    _scramble_step(password, 0);
}

// Copy and save read the password through here. While a reveal runs the field shows a mixed frame,
// so the target is returned instead; once the reveal is over or a history pick has cleared the
// target, the field itself is right. Empty when nothing has been generated or picked yet.
QString Dashboard::_settled_password() const {
    return _reveal_target.isEmpty() ? output->text() : _reveal_target;
}

// Draws one frame and schedules the next through a named one-shot timer, so the window stays
// responsive between frames. The password travels with each step, which lets the last one tell
// whether it still belongs to the newest reveal.
void Dashboard::_scramble_step(const QString& password, int step) {
    if (step >= REVEAL_STEPS) {
        output->setText(password);
        if (password == _reveal_target)
            _reveal_target.clear(); // the newest reveal is over: the field holds it
        output->setStyleSheet(look::dashboard::OUTPUT_FLASH);
        one_shot(this, period::FLASH_MS, QStringLiteral("reveal_idle"),
                 [this] { output->setStyleSheet(look::dashboard::OUTPUT_IDLE); });
        return;
    }
    const qsizetype length = password.size();
    // Integer division fixes the settled part: with 16 characters, step 3 shows 16 * 3 / 10 = 4
    // real ones and step 9 shows 14. The loop below fills the rest with fresh random characters,
    // so the frame has the full length throughout.
    QString frame = password.left(length * step / REVEAL_STEPS);
    while (frame.size() < length)
        frame.append(SCRAMBLE_ALPHABET.at(QRandomGenerator::global()->bounded(SCRAMBLE_ALPHABET.size())));
    output->setText(frame);
    one_shot(this, period::REVEAL_STEP_MS, QStringLiteral("reveal_step"),
             [this, password, step] { _scramble_step(password, step + 1); });
}

// Only the password's length is used, to choose how many particles fly. The overlay is created at
// the first call and reused after that; its geometry is set anew each time because the field may
// have been resized.
void Dashboard::_spawn_float_chars(const QString& password) {
    if (!_float_overlay)
        _float_overlay = new CopyFlashOverlay(output);
    const int w = output->width();
    const int h = output->height();
    // Three field heights tall, one above and one below: as the field's child only the middle shows.
    _float_overlay->setGeometry(0, -h, w, 3 * h);
    QList<FlashParticle> particles;
    const qsizetype count = std::min<qsizetype>(password.size(), MAX_FLOAT_CHARS);
    for (qsizetype i = 0; i < count; ++i) {
        FlashParticle particle;
        particle.x = uniform(20.0, w - 20.0);
        // In overlay coordinates the field spans h to 2 * h, so particles start at its bottom
        // edge: with a height of 40 that is y = 80. Qt's y axis points down, so the negative vy
        // below means upwards.
        particle.y = 2.0 * h;
        particle.vx = uniform(-0.4, 0.4);
        particle.vy = uniform(-3.2, -1.8);
        particle.r = 4.0;
        particle.a = uniform(0.7, 1.0);
        particle.hue = 270;
        particles.append(particle);
    }
    _float_overlay->launch(particles);
}

// Works during a reveal too, since it copies the settled password and not the visible frame. With
// nothing to copy it still counts as activity, then returns.
void Dashboard::copy_pwd() {
    _activity();
    const QString text = _settled_password();
    if (text.isEmpty())
        return;
    clipboard::copy_secret(text, in_box(this));
    _copy_flash->setGeometry(0, 0, output->width(), output->height());
    _copy_flash->trigger();
    // The audit entry has a guard of its own: if it fails, the password is already copied and the
    // confirmation below still appears.
    guarded(in_box(this), [] { core::audit::log(QStringLiteral("copy")); });
    copy_btn->setText(QStringLiteral("  ✓ Copied!"));
    copy_btn->setStyleSheet(look::dashboard::COPY_CONFIRM);
    output->setStyleSheet(look::dashboard::OUTPUT_COPIED);
    one_shot(this, period::COPY_RETURN_MS, QStringLiteral("copy_return"), [this] {
        copy_btn->setText(QStringLiteral("  Copy"));
        copy_btn->setStyleSheet(QString());
        output->setStyleSheet(look::dashboard::OUTPUT_IDLE);
    });
}

void Dashboard::save_pwd() {
    _activity();
    const QString text = _settled_password();
    if (text.isEmpty())
        return;
    // The guard runs its action before returning, so the text can be captured by reference; the
    // callback for an accepted dialog captures only the window.
    guarded(in_box(this), [this, &text] {
        run_dialog_if_accepted(new SaveToVaultDialog(vault, text, this),
                               [this] { guarded(in_box(this), [this] { _refresh_vault(); }); });
    });
}

// Changes only how the field is drawn. Its text stays the same, so copy and save work while it is
// masked.
void Dashboard::_toggle_show() {
    output->setEchoMode(output->echoMode() == QLineEdit::Normal ? QLineEdit::Password : QLineEdit::Normal);
}

void Dashboard::_show_history() {
    // A history that cannot be read ends the opening here: no dialog, the field unchanged.
    guarded(in_box(this), [this] {
        auto* dialog = new HistoryDialog(this);
        run_dialog_if_accepted(dialog, [this, dialog] {
            if (dialog->selected)
                _show_picked(*dialog->selected);
        });
    });
}

// The pending step timers are found by the name _scramble_step() gives them; renaming one side
// alone would let an old reveal write over the pick.
void Dashboard::_show_picked(const QString& picked) {
    // A reveal still running would overwrite the pick: the field settles on the pick.
    for (QTimer* step : findChildren<QTimer*>(QStringLiteral("reveal_step"), Qt::FindDirectChildrenOnly)) {
        step->stop();
        step->deleteLater();
    }
    // With a target left over, _settled_password() would hand copy and save the generated password
    // instead of the pick on screen.
    _reveal_target.clear();
    output->setEchoMode(QLineEdit::Normal);
    output->setText(picked);
}

void Dashboard::keyPressEvent(QKeyEvent* event) {
    // The modifiers must be exactly Ctrl: Ctrl+Shift+G, for example, goes to the base class.
    if (event->modifiers() != Qt::ControlModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_G:
        generate();
        break;
    case Qt::Key_S:
        save_pwd();
        break;
    case Qt::Key_C:
        if (!output->text().isEmpty())
            copy_pwd();
        break;
    case Qt::Key_L: // locks by hand, the idle lock's way
        lock();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Reached by the four shortcuts, even when Ctrl+C found an empty field, so the key does not
    // travel on to a parent widget.
    event->accept();
}

} // namespace ui
