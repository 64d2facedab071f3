#pragma once

// Shared by the screenshot programs: a throw-away home folder, the start-up look, and rendering a
// top-level window (translucent margin and glow included) over a plain desktop colour.

#include "app/resources.h"
#include "core/crypto.h"
#include "core/store.h"
#include "ui/kit/frame_clock.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>

namespace shots {

// Holds a fresh random storage key, as an unlock would.
inline void hold_random_key() {
    core::crypto::Key key;
    const QByteArray random = core::crypto::random_bytes(static_cast<int>(key.bytes.size()));
    std::copy(random.begin(), random.end(), key.bytes.begin());
    core::store::hold_storage_key(key);
}

// Points HOME, and the configuration folder inside it, at a temporary folder for the life of the
// object (where the windows stood is kept there).
class ScratchHome {
public:
    ScratchHome() : old_home_(qgetenv("HOME")), old_config_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("HOME", dir_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", QDir(dir_.path()).filePath(QStringLiteral(".config")).toUtf8());
    }
    ~ScratchHome() {
        qputenv("HOME", old_home_);
        qputenv("XDG_CONFIG_HOME", old_config_);
    }

private:
    QTemporaryDir dir_;
    QByteArray old_home_;
    QByteArray old_config_;
};

// Lets the window's timers run for `ms` (a scramble reveal, a header's staggered rows).
inline void let_run(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

inline void start_up_look(QApplication& application) {
    QApplication::setStyle(QStringLiteral("Fusion"));
    app::load_styles(application);
}

// Renders the window after its pending layout and timers of the first moments have run.
inline bool save_window(QWidget& window, const QString& folder, const QString& name) {
    window.show();
    QApplication::processEvents();
    // The first frame of the window's animations, whatever the time its building took.
    ui::FrameClock::of(&window)->step_each();
    window.setWindowOpacity(1.0);
    // At the window's pixel ratio, so that QT_SCALE_FACTOR=2 gives the picture a 2x screen shows.
    const qreal ratio = window.devicePixelRatioF();
    QImage image(window.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(0x1c, 0x1c, 0x22));
    QPainter painter(&image);
    window.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    const QString path = QDir(folder).filePath(name);
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace shots
