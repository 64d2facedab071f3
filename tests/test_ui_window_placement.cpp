// The window's place and size: centred at the first start, remembered per computer and screen in
// the configuration folder (never the data folder), grown from its edges with the list taking the
// height, fitted to a screen smaller than it, and cut to its card where no compositor runs.
#include "support/store_files.h"
#include "support/test_home.h"
#include "ui/kit/dialog_run.h"
#include "ui/kit/edge_grips.h"
#include "ui/kit/window_placement.h"
#include "ui/kit/window_shape.h"
#include "ui/list/vault_list_view.h"
#include "ui/login/login.h"
#include "ui/main_window/dashboard.h"

#include <QDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

using ui::Dashboard;

namespace {

// availableGeometry() leaves out what the desktop reserves for itself, such as a task bar.
QRect free_area() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Delivers the event directly and returns when it has been handled. The global position is worked
// out from where the widget stands at that moment, which matters once a drag has moved the window.
void send_mouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Compares the full set of edges, so asking for the right edge does not find a corner grip that
// includes it. Gives null if no grip matches.
ui::EdgeGrip* grip_at(QWidget& window, Qt::Edges edges) {
    for (auto* grip : window.findChildren<ui::EdgeGrip*>())
        if (grip->edges() == edges)
            return grip;
    return nullptr;
}

} // namespace

// Tests that build a window first create a TestHome and hold the test key. The home is declared
// before the window and so destroyed after it; what a closing window saves still finds its folder.
class TestUiWindowPlacement : public QObject {
    Q_OBJECT

private slots:
    void first_start_is_centred_data() {
        QTest::addColumn<bool>("main_window");
        QTest::newRow("main window") << true;
        QTest::newRow("login") << false;
    }
    void first_start_is_centred() {
        QFETCH(bool, main_window);
        testing_support::TestHome home;
        testing_support::hold_test_key();
        // The cast gives both branches of the choice the common type QWidget*, without which it
        // would not compile.
        std::unique_ptr<QWidget> window(main_window ? static_cast<QWidget*>(new Dashboard)
                                                    : new ui::LoginWindow(QIcon()));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // center() rounds to whole pixels, so an even and an odd size can miss each other by one.
        QVERIFY(qAbs(window->geometry().center().x() - free_area().center().x()) <= 1);
        QVERIFY(qAbs(window->geometry().center().y() - free_area().center().y()) <= 1);
    }

