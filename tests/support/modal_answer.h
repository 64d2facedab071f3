#pragma once

// Answers a dialog, question or message that the code under test opens modally, as a user would.
//
//     auto answer = when_modal<ui::SettingsDialog>([](ui::SettingsDialog* dialog) { ... });
//     open_the_settings();
//
// Only a window of the named class (and, when given, of that window title) is answered; any other
// modal window is left alone. The answer runs from the event loop once the window is shown. When
// the window has not appeared within TIMEOUT_MS, the test fails, and a modal window of another
// kind still open then is closed, so the flow can go on; the returned ModalAnswer, going out of
// scope, waits for the window up to that time.
//
// The program's dialogs do not hold up the code that opens them: the opener returns at once and
// the dialog's outcome is handled when it ends. A test that checks that outcome first waits for
// the answer, and what it set off, to have run:
//
//     open_the_settings();
//     QVERIFY(answer.wait());

#include "ui/dialogs/message_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <functional>
#include <memory>
#include <source_location>

namespace testing_support {

class ModalAnswer {
public:
    static constexpr int TIMEOUT_MS = 5000;

    ModalAnswer() = default;
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;
    ModalAnswer(ModalAnswer&&) = default;
    // A test that answers several windows in turn reuses one variable: the window answered before
    // is checked first.
    ModalAnswer& operator=(ModalAnswer&& other) {
        if (this != &other) {
            _finish();
            _state = std::move(other._state);
        }
        return *this;
    }

    ~ModalAnswer() { _finish(); }

    // Whether the named window was shown and answered.
    bool answered() const { return _state && _state->answered; }

    // Waits until the named window has been answered, and what its answer set off has run; false
    // (and the test failed) when it did not appear in time.
    [[nodiscard]] bool wait() {
        if (!_state)
            return false;
        const bool ended = _state->done || _state->timed_out ||
                           QTest::qWaitFor([this] { return _state->done || _state->timed_out; }, TIMEOUT_MS);
        if (!ended) {
            _state->timed_out = true;
            _state->fail();
        }
        return _state->done;
    }

    // Watches windows being shown; `matches` says whether a window is the one named.
    static ModalAnswer watch(QByteArray name, std::function<bool(QWidget*)> matches,
                             std::function<void(QWidget*)> answer, std::source_location where) {
        auto state = std::make_shared<State>();
        state->name = std::move(name);
        state->where = where;
        auto* watcher = new Watcher(state, std::move(matches), std::move(answer));
        state->watcher = watcher;
        qApp->installEventFilter(watcher);
        // Another modal window that blocks the flow would keep the check below from ever running.
        QTimer::singleShot(TIMEOUT_MS, watcher, [state] {
            if (state->answered)
                return;
            state->timed_out = true;
            state->fail();
            if (QWidget* blocking = QApplication::activeModalWidget())
                blocking->close();
        });
        return ModalAnswer(state);
    }

private:
    class Watcher;
    struct State {
        QByteArray name;
        std::source_location where;
        bool answered = false;
        bool done = false; // the answer has returned
        bool timed_out = false;
        QPointer<QObject> watcher;

        void fail() const {
            const QByteArray message = "the modal window " + name + " did not appear";
            QTest::qFail(message.constData(), where.file_name(), int(where.line()));
        }
    };

    class Watcher : public QObject {
    public:
        Watcher(std::shared_ptr<State> state, std::function<bool(QWidget*)> matches,
                std::function<void(QWidget*)> answer)
            : _state(std::move(state)), _matches(std::move(matches)), _answer(std::move(answer)) {}

        bool eventFilter(QObject* object, QEvent* event) override {
            if (event->type() != QEvent::Show || !object->isWidgetType())
                return false;
            auto* window = static_cast<QWidget*>(object);
            if (!window->isWindow() || !window->isModal() || !_matches(window))
                return false;
            qApp->removeEventFilter(this);
            // Once the window is up and the code that showed it has returned. Not timed on the
            // window itself: an answer that locks the program deletes the window while it runs.
            QTimer::singleShot(0, qApp,
                               [state = _state, answer = _answer, guard = QPointer<QWidget>(window)] {
                                   if (!guard)
                                       return;
                                   const std::shared_ptr<State> held = state;
                                   held->answered = true;
                                   answer(guard);
                                   held->done = true;
                                   // A failed check leaves the window open; closing it lets the flow under
                                   // test go on.
                                   if (QTest::currentTestFailed() && guard && guard->isVisible())
                                       guard->close();
                               });
            return false;
        }

    private:
        std::shared_ptr<State> _state;
        std::function<bool(QWidget*)> _matches;
        std::function<void(QWidget*)> _answer;
    };

    explicit ModalAnswer(std::shared_ptr<State> state) : _state(std::move(state)) {}

    void _finish() {
        if (!_state)
            return;
        if (!_state->answered && !_state->timed_out &&
            !QTest::qWaitFor([this] { return _state->answered || _state->timed_out; }, TIMEOUT_MS))
            _state->fail();
        delete _state->watcher;
        _state.reset();
    }

    std::shared_ptr<State> _state;
};

// Answers the next modal window of class Window; with a title, only the one of that window title.
template <typename Window>
[[nodiscard]] ModalAnswer when_modal(std::function<void(Window*)> answer, const QString& title = {},
                                     std::source_location where = std::source_location::current()) {
    QByteArray name = Window::staticMetaObject.className();
    if (!title.isEmpty())
        name += " \"" + title.toUtf8() + '"';
    return ModalAnswer::watch(
        std::move(name),
        [title](QWidget* window) {
            return dynamic_cast<Window*>(window) && (title.isEmpty() || window->windowTitle() == title);
        },
        [answer](QWidget* window) { answer(static_cast<Window*>(window)); }, where);
}

// The push button of a window whose text is `text` (nullptr when none).
inline QPushButton* button_with_text(QWidget* window, const QString& text) {
    for (QPushButton* btn : window->findChildren<QPushButton*>())
        if (btn->text() == text)
            return btn;
    return nullptr;
}

// Answers the message of that title: checks its text, then presses OK.
[[nodiscard]] inline ModalAnswer
expect_message(const QString& title, const QString& message,
               std::source_location where = std::source_location::current()) {
    return when_modal<ui::MessageDialog>(
        [message](ui::MessageDialog* box) {
            QCOMPARE(box->text(), message);
            button_with_text(box, QStringLiteral("OK"))->click();
        },
        title, where);
}

// expect_message for a flow that asks and then tells under one title: the question (which has no
// OK button) is left to its own answer, so both can be watched before the flow starts.
[[nodiscard]] inline ModalAnswer
expect_message_after_question(const QString& title, const QString& message,
                              std::source_location where = std::source_location::current()) {
    return ModalAnswer::watch(
        "ui::MessageDialog \"" + title.toUtf8() + "\" with OK",
        [title](QWidget* window) {
            return dynamic_cast<ui::MessageDialog*>(window) && window->windowTitle() == title &&
                   button_with_text(window, QStringLiteral("OK"));
        },
        [message](QWidget* window) {
            QCOMPARE(static_cast<ui::MessageDialog*>(window)->text(), message);
            button_with_text(window, QStringLiteral("OK"))->click();
        },
        where);
}

// Answers the question of that title with the button `answer` ("Yes", "Cancel", ...).
[[nodiscard]] inline ModalAnswer
answer_question(const QString& title, const QString& answer,
                std::source_location where = std::source_location::current()) {
    return when_modal<ui::MessageDialog>(
        [answer](ui::MessageDialog* box) { button_with_text(box, answer)->click(); }, title, where);
}

} // namespace testing_support
