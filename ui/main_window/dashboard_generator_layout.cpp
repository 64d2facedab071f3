// The generator panel's widgets: where they sit, how they look, what they are wired to.
#include "ui/look/style_texts.h"
#include "ui/look/styles/dashboard.h"
#include "ui/look/widget_makers.h"
#include "ui/main_window/dashboard.h"

#include "ui/widgets/copy_flash_overlay.h"
#include "ui/widgets/gen_charge_btn.h"
#include "ui/widgets/length_stepper.h"
#include "ui/widgets/power_btn.h"
#include "ui/widgets/strength_meter.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

namespace {

// The name serves twice, as the object name and as the argument of the style text, so both must
// stay the same string. With no frame shape, the visible line comes from the style alone. The
// caller's layout takes ownership.
QFrame* hairline(const QString& name) {
    auto* line = new QFrame;
    line->setObjectName(name);
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    line->setStyleSheet(look::dashboard::HAIRLINE.arg(name));
    return line;
}

} // namespace

// Creates the controls that _update_strength() and generate() read, so it has to run before either
// of them and before _connect_generator_panel(). Widgets made without a parent get the card as
// theirs when they join its layout.
QWidget* Dashboard::_build_control_card() {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("ctrlCard"));
    card->setStyleSheet(look::dashboard::CONTROL_CARD);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(7);

    layout->addWidget(_lbl(QStringLiteral("Character Size")));
    auto* length_row = new QHBoxLayout;
    length_row->setSpacing(6);
    len_sl = new LengthStepper(16);
    // Equal stretches on both sides keep the stepper centred as the card's width changes.
    length_row->addStretch();
    length_row->addWidget(len_sl);
    length_row->addStretch();
    layout->addLayout(length_row);

    layout->addWidget(hairline(QStringLiteral("cs1")));
    upper = _cb(QStringLiteral("Uppercase  A-Z"));
    numbers = _cb(QStringLiteral("Numbers  0-9"));
    symbols = _cb(QStringLiteral("Symbols  !@#$"));
    layout->addWidget(upper);
    layout->addWidget(numbers);
    layout->addWidget(symbols);
    layout->addWidget(hairline(QStringLiteral("cs2")));

    auto* strength_row = new QHBoxLayout;
    strength_row->setSpacing(0);
    str_lbl = styled_label(QStringLiteral("STRENGTH"), look::dashboard::STRENGTH_TITLE);
    // Stays empty here, as does the hint below; _update_strength() fills in both texts and the
    // colour of this one.
    str_val_lbl = new QLabel;
    strength_row->addWidget(str_lbl);
    strength_row->addStretch();
    strength_row->addWidget(str_val_lbl);
    layout->addLayout(strength_row);

    str_bar = new StrengthMeter(5);
    layout->addWidget(str_bar);
    _str_hint = styled_label(QString(), look::dashboard::STRENGTH_HINT);
    // Hints differ in length, so a long one wraps onto more lines instead of asking for a wider
    // card.
    _str_hint->setWordWrap(true);
    layout->addWidget(_str_hint);
    return card;
}

// The sizes depend on each other: the 88-pixel box less a 12-pixel margin on each side leaves 64,
// exactly the button's fixed size. Change one and the button no longer sits in the middle of the
// ring.
QWidget* Dashboard::_build_power_row() {
    auto* box = new QWidget;
    box->setFixedSize(88, 88);
    box->setStyleSheet(look::TRANSPARENT);
    // The faint circle around the button; a sibling below it, so the button keeps no style of its own.
    auto* ring = new QFrame(box);
    // The ring is in no layout, so its place is set by hand. It is made a child of the box before
    // the button is, which puts it underneath in the stacking order.
    ring->setGeometry(0, 0, 88, 88);
    ring->setStyleSheet(look::dashboard::POWER_RING);
    auto* box_layout = new QVBoxLayout(box);
    box_layout->setContentsMargins(12, 12, 12, 12);
    power = new PowerBtn;
    power->setFixedSize(64, 64);
    box_layout->addWidget(power);

    // The outer row takes whatever width the panel gives and centres the fixed-size box in it.
    auto* row = new QWidget;
    auto* row_layout = new QHBoxLayout(row);
    row_layout->setContentsMargins(0, 0, 0, 0);
    row_layout->addWidget(box, 0, Qt::AlignCenter);
    return row;
}

