// The generator panel's widgets: where they sit, how they look, what they are wired to.
#include "ui/dashboard.h"
#include "ui/look/style_texts.h"
#include "ui/look/widget_makers.h"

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

// The name becomes both the object name and the selector, so "cs1" gives the rule QFrame#cs1 and
// the style reaches this line alone. Give each line on a card its own name. The caller must put
// the result in a layout, since it has no parent.
QFrame* hairline(const QString& name) {
    auto* line = new QFrame;
    line->setObjectName(name);
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    line->setStyleSheet(
        QStringLiteral("QFrame#%1{background:rgba(123,47,255,0.14);max-height:1px;border:none;}").arg(name));
    return line;
}

} // namespace

// Fills len_sl, upper, numbers, symbols and the strength widgets, so it has to run before
// _connect_generator_panel, which uses the first four as signal senders.
QWidget* Dashboard::_build_control_card() {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("ctrlCard"));
    // QLabel is a QFrame too, so the card's background and border are tied to the object name; a
    // bare QFrame rule would draw them around the labels and lines inside as well.
    card->setStyleSheet(QStringLiteral(
        "QFrame#ctrlCard{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #0d0a22,stop:1 #07051a);"
        "border:1px solid rgba(100,40,220,0.22);border-radius:14px;}"
        "QLabel{background:transparent;border:none;}"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(7);

    layout->addWidget(_lbl(QStringLiteral("Character Size")));
    auto* length_row = new QHBoxLayout;
    length_row->setSpacing(6);
    // The stepper has no parent yet; it becomes a child of the card when addLayout joins this row
    // to the card's layout.
    len_sl = new LengthStepper(16);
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
    str_lbl = styled_label(QStringLiteral("STRENGTH"), "color:#3a2a55;font-size:9px;letter-spacing:2px;"
                                                       "font-weight:800;background:transparent;border:none;");
    str_val_lbl = new QLabel;
    strength_row->addWidget(str_lbl);
    strength_row->addStretch();
    strength_row->addWidget(str_val_lbl);
    layout->addLayout(strength_row);

    str_bar = new StrengthMeter(5);
    layout->addWidget(str_bar);
    _str_hint = styled_label(
        QString(), "color:#3a2550;font-size:10px;font-style:italic;background:transparent;border:none;");
    // Wrapping lets a long hint grow downwards instead of forcing the card wider.
    _str_hint->setWordWrap(true);
    layout->addWidget(_str_hint);
    return card;
}

QWidget* Dashboard::_build_power_row() {
    auto* box = new QWidget;
    box->setFixedSize(88, 88);
    box->setStyleSheet(look::TRANSPARENT);
    // The faint circle around the button; a sibling below it, so the button keeps no style of its own.
    auto* ring = new QFrame(box);
    // The ring is placed by hand and kept out of box_layout, whose margins would shrink it. It
    // must be created before the button is added, because later children are stacked on top. A
    // radius of 44, half of 88, makes the square a circle.
    ring->setGeometry(0, 0, 88, 88);
    ring->setStyleSheet(QStringLiteral(
        "QFrame{background:transparent;border:2px solid rgba(123,47,255,0.18);border-radius:44px;}"));
    auto* box_layout = new QVBoxLayout(box);
    // Margins of 12 on both sides leave 88 - 24 = 64 pixels, exactly the button's fixed size;
    // change the three numbers together.
    box_layout->setContentsMargins(12, 12, 12, 12);
    power = new PowerBtn;
    power->setFixedSize(64, 64);
    box_layout->addWidget(power);

    auto* row = new QWidget;
    auto* row_layout = new QHBoxLayout(row);
    row_layout->setContentsMargins(0, 0, 0, 0);
    // The outer row may stretch to the panel's width while the fixed-size box stays centred in it.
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
    header->addWidget(styled_label(QStringLiteral("AES-256"),
                                   "color:#9b40f0;font-size:9px;font-weight:700;letter-spacing:1px;"
                                   "background:rgba(123,47,255,0.12);border:1px solid rgba(123,47,255,0.3);"
                                   "border-radius:5px;padding:2px 6px;"));
    layout->addLayout(header);

    output = new QLineEdit;
    output->setAccessibleName(QStringLiteral("Generated password"));
    output->setObjectName(QStringLiteral("outputField"));
    // The field can be selected and copied from but not typed into; the program still sets its
    // text with setText.
    output->setReadOnly(true);
    output->setFixedHeight(40);
    output->setPlaceholderText(QStringLiteral("Click  Generate..."));
    layout->addWidget(output);
    // The overlay is built on the output field, so the field has to exist first.
    _copy_flash = new CopyFlashOverlay(output);

    str_bar2 = new StrengthMeter(5);
    layout->addWidget(str_bar2);
    return frame;
}

// Row 0 holds Generate and row 2 Show / Hide, each across both columns; Copy and Save share row 1.
// The grid has no parent, so its buttons get one only when the caller adds the grid to a widget's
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

// Unlike the other builders' buttons, this one is not stored here: the caller has to put it in
// _hist_btn before _connect_generator_panel runs.
QPushButton* Dashboard::_build_history_button() {
    auto* button = new QPushButton(QStringLiteral("History"));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral(
        "QPushButton{background:rgba(123,47,255,0.07);color:#7b5090;border:1px solid rgba(123,47,255,0.2);"
        "border-radius:8px;font-size:11px;font-weight:600;}"
        "QPushButton:hover{background:rgba(123,47,255,0.15);color:white;border-color:rgba(123,47,255,0.5);"
        "}"));
    return button;
}

// Call this once, after all the builders. A null sender makes connect print a warning and wire
// nothing, and a second call would double the connections, so that one click on Generate ran
// generate twice.
void Dashboard::_connect_generator_panel() {
    // Takes no arguments, so Qt drops the values the signals carry; _update_strength has to read
    // the settings from the widgets themselves. Passing the dashboard as context ends these
    // connections when it is destroyed.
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
    connect(power, &QPushButton::clicked, this, &Dashboard::_toggle_power);
}

} // namespace ui
