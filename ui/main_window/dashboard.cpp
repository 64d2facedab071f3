#include "ui/main_window/dashboard.h"

#include "app/lock_events/lock_watch.h"
#include "core/clock.h"
#include "core/vault_settings.h"
#include "ui/kit/edge_grips.h"
#include "ui/kit/frame_clock.h"
#include "ui/kit/input_watch.h"
#include "ui/kit/secret_text.h"
#include "ui/kit/settings.h"
#include "ui/kit/window_placement.h"
#include "ui/kit/window_shape.h"
#include "ui/look/card_border.h"
#include "ui/look/colours.h"
#include "ui/look/periods.h"
#include "ui/main_window/sync_watch.h"
#include "ui/widgets/copy_flash_overlay.h"
#include "ui/widgets/glow_card.h"
#include "ui/widgets/power_btn.h"

#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace ui {

namespace {

constexpr int FADE_STEPS = 14;
constexpr QSize DESIGN_SIZE(920, 660);
// The handles reach over the 8 px shadow margin and 4 px into the card's edge.
constexpr int EDGE_GRIP = 12;

} // namespace

Dashboard::Dashboard(const QIcon& icon) : Dashboard(Unopened{}, icon) {
    open();
}

Dashboard::Dashboard(Unopened, const QIcon& icon) : QWidget(nullptr) {
    _icon = icon;

    _scan_timer = new QTimer(this);
    connect(_scan_timer, &QTimer::timeout, this, &Dashboard::_run_scan);

    // The settings are read at unlock; from then on they follow the file by watching it.
    settings().load();
    connect(&settings(), &Settings::changed, this, &Dashboard::_follow_theme);
    _auto_lock_timer = new QTimer(this);
    connect(_auto_lock_timer, &QTimer::timeout, this, &Dashboard::_tick_auto_lock);

    setWindowTitle(QStringLiteral("QuillVane"));
    // The designed size is where the window starts and the least it can be; the edge handles and
    // the window manager make it larger.
    resize(DESIGN_SIZE);
    setMinimumSize(DESIGN_SIZE);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
    setAttribute(Qt::WA_TranslucentBackground);
    if (!icon.isNull())
        setWindowIcon(icon);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    _card = new GlowCard(this);
    _card->setObjectName(QStringLiteral("dashCard"));
    auto* card_layout = new QVBoxLayout(_card);
    card_layout->setContentsMargins(0, 0, 0, 0);
    card_layout->setSpacing(0);
    outer->addWidget(_card);

    _card->set_glow_colour(look::card_glow(settings().blood()));

    _card->set_scan_lines(true);

    _border_hue = 0.0;
    // The steps only walk the hue; the card and its halo take the colour once per shown frame
    // (the halo's re-tint is the costliest paint of an idle window), and a hue step is too small
    // to see at 10 frames a second.
    _border_timer = new Animation(
        this, period::BORDER_MS, Pace::slow, [this] { _tick_border(); }, [this] { _show_border(); });
    _border_timer->set_show_every(period::BORDER_SHOW_MS);
    _border_timer->start();

    card_layout->addWidget(_build_title_bar());
    card_layout->addWidget(_build_body());

    auto* left_layout = static_cast<QVBoxLayout*>(_left_panel->layout());
    left_layout->addSpacing(4);
    _hist_btn = _build_history_button();
    _hist_btn->setFixedHeight(28);
    left_layout->addWidget(_hist_btn);
    // Tab reaches it where it stands, under the power button, not after the whole right panel.
    setTabOrder(power, _hist_btn);
    _connect_generator_panel();

    _update_strength();

    _apply_theme_sheet();

    // The first focus is on no control: an Enter still on its way from the login window (or a
    // second one pressed in haste) must not press the first button of the tab chain. Tab starts
    // the walk from here.
    setFocus(Qt::OtherFocusReason);

    new EdgeGrips(this, EDGE_GRIP);
    new CardWindowShape(this, _card, _card->radius());
    (new WindowPlacement(this, QStringLiteral("main"), DESIGN_SIZE))->restore();
}

void Dashboard::prepare_first_paint() {
    ensurePolished();
    layout()->activate();
    QImage frame(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(devicePixelRatioF());
    frame.fill(Qt::transparent);
    render(&frame, QPoint(), QRegion(), RenderFlag::DrawChildren);
}

// The idle time counts from the unlock, and the input watch runs before the list is read, so the
// time that takes counts too.
void Dashboard::open() {
    settings().load(); // the check may have taken up a newer copy from another computer
    _last_activity = core::clock::now();
    _lock_warned = false;
    _auto_lock_timer->start(period::IDLE_TICK_MS);
    new InputWatch(this, [this] { _activity(); });
    _lock_watch = app::lock_events::watch_lock_events(this);
    connect(_lock_watch, &app::lock_events::LockWatch::lock_requested, this, &Dashboard::lock);

    vault.open();
    _refresh_vault();
    QTimer::singleShot(0, _sync_watch, &SyncWatch::take_up); // what came in while it was locked
    QTimer::singleShot(period::UPDATE_CHECK_DELAY_MS, this, &Dashboard::_check_update);
}

Dashboard::~Dashboard() {
    // The shown password is the one secret this window keeps itself.
    secret_text::wipe(_reveal_target);
    secret_text::wipe_field(output);
}

void Dashboard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setWindowOpacity(0.0);
    _fade_step = 0;
    QTimer::singleShot(period::FADE_IN_FIRST_MS, this, &Dashboard::_fade_in_step);
}

void Dashboard::_fade_in_step() {
    ++_fade_step;
    const double opacity = std::min(1.0, static_cast<double>(_fade_step) / FADE_STEPS);
    setWindowOpacity(opacity);
    if (opacity < 1.0)
        QTimer::singleShot(period::FADE_IN_STEP_MS, this, &Dashboard::_fade_in_step);
}

void Dashboard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (output && _copy_flash)
        _copy_flash->setGeometry(output->rect());
}

void Dashboard::mousePressEvent(QMouseEvent* event) {
    _drag.press(this, event);
}

void Dashboard::mouseMoveEvent(QMouseEvent* event) {
    _drag.move(this, event);
}

void Dashboard::mouseReleaseEvent(QMouseEvent*) {
    _drag.release();
}

void Dashboard::mouseDoubleClickEvent(QMouseEvent* event) {
    _drag.toggle_maximised(this, event);
}

} // namespace ui
