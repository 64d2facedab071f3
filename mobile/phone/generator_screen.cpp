/*
 * Builds the generator page and keeps its controls in step. The slider holds the one length value:
 * the minus and plus buttons move it, and its change signal updates the length label and the
 * strength display, as the class toggles do. Generate draws from the current settings, shows the
 * result, enables Copy and Save and then records the password in the history. Copy and Save do no
 * work of their own here; they emit the shown password for the owner of the screen to handle.
 */
#include "phone/generator_screen.h"

#include "core/vault_history.h"
#include "phone/store_action.h"
#include "phone/touch_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

namespace phone {

GeneratorScreen::GeneratorScreen(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    layout->setSpacing(SPACING);

    layout->addWidget(caption(QStringLiteral("PASSWORD")));
    _output = new QLineEdit;
    _output->setObjectName(QStringLiteral("output"));
    set_role(_output, "output");
    _output->setReadOnly(true);
    _output->setPlaceholderText(QStringLiteral("Tap Generate"));
    _output->setFixedHeight(TOUCH_TARGET + 8);
    layout->addWidget(_output);

    _str_bar = new QProgressBar;
    _str_bar->setRange(0, 100);
    _str_bar->setTextVisible(false);
    _str_bar->setFixedHeight(12);
    layout->addWidget(_str_bar);
    auto* strength_row = new QHBoxLayout;
    _str_val_lbl = new QLabel;
    _str_val_lbl->setObjectName(QStringLiteral("strength"));
    _str_hint = new QLabel;
    set_role(_str_hint, "hint");
    _str_hint->setWordWrap(true);
    strength_row->addWidget(_str_val_lbl);
    strength_row->addWidget(_str_hint, 1);
    layout->addLayout(strength_row);

    layout->addSpacing(SPACING);
    layout->addWidget(caption(QStringLiteral("LENGTH")));
    auto* length_row = new QHBoxLayout;
    auto* shorter = touch_button(QStringLiteral("\u2212"), QStringLiteral("length_minus"));
    auto* longer = touch_button(QStringLiteral("+"), QStringLiteral("length_plus"));
    _len_lbl = new QLabel;
    _len_lbl->setObjectName(QStringLiteral("length"));
    _len_lbl->setAlignment(Qt::AlignCenter);
    _len_lbl->setMinimumWidth(TOUCH_TARGET);
    length_row->addWidget(shorter);
    length_row->addWidget(_len_lbl, 1);
    length_row->addWidget(longer);
    layout->addLayout(length_row);
    _len_sl = new QSlider(Qt::Horizontal);
    _len_sl->setObjectName(QStringLiteral("length_slider"));
    // Raises the slider's value from 0 to MIN_LENGTH at once. The change signal is not connected
    // yet, so _update_strength does not run before the toggles exist.
    _len_sl->setRange(MIN_LENGTH, MAX_LENGTH);
    _len_sl->setFixedHeight(TOUCH_TARGET);
    layout->addWidget(_len_sl);

    layout->addWidget(caption(QStringLiteral("CHARACTERS")));
    auto* classes = new QHBoxLayout;
    auto* lower = touch_button(QStringLiteral("abc"), QStringLiteral("lower"));
    lower->setCheckable(true);
    lower->setChecked(true);
    lower->setEnabled(false); // lower-case letters are always drawn from
    _upper = _class_toggle(QStringLiteral("ABC"), QStringLiteral("upper"));
    _numbers = _class_toggle(QStringLiteral("123"), QStringLiteral("numbers"));
    _symbols = _class_toggle(QStringLiteral("#$&&"), QStringLiteral("symbols")); // "&&" shows one "&"
    for (QPushButton* button : {lower, _upper, _numbers, _symbols})
        classes->addWidget(button);
    layout->addLayout(classes);

    layout->addStretch(1);
    _status = message_line("status");
    layout->addWidget(_status);
    auto* generate = touch_button(QStringLiteral("Generate"), QStringLiteral("generate"), "primary");
    layout->addWidget(generate);
    auto* actions = new QHBoxLayout;
    _copy = touch_button(QStringLiteral("Copy"), QStringLiteral("copy"));
    _save = touch_button(QStringLiteral("Save to Vault"), QStringLiteral("save"));
    actions->addWidget(_copy);
    actions->addWidget(_save);
    layout->addLayout(actions);

    // Both buttons go through the slider, so the label and strength follow from its change signal.
    // At 8 the minus button asks for 7, which is clamped back to 8, and nothing changes.
    connect(shorter, &QPushButton::clicked, this, [this] { _set_length(_len_sl->value() - 1); });
    connect(longer, &QPushButton::clicked, this, [this] { _set_length(_len_sl->value() + 1); });
    connect(_len_sl, &QSlider::valueChanged, this, &GeneratorScreen::_update_strength);
    connect(generate, &QPushButton::clicked, this, &GeneratorScreen::_generate);
    // The password is read at the moment of the tap, so the signal carries what the field shows
    // then.
    connect(_copy, &QPushButton::clicked, this, [this] { emit copy_requested(password()); });
    connect(_save, &QPushButton::clicked, this, [this] { emit save_requested(password()); });

    // Comes after the connections and after all the widgets are built, because the change from 8
    // to 16 already runs _update_strength, which reads the toggles and writes the labels.
    _len_sl->setValue(DEFAULT_LENGTH);
    clear();
    // setValue emits nothing when the value stays the same. This call fills the labels even if
    // DEFAULT_LENGTH were made equal to MIN_LENGTH.
    _update_strength();
}

QPushButton* GeneratorScreen::_class_toggle(const QString& text, const QString& name) {
    QPushButton* button = touch_button(text, name);
    button->setCheckable(true);
    button->setChecked(true);
    // Connected after setChecked on purpose: that call emits toggled, and _update_strength would
    // then read toggles that are still null, such as _numbers while _upper is being built.
    connect(button, &QPushButton::toggled, this, &GeneratorScreen::_update_strength);
    return button;
}

QString GeneratorScreen::password() const {
    return _output->text();
}

// Copy and Save are disabled along with the emptied field, so neither can emit an empty password.
// The length and the character classes stay as they were set.
void GeneratorScreen::clear() {
    _output->clear();
    _status->clear();
    _copy->setEnabled(false);
    _save->setEnabled(false);
}

void GeneratorScreen::_set_length(int length) {
    // Keeps a step past either end in range: 64 + 1 gives 65, which becomes 64.
    _len_sl->setValue(std::clamp(length, MIN_LENGTH, MAX_LENGTH));
}

void GeneratorScreen::_generate() {
    const QString drawn = _generator.generate(_len_sl->value(), _upper->isChecked(), _numbers->isChecked(),
                                              _symbols->isChecked());
    _output->setText(drawn);
    _copy->setEnabled(true);
    _save->setEnabled(true);
    // An old message has to go before the store action runs; clearing afterwards would erase the
    // error it has just reported.
    _status->clear();
    // Comes last, so that a failed write to the history still leaves the new password on screen,
    // ready to copy or save.
    run_store_action([&] { core::vault::add_to_history(drawn); }, _status);
}

// Rates the settings and not the shown password: moving the slider after a draw changes the bar
// while the drawn password stays.
void GeneratorScreen::_update_strength() {
    const int length = _len_sl->value();
    _len_lbl->setText(QString::number(length));
    const core::Strength strength =
        core::strength_score(length, _upper->isChecked(), _numbers->isChecked(), _symbols->isChecked());
    _str_bar->setValue(strength.score);
    // The radius of 6 pixels is half the bar's fixed height of 12, which gives the filled part
    // round ends. Change the two together.
    _str_bar->setStyleSheet(
        QStringLiteral("QProgressBar::chunk { background: %1; border-radius: 6px; }").arg(strength.colour));
    _str_val_lbl->setText(strength.label);
    _str_val_lbl->setStyleSheet(QStringLiteral("color: %1; font-weight: 800;").arg(strength.colour));
    _str_hint->setText(strength.hint);
}

} // namespace phone
