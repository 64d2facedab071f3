#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

namespace ui {

// Chooses the password length between 8 and 64 with two arrow buttons around the number;
// holding an arrow repeats the step every 80 ms.
class LengthStepper : public QWidget {
    Q_OBJECT
public:
    static constexpr int MIN_VAL = 8;
    static constexpr int MAX_VAL = 64;
    static constexpr int PAGE_STEP = 8; // Page Up and Page Down

    // The initial value is taken as given; every later change is clamped.
    explicit LengthStepper(int initial = 16, QWidget* parent = nullptr);

    int value() const { return _val; }
    // Clamps into [MIN_VAL, MAX_VAL]; emits valueChanged only when the length changes.
    void setValue(int value);

signals:
    void valueChanged(int value);

protected:
    // Up, Right and + lengthen by one, Down, Left and - shorten; Page Up and Page Down by
    // PAGE_STEP; Home and End go to the shortest and the longest.
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class WidgetTestAccess;

    int _val;
    int _repeat_dir = 0;
    QTimer* _repeat_timer = nullptr;
    QPushButton* _dec = nullptr;
    QLabel* _num = nullptr;
    QPushButton* _inc = nullptr;

    void _start_repeat(int direction);
    void _do_repeat();
};

} // namespace ui
