/*
 * Builds the dashboard's title bar and two-panel body, and keeps the card's border colour and the
 * application style sheet in step with the theme. The builders make widgets without a parent,
 * which get one when a layout takes them, and store those needed later in members, so the
 * constructor runs each of the two main builders once, before anything uses those members. The
 * border works in two halves, one walking the hue and one showing it, and both stand still in the
 * "blood" theme. _shown_theme holds the theme last applied, so a settings change that leaves it
 * alone restyles nothing.
 */
#include "ui/main_window/dashboard.h"

#include "app/resources.h"
#include "ui/kit/settings.h"
#include "ui/look/card_border.h"
#include "ui/look/colours.h"
#include "ui/look/style_texts.h"
#include "ui/look/styles/dashboard.h"
#include "ui/look/widget_makers.h"
#include "ui/widgets/eq_widget.h"
#include "ui/widgets/gear_button.h"
#include "ui/widgets/glow_card.h"
#include "ui/widgets/lock_button.h"
#include "ui/widgets/note_button.h"
#include "ui/widgets/scan_indicator.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace ui {

namespace {

// The panels' widths in the designed 920 px window.
constexpr int LEFT_PANEL_WIDTH = 240;
// What the 8 px window margins, the body's 12 px side margins and the 12 px gap leave: 920 - 16 -
// 36 - 240 = 628. A change to any of those margins belongs here too.
constexpr int RIGHT_PANEL_WIDTH = 920 - 2 * 8 - 12 - 12 - 12 - LEFT_PANEL_WIDTH;

// The soft violet ring behind the title-bar badge.
class GlowRing : public QWidget {
public:
    explicit GlowRing(QWidget* parent) : QWidget(parent) {
        setFixedSize(46, 46);
        // The ring covers the whole badge box; presses pass through it as if it were not there.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QRadialGradient gradient(QPointF(23, 23), 23);
        gradient.setColorAt(0.0, ui::look::violet(71));
        gradient.setColorAt(0.55, ui::look::violet(20));
        // Stops are fractions of the 23 px radius, so the glow has faded out about 17 px from the
        // centre, well inside the widget's edge.
        gradient.setColorAt(0.75, Qt::transparent);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(rect());
    }
};

} // namespace

QWidget* Dashboard::_build_badge() {
    auto* box = new QWidget;
    box->setFixedSize(46, 46);
    box->setStyleSheet(look::TRANSPARENT);
    // Owned by the box and left out of its layout, so it stays at the top left corner. Made before
    // the badge, it lies beneath it.
    new GlowRing(box);
    auto* layout = new QVBoxLayout(box);
    // 46 less 7 on each side leaves exactly the badge's 32 px.
    layout->setContentsMargins(7, 7, 7, 7);
    auto* badge = styled_label(QStringLiteral("QV"), look::dashboard::BADGE);
    badge->setFixedSize(32, 32);
    badge->setAlignment(Qt::AlignCenter);
    layout->addWidget(badge, 0, Qt::AlignCenter);
    return box;
}

QPushButton* Dashboard::_window_button(const QString& text, const QString& tooltip, const QString& hover) {
    auto* button = new QPushButton(text);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip); // not "-" or "X"
    button->setFixedSize(34, 30);
    button->setCursor(Qt::PointingHandCursor);
    // `hover` is a piece of style text that fills the placeholder of the shared sheet.
    button->setStyleSheet(look::dashboard::WINDOW_BUTTON.arg(hover));
    return button;
}