QWidget* Dashboard::_build_output_frame() {
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("outputFrame"));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->addWidget(_lbl(QStringLiteral("Generated Password")));
    header->addStretch();
    header->addWidget(styled_label(QStringLiteral("AES-256"), look::dashboard::AES_BADGE));
    layout->addLayout(header);

    output = new QLineEdit;
    output->setAccessibleName(QStringLiteral("Generated password"));
    output->setObjectName(QStringLiteral("outputField"));
    // The user can select the text but not edit it; new text comes from the reveal or from a
    // history pick.
    output->setReadOnly(true);
    // _spawn_float_chars() measures its overlay and the particles' start from this height.
    output->setFixedHeight(40);
    output->setPlaceholderText(QStringLiteral("Click  Generate..."));
    layout->addWidget(output);
    // A child of the field, so it is drawn over the text and clipped to the field. It gets its
    // size in copy_pwd(), at each copy.
    _copy_flash = new CopyFlashOverlay(output);

    str_bar2 = new StrengthMeter(5);
    layout->addWidget(str_bar2);
    return frame;
}

// Two columns: Generate and Show / Hide span both, while Copy and Save share the middle row. The
// grid is returned without a parent; the buttons get theirs once it is placed in a widget's
// layout.
QGridLayout* Dashboard::_build_button_grid() {
    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    gen_btn = new GenChargeBtn(QStringLiteral("  Generate"));
    copy_btn = _abtn(QStringLiteral("  Copy"), false, 34);
    save_btn = _abtn(QStringLiteral("  Save to Vault"), false, 34);
    show_btn = _abtn(QStringLiteral("  Show / Hide"), false, 34);
    grid->addWidget(gen_btn, 0, 0, 1, 2);
    grid->addWidget(copy_btn, 1, 0);
    grid->addWidget(save_btn, 1, 1);
    grid->addWidget(show_btn, 2, 0, 1, 2);
    return grid;
}

// The button is returned and not stored here; _hist_btn must be set before
// _connect_generator_panel() uses it.
QPushButton* Dashboard::_build_history_button() {
    auto* button = new QPushButton(QStringLiteral("History"));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(look::dashboard::HISTORY_BUTTON);
    return button;
}

// Call once, after all the builders, since it uses the widgets they create. A second call would
// connect everything twice, and one click on Show / Hide would then toggle the field back again.
void Dashboard::_connect_generator_panel() {
    // Takes no arguments, so it fits signals that carry a value, which Qt drops; the new settings
    // are read from the widgets. Connecting does not run it, so the first rating needs its own
    // call to _update_strength().
    const auto settings_changed = [this] {
        _update_strength();
        _activity();
    };
    connect(len_sl, &LengthStepper::valueChanged, this, settings_changed);
    for (QCheckBox* box : {upper, numbers, symbols})
        connect(box, &QCheckBox::stateChanged, this, settings_changed);
    connect(gen_btn, &QPushButton::clicked, this, &Dashboard::generate);
    connect(copy_btn, &QPushButton::clicked, this, &Dashboard::copy_pwd);
    connect(save_btn, &QPushButton::clicked, this, &Dashboard::save_pwd);
    connect(show_btn, &QPushButton::clicked, this, &Dashboard::_toggle_show);
    connect(_hist_btn, &QPushButton::clicked, this, &Dashboard::_show_history);
    // The click only reports; _toggle_power() itself switches the button's state and then starts
    // or stops the scan.
    connect(power, &QPushButton::clicked, this, &Dashboard::_toggle_power);
}

} // namespace ui
