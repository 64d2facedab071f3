/*
 * Checks the frame of the main window: its size and timers, the coloured border and glow of the
 * card, theme sheets, dragging and the fade-in. Most tests open a Dashboard in a fresh home and
 * drive it by hand through the access class, one timer step at a time, so the results do not
 * depend on real time. Colours are checked in the style text or by rendering the window into an
 * image. The application's style sheet is shared by the tests, so those that change it reset it
 * before they end.
 */
#include "core/vault_settings.h"
#include "support/dashboard_test_access.h"
#include "support/e2e_steps.h"
#include "support/store_files.h"
#include "support/test_home.h"
#include "ui/kit/frame_clock.h"
#include "ui/look/card_border.h"
#include "ui/look/colours.h"
#include "ui/main_window/dashboard.h"
#include "ui/widgets/glow_card.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest>

using ui::Dashboard;
using ui::DashboardTestAccess;

namespace {

// Counts the paints of a widget.
class PaintCounter : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    // Draws nothing, so the count is its only effect; a test sets it back to 0 to measure from a
    // chosen moment.
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// A fresh home with a master password, so the main window's entry store can open.
struct UnlockedHome {
    // Members are built before the constructor body runs, so the password is stored in the fresh
    // home. Tests declare this struct ahead of the Dashboard, which makes the home outlive the
    // window.
    testing_support::TestHome home;
    UnlockedHome() { core::vault::set_master_password(QStringLiteral("frame-test")); }
};

// Loads the whole configuration and changes one key, because saving only the theme would drop the
// master password data stored by UnlockedHome.
void write_theme(const QString& theme) {
    core::Json settings = core::vault::_load_config();
    settings["theme"] = theme.toStdString();
    core::vault::_save_config(settings);
}

// Delivers the event synchronously, so the caller can check the effect on the next line. "button"
// is the one that changed, which is none for a move, and "held" lists those that are down.
void send_mouse(QWidget& window, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(pos), QPointF(window.mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&window, &event);
}

} // namespace

class TestDashboardFrame : public QObject {
    Q_OBJECT

private slots:
    void construction_builds_the_frame();
    void border_cycle_returns_to_palette_zero();
    void alpha_written_with_two_decimals_data();
    void alpha_written_with_two_decimals();
    void card_paints_its_own_border_and_glow();
    void card_without_style_takes_the_sheet_look();
    void first_border_step_repaints_the_inside_only_when_it_changes_data();
    void first_border_step_repaints_the_inside_only_when_it_changes();
    void blood_theme_keeps_a_fixed_glow();
    void a_theme_changed_in_the_file_shows_at_once();
    void theme_sheet_replaces_the_start_up_sheet_data();
    void theme_sheet_replaces_the_start_up_sheet();
    void drag_starts_only_in_the_top_strip();
    void fade_in_reaches_full_opacity_in_fourteen_steps();
};