QWidget* Dashboard::_build_title_bar() {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("titleBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    // _drag counts on this height: its 54 px are the 8 px window margin plus these 46, so the two
    // change together.
    bar->setFixedHeight(46);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 12, 0);
    row->setSpacing(8);

    row->addWidget(_build_badge());
    auto* title = styled_label(QStringLiteral("QuillVane"), look::dashboard::TITLE);
    // Only as tall as its text, so the card's border changes along the top edge do not repaint it.
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(title);
    row->addSpacing(6);
    // Takes all the spare width, which keeps everything added after it at the right end.
    row->addStretch();

    _update_btn = new QPushButton(QStringLiteral("  Update Available"));
    _update_btn->setFixedHeight(28);
    _update_btn->setCursor(Qt::PointingHandCursor);
    _update_btn->setStyleSheet(look::dashboard::UPDATE_BUTTON);
    // A hidden widget takes no room in the row, but the spacing added after it stays.
    _update_btn->hide();
    connect(_update_btn, &QPushButton::clicked, this, &Dashboard::_open_update_dialog);
    row->addWidget(_update_btn);
    row->addSpacing(10);

    _scan_dot = new ScanIndicator;
    _scan_dot->hide();
    row->addWidget(_scan_dot);
    row->addSpacing(4);
    _scan_lbl = styled_label(QStringLiteral("Scanning..."), look::dashboard::SCAN_LABEL);
    _scan_lbl->hide();
    row->addWidget(_scan_lbl);
    row->addSpacing(16);

    _lock_countdown_lbl = styled_label(QString(), look::dashboard::LOCK_COUNTDOWN_AMBER);
    _lock_countdown_lbl->hide();
    row->addWidget(_lock_countdown_lbl);
    row->addSpacing(12);

    _note_btn = new NoteButton;
    connect(_note_btn, &QPushButton::clicked, this, &Dashboard::_open_notes);
    row->addWidget(_note_btn);
    row->addSpacing(4);
    _gear_btn = new GearButton;
    connect(_gear_btn, &QPushButton::clicked, this, &Dashboard::_open_settings);
    row->addWidget(_gear_btn);
    row->addSpacing(4);
    auto* lock_btn = new LockButton;
    // The same path as the idle lock's.
    connect(lock_btn, &QPushButton::clicked, this, &Dashboard::lock);
    row->addWidget(lock_btn);
    row->addSpacing(8);

    auto* minimise =
        _window_button(QStringLiteral("-"), QStringLiteral("Minimise"), look::dashboard::MINIMISE_HOVER);
    connect(minimise, &QPushButton::clicked, this, &QWidget::showMinimized);
    row->addWidget(minimise);
    auto* close_button =
        _window_button(QStringLiteral("X"), QStringLiteral("Close"), look::dashboard::CLOSE_HOVER);
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);
    row->addWidget(close_button);
    return bar;
}

// The panel's layout is a QVBoxLayout, and must remain one: _build_body and the constructor cast
// it to that type without a check.
QFrame* Dashboard::_build_panel(int spacing) {
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("panel"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(spacing);
    return panel;
}

QWidget* Dashboard::_build_body() {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("dashBody"));
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(12, 10, 12, 14);
    row->setSpacing(12);

    _left_panel = _build_panel(10);
    _left_panel->setMinimumWidth(LEFT_PANEL_WIDTH);
    auto* left = static_cast<QVBoxLayout*>(_left_panel->layout());
    left->addWidget(_sec(QStringLiteral("GENERATOR")));
    eq = new EQWidget;
    eq->setFixedHeight(100);
    left->addWidget(eq);
    left->addSpacing(4);
    left->addWidget(_build_control_card());
    // Holds the power row at the bottom of the panel, along with the history button that the
    // constructor appends below it.
    left->addStretch();
    left->addWidget(_build_power_row());

    _right_panel = _build_panel(8);
    auto* right = static_cast<QVBoxLayout*>(_right_panel->layout());
    right->addWidget(_sec(QStringLiteral("PASSWORD")));
    right->addWidget(_build_output_frame());
    right->addLayout(_build_button_grid());
    _build_vault_panel(right);

    // On a screen shorter than the designed window (a large scale, say) the generator panel scrolls
    // rather than squeezing its controls into each other.
    auto* left_scroll = new QScrollArea;
    left_scroll->setObjectName(QStringLiteral("generatorScroll"));
    left_scroll->setFrameShape(QFrame::NoFrame);
    left_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    left_scroll->setWidgetResizable(true);
    // The scroll area owns the panel from here on; _left_panel still points to it, and the
    // constructor goes on adding to its layout.
    left_scroll->setWidget(_left_panel);
    left_scroll->viewport()->setAutoFillBackground(false);
    left_scroll->setMinimumWidth(LEFT_PANEL_WIDTH);
    // Not a Tab stop of its own: Tab reaches the controls inside, and the area follows the focus.
    left_scroll->setFocusPolicy(Qt::NoFocus);
    // A grown window widens both panels in their designed proportions.
    row->addWidget(left_scroll, LEFT_PANEL_WIDTH);
    // The designed widths serve as stretch factors, 240 to 628: a window 100 px wider gives about
    // 28 px to the left and 72 px to the right.
    row->addWidget(_right_panel, RIGHT_PANEL_WIDTH);
    return body;
}

