#pragma once

#include "core/json.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <optional>

class QCloseEvent;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTimer;

namespace ui {

// The carousel of recently generated passwords: one card at a time, stepping on by itself every
// 3 s; a step or a pick pauses that for 8 s, and it holds still while the pointer is over the
// carousel or the keyboard focus is in it. The Left and Right keys step like its arrows.
// "Use This Password" accepts with `selected` set.
// The constructor reads the history once and lets a store error through (nothing is shown then).
class HistoryDialog : public QDialog {
    Q_OBJECT
public:
    explicit HistoryDialog(QWidget* parent = nullptr);

    std::optional<QString> selected;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class HistoryDialogTestAccess;

    core::Json _history;
    int _idx = 0;
    int _total = 0;

    // These exist only when the history is not empty.
    QWidget* _carousel = nullptr; // everything below the header: the card and what acts on it
    QLabel* _counter = nullptr;
    QFrame* _card = nullptr;
    QLabel* _ts_lbl = nullptr;
    QLabel* _pwd_lbl = nullptr;
    QList<QLabel*> _dots;
    QHBoxLayout* _dots_row = nullptr;
    QPushButton* _prev_btn = nullptr;
    QPushButton* _use_btn = nullptr;
    QPushButton* _next_btn = nullptr;
    QPushButton* _copy_btn = nullptr;
    QTimer* _auto_timer = nullptr;

    void _build_empty_state();
    void _build_carousel();
    QString _shown_password() const;
    bool _held() const;

    void _update_card();
    void _prev();
    void _next();
    void _auto_next();
    void _pause_auto();
    void _use();
    void _copy();
    void _clear_all();
};

// The card's time notation, "%b %d  %H:%M" in local time with English month names.
QString history_time_text(qint64 created);
// The card's password text: whole up to 36 characters, else the first 34 and "…".
QString history_password_text(const QString& password);

} // namespace ui