void TestDashboardFrame::construction_builds_the_frame() {
    UnlockedHome home;
    Dashboard dash;
    // The designed size is the default and the least; the window grows from there.
    QCOMPARE(dash.size(), QSize(920, 660));
    QCOMPARE(dash.minimumSize(), QSize(920, 660));
    // QWIDGETSIZE_MAX is Qt's value for no upper limit.
    QCOMPARE(dash.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QVERIFY(dash.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(dash.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(dash.windowTitle(), QStringLiteral("QuillVane"));
    QVERIFY(dash.findChild<QWidget*>(QStringLiteral("dashCard")));
    QVERIFY(dash.findChild<QWidget*>(QStringLiteral("titleBar")));
    QVERIFY(dash.findChild<QWidget*>(QStringLiteral("dashBody")));
    const auto panels = dash.findChildren<QFrame*>(QStringLiteral("panel"));
    QCOMPARE(panels.size(), 2);
    QCOMPARE(panels[0]->minimumWidth(), 240);

    // The auto-lock check (every second) and the border cycle (every 40 ms) run from the start.
    // The scan and clipboard timers wait until they are needed.
    QCOMPARE(DashboardTestAccess::auto_lock_timer(dash)->interval(), 1000);
    QVERIFY(DashboardTestAccess::auto_lock_timer(dash)->isActive());
    QCOMPARE(DashboardTestAccess::border_timer(dash)->interval(), 40);
    QVERIFY(DashboardTestAccess::border_timer(dash)->isActive());
    QVERIFY(!DashboardTestAccess::scan_timer(dash)->isActive());
    QVERIFY(DashboardTestAccess::clipboard_timer(dash)->isSingleShot());
    QVERIFY(!DashboardTestAccess::clipboard_timer(dash)->isActive());
    QCOMPARE(DashboardTestAccess::card(dash)->glow_colour(), QColor(123, 47, 255, 180));
}

void TestDashboardFrame::border_cycle_returns_to_palette_zero() {
    UnlockedHome home;
    Dashboard dash;
    // A step adds 0.018, so 333 steps reach 5.994. The next would give 6.012, which is past the
    // end of the cycle, and the hue returns to exactly 0 instead of keeping the 0.012.
    for (int i = 0; i < 333; ++i)
        DashboardTestAccess::tick_border(dash);
    QVERIFY(qAbs(DashboardTestAccess::hue(dash) - 5.994) < 1e-9);
    DashboardTestAccess::tick_border(dash);
    QCOMPARE(DashboardTestAccess::hue(dash), 0.0);
    // The style text writes alpha as a fraction: 140 / 255 is 0.549, shown as 0.55.
    QCOMPARE(dash._card_style(), QStringLiteral("QWidget#dashCard{background:#060410;border:1px solid "
                                                "rgba(123,47,255,0.55);border-radius:18px;}"));
    // The colour matches the one at construction, but alpha is 140 instead of 180, since the cycle
    // sets its own glow from the first step on.
    QCOMPARE(DashboardTestAccess::card(dash)->glow_colour(), QColor(123, 47, 255, 140));
}

void TestDashboardFrame::alpha_written_with_two_decimals_data() {
    QTest::addColumn<double>("hue");
    QTest::addColumn<QString>("border");
    // The fraction is alpha divided by 255: 148 gives 0.580 and 130 gives 0.510. A hue between
    // whole numbers mixes the two neighbouring palette colours.
    QTest::newRow("palette 5, alpha 148") << 5.0 << QStringLiteral("rgba(176,96,255,0.58)");
    QTest::newRow("palette 2, alpha 130") << 2.0 << QStringLiteral("rgba(99,28,200,0.51)");
    QTest::newRow("halfway 0 to 1") << 0.5 << QStringLiteral("rgba(145,66,251,0.57)");
}

void TestDashboardFrame::alpha_written_with_two_decimals() {
    QFETCH(double, hue);
    QFETCH(QString, border);
    QVERIFY2(
        ui::border_style(ui::border_colour(hue)).contains(QStringLiteral("border:1px solid ") + border + ";"),
        qPrintable(ui::border_style(ui::border_colour(hue))));
}

void TestDashboardFrame::card_paints_its_own_border_and_glow() {
    UnlockedHome home;
    Dashboard dash;
    dash._set_card_style(
        QStringLiteral("QWidget#dashCard{background:#0a0507;border:1px solid #ef4444;border-radius:16px;}"));
    QCOMPARE(
        dash._card_style(),
        QStringLiteral("QWidget#dashCard{background:#0a0507;border:1px solid #ef4444;border-radius:16px;}"));
    // Starts fully transparent, so the alpha read from the margin comes from the glow alone. Row
    // 330 is half of the height of 660, far from the rounded corners.
    QImage image(dash.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    dash.render(&image);
    // Left border of the card (the window margin is 8 px), then the card's own background.
    QCOMPARE(image.pixelColor(8, 330), QColor(0xef, 0x44, 0x44));
    QCOMPARE(image.pixelColor(9, 330), QColor(0x0a, 0x05, 0x07));
    // The glow in the margin: violet, strongest next to the card.
    const QColor near = image.pixelColor(7, 330);
    const QColor far = image.pixelColor(0, 330);
    QVERIFY(near.alpha() > far.alpha());
    QVERIFY(far.alpha() > 0);
    QVERIFY(near.blue() > near.green());
}

void TestDashboardFrame::card_without_style_takes_the_sheet_look() {
    UnlockedHome home;
    qApp->setStyleSheet(
        QStringLiteral("QWidget#dashCard{background:#102030;border:1px solid #405060;border-radius:18px;}"));
    Dashboard dash;
    QVERIFY(dash._card_style().isEmpty());
    QImage image(dash.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    dash.render(&image);
    // Reset before the comparisons, because a failing QCOMPARE leaves the function and would hand
    // this sheet to the later tests.
    qApp->setStyleSheet(QString());
    QCOMPARE(image.pixelColor(8, 330), QColor(0x40, 0x50, 0x60));
    QCOMPARE(image.pixelColor(9, 330), QColor(0x10, 0x20, 0x30));
}

void TestDashboardFrame::first_border_step_repaints_the_inside_only_when_it_changes_data() {
    QTest::addColumn<QString>("background");
    QTest::addColumn<bool>("inside_repainted");
    // The border look at hue 0 has the background #060410. If the sheet already gave that colour,
    // only the border is new and child widgets need no repaint. With any other background the area
    // behind them changes, so they must be painted again.
    QTest::newRow("the sheet's background, the border's own") << QStringLiteral("#060410") << false;
    QTest::newRow("another background") << QStringLiteral("#102030") << true;
}

void TestDashboardFrame::first_border_step_repaints_the_inside_only_when_it_changes() {
    QFETCH(QString, background);
    QFETCH(bool, inside_repainted);
    qApp->setStyleSheet(
        QStringLiteral("QWidget#dashCard{background:%1;border:1px solid rgba(123,47,255,0.55);"
                       "border-radius:18px;}")
            .arg(background));
    QWidget window;
    window.resize(400, 300);
    auto* card = new ui::GlowCard(&window);
    card->setObjectName(QStringLiteral("dashCard"));
    // Leaves a margin of 8 px on every side: 8 + 384 + 8 is 400, and 8 + 284 + 8 is 300. The
    // counter sits well inside the card, so a repaint of the border strip alone does not reach it.
    card->setGeometry(8, 8, 384, 284);
    auto* inside = new PaintCounter(card);
    inside->setGeometry(100, 100, 100, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(inside->paints > 0);
    // Forgets the paints from showing the window, so only those caused by set_look are counted.
    inside->paints = 0;
    card->set_look(ui::border_look(ui::border_colour(0.0)));
    // Repaints arrive as events, so these are processed before the counter is read.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    qApp->setStyleSheet(QString());
    QCOMPARE(inside->paints > 0, inside_repainted);
}

void TestDashboardFrame::blood_theme_keeps_a_fixed_glow() {
    UnlockedHome home;
    // Written before the window is built, so the constructor already finds the blood theme.
    write_theme(QStringLiteral("blood"));
    Dashboard dash;
    QCOMPARE(DashboardTestAccess::card(dash)->glow_colour(), QColor(220, 0, 30, 180));
    // In the violet theme, 30 steps would move the hue to 0.54; here it has to stay at 0.
    for (int i = 0; i < 30; ++i)
        DashboardTestAccess::tick_border(dash);
    QCOMPARE(DashboardTestAccess::hue(dash), 0.0);
    QVERIFY(dash._card_style().isEmpty());
    QCOMPARE(DashboardTestAccess::card(dash)->glow_colour(), QColor(220, 0, 30, 180));
}

// The window holds the theme in memory and follows the file: a hand edit shows without a restart,
// and the border cycle reads no file.
void TestDashboardFrame::a_theme_changed_in_the_file_shows_at_once() {
    UnlockedHome home;
    Dashboard dash;
    QCOMPARE(DashboardTestAccess::card(dash)->glow_colour(), ui::look::card_glow(false));
    // Taken after construction, which may read the file itself; only the steps of the cycle must
    // add nothing.
    const std::size_t reads = core::vault::config_reads();
    for (int i = 0; i < 30; ++i)
        DashboardTestAccess::tick_border(dash);
    QCOMPARE(core::vault::config_reads(), reads);

    write_theme(QStringLiteral("blood"));
    // Nothing tells the window about the new file, so the test waits up to two seconds for it to
    // notice.
    QTRY_COMPARE_WITH_TIMEOUT(DashboardTestAccess::card(dash)->glow_colour(), QColor(220, 0, 30, 180), 2000);
    // The earlier steps moved the hue away from 0, so it is compared with its own value and not
    // with 0 as in the previous test.
    const double hue = DashboardTestAccess::hue(dash);
    DashboardTestAccess::tick_border(dash);
    QCOMPARE(DashboardTestAccess::hue(dash), hue); // the blood theme's glow stands still
    QVERIFY(dash._card_style().isEmpty()); // the border is the blood sheet's, not the last violet step
    QFile sheet(ui::_get_theme_qss(QStringLiteral("blood")));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    QCOMPARE(qApp->styleSheet(), QString::fromUtf8(sheet.readAll()));
    qApp->setStyleSheet(QString());
}

void TestDashboardFrame::theme_sheet_replaces_the_start_up_sheet_data() {
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("file");
    // An empty file name means that no theme sheet is loaded and the style sheet set at start-up
    // stays.
    QTest::newRow("dark keeps the start-up sheet") << "dark"
                                                   << "";
    QTest::newRow("blood") << "blood"
                           << "styles_blood.qss";
    // A theme name that is not known does replace the start-up sheet, with the default styles.qss.
    QTest::newRow("unknown theme") << "neon"
                                   << "styles.qss";
}

void TestDashboardFrame::theme_sheet_replaces_the_start_up_sheet() {
    QFETCH(QString, theme);
    QFETCH(QString, file);
    UnlockedHome home;
    write_theme(theme);
    // A rule of the test's own, so it cannot be mistaken for the content of a theme file.
    const QString start_up = QStringLiteral("QLabel{color:#010203;}");
    qApp->setStyleSheet(start_up);
    {
        // The inner block destroys the window before the shared style sheet is reset.
        Dashboard dash;
        QString expected = start_up;
        if (!file.isEmpty()) {
            QCOMPARE(QFileInfo(ui::_get_theme_qss(theme)).fileName(), file);
            QFile sheet(ui::_get_theme_qss(theme));
            QVERIFY(sheet.open(QIODevice::ReadOnly));
            expected = QString::fromUtf8(sheet.readAll());
        }
        QCOMPARE(qApp->styleSheet(), expected);
    }
    qApp->setStyleSheet(QString());
}

void TestDashboardFrame::drag_starts_only_in_the_top_strip() {
    UnlockedHome home;
    Dashboard dash;
    dash.move(100, 100);
    // Row 54 is the first outside the strip and row 53 the last inside it, so the strip covers the
    // top 54 pixels.
    send_mouse(dash, QEvent::MouseButtonPress, {300, 54}, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!DashboardTestAccess::dragging(dash));
    send_mouse(dash, QEvent::MouseButtonPress, {300, 53}, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(DashboardTestAccess::dragging(dash));

    const QPoint start = dash.pos();
    // With the right button held as well the window must not move: the left one has to be the only
    // button down.
    send_mouse(dash, QEvent::MouseMove, {320, 63}, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    QCOMPARE(dash.pos(), start);
    send_mouse(dash, QEvent::MouseMove, {320, 63}, Qt::NoButton, Qt::LeftButton);
    // The press was at (300, 53) and the pointer is now at (320, 63), so the window follows by
    // (20, 10).
    QCOMPARE(dash.pos(), start + QPoint(20, 10));
    send_mouse(dash, QEvent::MouseButtonRelease, {320, 63}, Qt::LeftButton, Qt::NoButton);
    QVERIFY(!DashboardTestAccess::dragging(dash));
}

void TestDashboardFrame::fade_in_reaches_full_opacity_in_fourteen_steps() {
    UnlockedHome home;
    Dashboard dash;
    dash.show();
    QCOMPARE(dash.windowOpacity(), 0.0);
    // The first 13 steps must stay below full opacity and the 14th must reach exactly 1.0. The
    // steps are made by hand, and no event loop is run in between that could add others.
    for (int i = 1; i < 14; ++i) {
        DashboardTestAccess::fade_step(dash);
        QVERIFY(dash.windowOpacity() < 1.0);
    }
    DashboardTestAccess::fade_step(dash);
    QCOMPARE(dash.windowOpacity(), 1.0);
}

QTEST_MAIN(TestDashboardFrame)
#include "test_ui_dashboard_frame.moc"