void Dashboard::_apply_theme_sheet() {
    // Noted before the early return, since _follow_theme compares against it even when the dark
    // sheet needs no loading.
    _shown_theme = settings().theme();
    if (_shown_theme == QLatin1String("dark"))
        return; // the start-up sheet is the dark one
    const QString path = _get_theme_qss(_shown_theme);
    if (QFileInfo::exists(path))
        qApp->setStyleSheet(app::read_utf8(path));
}

// Unlike _apply_theme_sheet, this has no shortcut for "dark": coming back from "blood" has to
// replace the sheet in use.
void Dashboard::_follow_theme() {
    const QString theme = settings().theme();
    if (theme == _shown_theme)
        return;
    // Noted even if the sheet file turns out to be absent; the old sheet then stays and later
    // calls do not try again.
    _shown_theme = theme;
    _card->set_glow_colour(look::card_glow(settings().blood()));
    // The border goes back to the theme's sheet: it stays there in "blood", and the colour cycle
    // takes it over again at its next step otherwise.
    _set_card_style(QString());
    const QString path = _get_theme_qss(theme);
    if (QFileInfo::exists(path))
        qApp->setStyleSheet(app::read_utf8(path));
}

// The hue is kept through "blood", so the cycle resumes from the same colour afterwards.
void Dashboard::_tick_border() {
    if (settings().blood())
        return;
    _border_hue = next_border_hue(_border_hue);
}

void Dashboard::_show_border() {
    // Checked here as well as in the step: without it the timer would paint the cycle's colour
    // over the "blood" border.
    if (settings().blood())
        return;
    const QColor colour = border_colour(_border_hue);
    _card->set_glow_colour(colour);
    _card->set_look(border_look(colour));
}

void Dashboard::_set_card_style(const QString& style) {
    _card->set_card_style(style);
}

QString Dashboard::_card_style() const {
    return _card->card_style();
}

QWidget* Dashboard::_sec(const QString& text) {
    auto* row = new QWidget;
    row->setStyleSheet(look::TRANSPARENT);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* dot = new QLabel;
    dot->setFixedSize(5, 5);
    dot->setStyleSheet(look::dashboard::SECTION_DOT);
    layout->addWidget(dot, 0, Qt::AlignVCenter);
    layout->addWidget(styled_label(text, look::dashboard::SECTION_TITLE), 0, Qt::AlignVCenter);
    // Keeps the dot and title together at the left.
    layout->addStretch();
    return row;
}

QLabel* Dashboard::_lbl(const QString& text) {
    return styled_label(text, look::dashboard::FIELD_LABEL);
}

QCheckBox* Dashboard::_cb(const QString& text) {
    auto* box = new QCheckBox(text);
    // Ticked before anyone can connect to the box, so this sets off no handler.
    box->setChecked(true);
    box->setStyleSheet(look::dashboard::CHECK_BOX);
    return box;
}

QPushButton* Dashboard::_abtn(const QString& text, bool grad, int height) {
    auto* button = new QPushButton(text);
    button->setFixedHeight(height);
    button->setCursor(Qt::PointingHandCursor);
    // The button gets no sheet of its own; the object name lets the application sheet tell the two
    // kinds apart, so their look can change with the theme.
    button->setObjectName(grad ? QStringLiteral("btnPrimary") : QStringLiteral("btnSecondary"));
    return button;
}

// Any theme name other than "blood" gets styles.qss. The path returned may not exist, so callers
// check before reading it.
QString _get_theme_qss(const QString& theme) {
    const QString name =
        theme == QLatin1String("blood") ? QStringLiteral("styles_blood.qss") : QStringLiteral("styles.qss");
    // Order matters: a sheet under the base directory wins over the packaged one.
    QStringList candidates{QDir(app::BASE()).filePath(QStringLiteral("ui/") + name)};
    if (const auto packaged = app::packaged_resource_dir())
        candidates << QDir(*packaged).filePath(QStringLiteral("ui/") + name);
    for (const QString& candidate : candidates) {
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return candidates.first();
}

} // namespace ui
