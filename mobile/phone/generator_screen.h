#pragma once

#include "core/password_generator.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;

namespace phone {

// Draws a password from a length (8 to 64) and three character classes, shows the strength of
// those settings, and hands the password on to be copied or saved.
class GeneratorScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int MIN_LENGTH = 8;
    static constexpr int MAX_LENGTH = 64;
    static constexpr int DEFAULT_LENGTH = 16;

    explicit GeneratorScreen(QWidget* parent = nullptr);

    QString password() const;
    // Forgets the shown password (at a lock).
    void clear();

signals:
    void copy_requested(const QString& password);
    void save_requested(const QString& password);

private:
    void _generate();
    void _update_strength();
    void _set_length(int length);
    QPushButton* _class_toggle(const QString& text, const QString& name);

    core::PasswordGenerator _generator;
    QLineEdit* _output = nullptr;
    QProgressBar* _str_bar = nullptr;
    QLabel* _str_val_lbl = nullptr;
    QLabel* _str_hint = nullptr;
    QLabel* _len_lbl = nullptr;
    QSlider* _len_sl = nullptr;
    QPushButton* _upper = nullptr;
    QPushButton* _numbers = nullptr;
    QPushButton* _symbols = nullptr;
    QPushButton* _copy = nullptr;
    QPushButton* _save = nullptr;
    QLabel* _status = nullptr;
};

} // namespace phone