    void place_and_size_are_remembered_outside_the_data_folder() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        const QRect moved(100, 80, 1200, 800);
        {
            // The inner block destroys the first window before the second is built, so the second
            // can know the place only from the settings file.
            Dashboard dash;
            dash.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dash));
            dash.setGeometry(moved);
            dash.close();
        }
        const QString file = ui::WindowPlacement::settings_path();
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        QVERIFY(file.startsWith(home.path() + QStringLiteral("/.config/")));
        QVERIFY(!file.startsWith(home.data_dir()));
        Dashboard again;
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(again.geometry(), moved);
    }

    void a_place_off_the_screen_comes_back_inside() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        {
            Dashboard dash;
            dash.show();
            // Only a corner of 51 by 51 pixels stays on the screen, since right() and bottom() are
            // themselves the last pixels inside.
            dash.setGeometry(free_area().right() - 50, free_area().bottom() - 50, 1000, 700);
            dash.close();
        }
        Dashboard again;
        again.show();
        QVERIFY(free_area().contains(again.geometry()));
        // The window is moved back and not shrunk, which holds as long as the screen has room for
        // 1000 by 700.
        QCOMPARE(again.size(), QSize(1000, 700));
    }

    void grown_window_gives_the_list_the_height_and_keeps_the_panels_proportions() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        Dashboard dash;
        dash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dash));
        auto* list = dash.findChild<ui::list::VaultListView*>();
        // The panels are found by object name and come in child order; the generator's is the
        // first.
        const auto panels = dash.findChildren<QFrame*>(QStringLiteral("panel"));
        QVERIFY(list);
        QCOMPARE(panels.size(), 2);
        const int list_height = list->height();
        const double ratio = double(panels[0]->width()) / panels[1]->width();
        dash.resize(1380, 900);
        QApplication::processEvents();
        // The 240 is tied to the start height of the Dashboard: if that changes, this number must
        // follow.
        QCOMPARE(list->height(), list_height + 240);
        // Widths are whole pixels, so the ratio cannot be kept exactly and gets a small tolerance.
        QVERIFY(qAbs(double(panels[0]->width()) / panels[1]->width() - ratio) < 0.01);
        QVERIFY(panels[0]->width() > 240);
    }

    // A screen shorter than the designed window (a 1080-pixel one at scale 2, say): the generator
    // panel scrolls, its controls keep their heights.
    void a_short_window_scrolls_the_generator_panel() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        Dashboard dash;
        dash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dash));
        auto* scroll = dash.findChild<QScrollArea*>(QStringLiteral("generatorScroll"));
        QVERIFY(scroll);
        // At the start size there is nothing to scroll, so the range found at the end comes from
        // the shorter window alone.
        QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
        auto* panel = dash.findChildren<QFrame*>(QStringLiteral("panel")).first();
        const int needed = panel->minimumSizeHint().height();
        // resize() does not go below the minimum size, so that has to be lowered first for the 460
        // to take effect.
        dash.setMinimumSize(920, 400);
        dash.resize(920, 460);
        QApplication::processEvents();
        QCOMPARE(dash.height(), 460);
        // The panel must stay as high as its contents need and stick out of the scroll area, not
        // squeeze its controls.
        QVERIFY(panel->height() >= needed);
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    }

    void edges_resize_the_window_by_hand_data() {
        QTest::addColumn<int>("edges");
        QTest::addColumn<QPoint>("pull");
        QTest::addColumn<QRect>("change"); // added to left, top, right, bottom
        QTest::newRow("right") << int(Qt::RightEdge) << QPoint(60, 30) << QRect(0, 0, 60, 0);
        QTest::newRow("bottom") << int(Qt::BottomEdge) << QPoint(30, 50) << QRect(0, 0, 0, 50);
        QTest::newRow("top left") << int(Qt::TopEdge | Qt::LeftEdge) << QPoint(-40, -30)
                                  << QRect(-40, -30, 0, 0);
        QTest::newRow("smaller than designed stops at the design")
            << int(Qt::BottomEdge | Qt::RightEdge) << QPoint(-100, -100) << QRect(0, 0, 0, 0);
    }
    void edges_resize_the_window_by_hand() {
        QFETCH(int, edges);
        QFETCH(QPoint, pull);
        QFETCH(QRect, change);
        testing_support::TestHome home;
        testing_support::hold_test_key();
        Dashboard dash;
        dash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dash));
        const QRect before = dash.geometry();
        ui::EdgeGrip* grip = grip_at(dash, Qt::Edges(edges));
        QVERIFY(grip && grip->isVisible());
        // The pull is added to the middle of the grip, so the distance dragged equals the pull
        // exactly.
        const QPoint start = grip->rect().center();
        // The offscreen platform has no window manager to hand the resize to: it goes by hand.
        send_mouse(grip, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // A move has no button of its own; the drag shows only in the buttons held.
        send_mouse(grip, QEvent::MouseMove, start + pull, Qt::NoButton, Qt::LeftButton);
        // For the top left pull the window has already moved by -40, -30, so this point maps that
        // much further out again. The release must therefore not resize once more.
        send_mouse(grip, QEvent::MouseButtonRelease, start + pull, Qt::LeftButton, Qt::NoButton);
        // change is no rectangle on the screen: its width and height carry what is added to right
        // and bottom. For "bottom" the lower edge moves by 50, and the 30 px pulled sideways have
        // no effect.
        const QRect expected = before.adjusted(change.left(), change.top(), change.width(), change.height());
        QCOMPARE(dash.geometry(), expected);
    }

    void double_click_on_the_title_strip_maximises_and_gives_back() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        Dashboard dash;
        dash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dash));
        send_mouse(&dash, QEvent::MouseButtonDblClick, QPoint(300, 20), Qt::LeftButton, Qt::LeftButton);
        // The window state may change only after the event loop has run, so it is polled.
        QTRY_VERIFY(dash.isMaximized());
        // A maximised window has no edges to pull, so its grips must be hidden.
        for (auto* grip : dash.findChildren<ui::EdgeGrip*>())
            QVERIFY(!grip->isVisible());
        send_mouse(&dash, QEvent::MouseButtonDblClick, QPoint(300, 20), Qt::LeftButton, Qt::LeftButton);
        QTRY_VERIFY(!dash.isMaximized());
        // Below the strip a double click does not maximise.
        send_mouse(&dash, QEvent::MouseButtonDblClick, QPoint(300, 200), Qt::LeftButton, Qt::LeftButton);
        QVERIFY(!dash.isMaximized());
    }

    void a_dialog_taller_than_the_screen_fits_it() {
        QDialog dialog;
        auto* column = new QVBoxLayout(&dialog);
        auto* tall = new QWidget;
        // The layout would force the dialog to at least this height, 400 px more than the screen
        // has, so only fit_to_screen can bring it down.
        tall->setMinimumHeight(free_area().height() + 400);
        tall->setMinimumWidth(300);
        column->addWidget(tall);
        ui::fit_to_screen(&dialog);
        QVERIFY(dialog.maximumHeight() <= free_area().height());
        QVERIFY(dialog.height() <= free_area().height());
        QCOMPARE(dialog.width(), dialog.sizeHint().width());
    }

    void without_a_compositor_the_window_is_cut_to_its_card_data() {
        QTest::addColumn<bool>("compositor");
        QTest::newRow("compositor") << true;
        QTest::newRow("none") << false;
    }
    void without_a_compositor_the_window_is_cut_to_its_card() {
        QFETCH(bool, compositor);
        testing_support::TestHome home;
        testing_support::hold_test_key();
        // The check is set before the window is built, so it already answers when the window
        // decides on its shape.
        ui::CardWindowShape::set_compositor_check([compositor](const QWidget*) { return compositor; });
        Dashboard dash;
        dash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dash));
        // The check is static and outlives this test. It is put back before the comparisons,
        // because a failing one returns at once and would leave it set for later tests.
        ui::CardWindowShape::set_compositor_check({});
        const QRegion mask = dash.mask();
        // Without a mask QWidget gives an empty region, so the mask must be empty exactly when
        // there is a compositor.
        QCOMPARE(mask.isEmpty(), compositor);
        if (compositor)
            return;
        const QRect card = dash.findChild<QWidget*>(QStringLiteral("dashCard"))->geometry();
        QVERIFY(!mask.contains(QPoint(2, 2)));   // the shadow margin
        QVERIFY(!mask.contains(card.topLeft())); // the rounded corner
        QVERIFY(mask.contains(card.center()));
        QVERIFY(mask.contains(QPoint(card.center().x(), card.top())));
        // The middle of the card's top row is inside and the pixel above it outside, so the cut
        // follows the card's edge without a gap.
        QVERIFY(!mask.contains(QPoint(card.center().x(), card.top() - 1)));
    }
};

// The QApplication made here must exist before free_area can ask for the primary screen.
QTEST_MAIN(TestUiWindowPlacement)
#include "test_ui_window_placement.moc"
