#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QTimer;
class QWidget;

namespace ui {

class Animation;

// How fast something moves on screen: fast motion is shown at up to 60 frames a second, slow
// motion alone (an idle wave, a breathing glow, a hue cycle) at 10: its pixel steps land at most
// 100 ms late, which nobody sees. Every frame has a fixed cost in Qt (repaint manager, clearing the
// translucent backing store, the flush), so the count of frames is what an idle window costs: at
// 20 a second the idle window measured 2.5 to 2.7 % of a core under X, at 10 a second 1.5 %.
enum class Pace { slow, fast };

// The one animation clock of a window. Every animated control of the window advances from its
// frames, so their repaints meet in one paint-and-flush. The clock runs only while some animation
// runs and the window is shown, not minimised and exposed; it resumes where it stopped, without
// catching up the time it was stopped. Once only slow motion runs and the user has been away
// (RestWatch), the clock rests: the ambient motion holds its last picture until the user is back
// or fast motion starts.
class FrameClock : public QObject {
    Q_OBJECT
public:
    static constexpr int FAST_MS = 17;  // under 60 frames a second
    static constexpr int SLOW_MS = 100; // 10 frames a second

    // The clock of the widget's window, made on first use.
    static FrameClock* of(QWidget* widget);

    // Advances every running animation by `ms`, as a frame after that much time would.
    void advance(double ms);
    // One frame in which every running animation takes exactly one step (pictures of a window just
    // shown, whatever its animations' step lengths).
    void step_each();

    // The period of the next frame, or 0 while no frame is due.
    int period() const;
    // Shown, not minimised, exposed and not covered by other windows.
    bool window_seen() const;
    // Asks whether other windows cover the whole window, as the clock does every second while it
    // would run and the window is not the active one; covered, it stops until the window shows
    // again or becomes active.
    void check_cover();
    bool resting() const { return _resting; }
    // Frames delivered so far.
    quint64 frames() const { return _frames; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class Animation;

    explicit FrameClock(QWidget* window);

    QWidget* _window;
    QTimer* _timer;
    QTimer* _cover_timer;
    bool _covered = false;
    QElapsedTimer _since_last;
    std::vector<Animation*> _animations;
    quint64 _frames = 0;
    bool _watching_handle = false;
    bool _resting = false;

    void _add(Animation* animation);
    void _remove(Animation* animation);
    void _frame();
    bool _only_slow_motion() const;
    bool _window_open() const;
    int _wanted_period() const;
    void _wake();
    void _each_running(const std::function<void(Animation&)>& run);
    // Starts, re-paces or stops the frame timer after a change of the animations or the window.
    void _schedule();
};

// One control's motion: `step` runs once for every `step_ms` of frame time passed (accumulated,
// so the motion keeps its speed at any frame rate), and `show` once after a frame that ran a step
// (by default the control's update()). It follows the control to the clock of whatever window it
// is shown in.
class Animation : public QObject {
    Q_OBJECT
public:
    Animation(QWidget* control, int step_ms, Pace pace, std::function<void()> step,
              std::function<void()> show = {});
    ~Animation() override;

    // A running animation keeps its time already accumulated.
    void start();
    void stop();
    bool isActive() const { return _running; }
    int interval() const { return _step_ms; }

    void set_pace(Pace pace);
    Pace pace() const { return _pace; }

    // Shows the steps taken at most once every `ms` of frame time (0: after every frame that ran
    // a step), for motion whose change nobody sees at the clock's slow pace.
    void set_show_every(int ms) { _show_every_ms = ms; }

    // Runs the steps that `ms` more of frame time completes.
    void advance(double ms);
    // Runs one step now, outside the accumulated time.
    void step_once();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _control;
    int _step_ms;
    Pace _pace;
    std::function<void()> _step;
    std::function<void()> _show;
    QPointer<FrameClock> _clock;
    bool _running = false;
    double _banked_ms = 0.0;
    int _show_every_ms = 0;
    double _since_show_ms = 0.0;
    bool _unshown = false;

    void _attach();
    void _show_step();
};

} // namespace ui
