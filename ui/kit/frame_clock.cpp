#include "ui/kit/frame_clock.h"

#include "ui/kit/cover_check.h"

#include "ui/kit/rest_watch.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace ui {

namespace {

// A stall (a modal dialog opening, the machine busy) is not made up for by a burst of steps.
constexpr double LONGEST_FRAME_MS = 250.0;
// How often a running clock asks whether other windows cover its window; being uncovered shows at
// once (the window is exposed again).
constexpr int COVER_CHECK_MS = 1000;

} // namespace

FrameClock* FrameClock::of(QWidget* widget) {
    QWidget* window = widget->window();
    if (auto* clock = window->findChild<FrameClock*>(QString(), Qt::FindDirectChildrenOnly))
        return clock;
    return new FrameClock(window);
}

FrameClock::FrameClock(QWidget* window)
    : QObject(window), _window(window), _timer(new QTimer(this)), _cover_timer(new QTimer(this)) {
    _timer->setTimerType(Qt::PreciseTimer);
    connect(_timer, &QTimer::timeout, this, &FrameClock::_frame);
    _cover_timer->setTimerType(Qt::CoarseTimer);
    _cover_timer->setInterval(COVER_CHECK_MS);
    connect(_cover_timer, &QTimer::timeout, this, &FrameClock::check_cover);
    connect(&RestWatch::instance(), &RestWatch::woke, this, &FrameClock::_wake);
    window->installEventFilter(this);
}

bool FrameClock::_window_open() const {
    if (!_window->isWindow() || !_window->isVisible() || _window->isMinimized())
        return false;
    const QWindow* handle = _window->windowHandle();
    return !handle || handle->isExposed();
}

bool FrameClock::window_seen() const {
    return _window_open() && !_covered;
}

int FrameClock::period() const {
    return window_seen() ? _wanted_period() : 0;
}

void FrameClock::check_cover() {
    const bool covered = covered_by_other_windows(_window);
    if (covered == _covered)
        return;
    _covered = covered;
    _schedule();
}

// The period the animations ask for, whether or not the window is seen.
int FrameClock::_wanted_period() const {
    bool any = false;
    for (const Animation* animation : _animations) {
        if (!animation->isActive())
            continue;
        if (animation->pace() == Pace::fast)
            return FAST_MS;
        any = true;
    }
    return any && !_resting ? SLOW_MS : 0;
}

bool FrameClock::_only_slow_motion() const {
    return std::none_of(_animations.begin(), _animations.end(), [](const Animation* animation) {
        return animation->isActive() && animation->pace() == Pace::fast;
    });
}

void FrameClock::_wake() {
    if (!_resting)
        return;
    _resting = false;
    _schedule();
}

bool FrameClock::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        if (watched == _window && !_watching_handle && _window->windowHandle()) {
            _window->windowHandle()->installEventFilter(this);
            _watching_handle = true;
        }
        _schedule();
        break;
    case QEvent::Expose:
        // A window that was covered is exposed again where the cover moved away.
        if (_covered)
            check_cover();
        _schedule();
        break;
    case QEvent::Hide:
    case QEvent::WindowStateChange:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        _schedule();
        break;
    default:
        break;
    }
    return false;
}

void FrameClock::_add(Animation* animation) {
    _animations.push_back(animation);
    _schedule();
}

void FrameClock::_remove(Animation* animation) {
    std::erase(_animations, animation);
    _schedule();
}

void FrameClock::_schedule() {
    // Only a clock that would run asks about covers, and only while its window is not the active
    // one (the window the user works in is the one raised): each question is several round trips
    // to the X server.
    const bool would_run = _window_open() && _wanted_period() > 0 && !_window->isActiveWindow();
    if (!would_run) {
        _covered = false;
        _cover_timer->stop();
    } else if (!_cover_timer->isActive()) {
        _cover_timer->start();
    }
    const int want = period();
    if (want == 0) {
        _timer->stop();
        return;
    }
    if (!_timer->isActive())
        _since_last.restart(); // resume where it stopped
    if (!_timer->isActive() || _timer->interval() != want)
        _timer->start(want);
}

void FrameClock::_frame() {
    const double ms = std::min(LONGEST_FRAME_MS, static_cast<double>(_since_last.nsecsElapsed()) / 1e6);
    _since_last.restart();
    advance(ms);
    if (_only_slow_motion() && RestWatch::instance().rest_due())
        _resting = true;
    _schedule();
}

void FrameClock::advance(double ms) {
    _each_running([ms](Animation& animation) { animation.advance(ms); });
}

void FrameClock::step_each() {
    _each_running([](Animation& animation) { animation.step_once(); });
}

void FrameClock::_each_running(const std::function<void(Animation&)>& run) {
    ++_frames;
    // A step may start or stop other animations of the window.
    std::vector<QPointer<Animation>> running;
    for (Animation* animation : _animations)
        if (animation->isActive())
            running.emplace_back(animation);
    for (const QPointer<Animation>& animation : running)
        if (animation)
            run(*animation);
}

Animation::Animation(QWidget* control, int step_ms, Pace pace, std::function<void()> step,
                     std::function<void()> show)
    : QObject(control), _control(control), _step_ms(step_ms), _pace(pace), _step(std::move(step)),
      _show(std::move(show)) {
    control->installEventFilter(this);
}

Animation::~Animation() {
    // Only forgotten: the window may be going as well, and nothing needs scheduling then.
    if (_clock)
        std::erase(_clock->_animations, this);
}

void Animation::_attach() {
    FrameClock* clock = FrameClock::of(_control);
    if (clock == _clock)
        return;
    if (_clock)
        _clock->_remove(this);
    _clock = clock;
    _clock->_add(this);
}

void Animation::start() {
    if (!_running) {
        _running = true;
        _banked_ms = 0.0;
    }
    _attach();
    _clock->_schedule();
}

void Animation::stop() {
    _running = false;
    if (_clock)
        _clock->_schedule();
}

void Animation::set_pace(Pace pace) {
    if (pace == _pace)
        return;
    _pace = pace;
    if (_clock)
        _clock->_schedule();
}

void Animation::advance(double ms) {
    if (!_running)
        return;
    _banked_ms += ms;
    _since_show_ms += ms;
    while (_running && _banked_ms >= _step_ms) {
        _banked_ms -= _step_ms;
        _step();
        _unshown = true;
    }
    if (_unshown && _since_show_ms >= _show_every_ms)
        _show_step();
}

void Animation::step_once() {
    _step();
    _show_step();
}

void Animation::_show_step() {
    _unshown = false;
    _since_show_ms = 0.0;
    if (_show)
        _show();
    else
        _control->update();
}

// Shown in another window (or first shown at all), the control moves to that window's clock.
bool Animation::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Show)
        _attach();
    return false;
}

} // namespace ui
