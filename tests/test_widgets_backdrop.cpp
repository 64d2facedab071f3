/*
 * Checks that buttons painting themselves as opaque still match the picture of a see-through
 * button blended over the dashboard. Each data row names a button, a power state and an optional
 * card style; the test brings a shown dashboard to that state, then compares two images of the
 * button's rectangle. One is the window as it stands, the other is the window with the button
 * hidden and a twin's painting laid on top. The first must be taken before the second, because
 * building the second hides the button and shows it again.
 */
#include "app/resources.h"
#include "core/vault_settings.h"
#include "support/dashboard_test_access.h"
#include "support/picture_compare.h"
#include "support/test_home.h"
#include "support/widget_test_access.h"
#include "ui/main_window/dashboard.h"
#include "ui/widgets/glow_card.h"
#include "ui/widgets/note_button.h"
#include "ui/widgets/power_btn.h"

#include <QApplication>
#include <QPainter>
#include <QtTest>

using testing_support::colour_distance;
using testing_support::largest_difference;
using testing_support::render_widget;

namespace {

// The control's square of the whole window as the window shows it.
QImage window_part(QWidget& window, QWidget& control) {
    const QRect area(control.mapTo(&window, QPoint(0, 0)), control.size());
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Only children are drawn, so pixels that no child paints stay transparent from the fill. The
    // region's top left corner lands at the image's origin.
    window.render(&image, QPoint(), QRegion(area), QWidget::DrawChildren);
    return image;
}

// What the window showed before the control became opaque: the window without the control (its
// place kept in the layout), and the control's own painting blended over it.
template <typename Control> QImage composed_the_old_way(QWidget& window, Control& control) {
    QSizePolicy policy = control.sizePolicy();
    // Without this the layout would close the gap once the control hides, and its neighbours could
    // move into the rectangle being rendered.
    policy.setRetainSizeWhenHidden(true);
    control.setSizePolicy(policy);
    control.hide();
    QImage expected = window_part(window, control);
    control.show();
    // The twin has no parent, so nothing of the window lies beneath it when it paints.
    Control twin;
    twin.setFixedSize(control.size());
    ui::WidgetTestAccess::copy_state(control, twin);
    QPainter painter(&expected);
    painter.drawImage(0, 0, render_widget(twin).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    return expected;
}

// A failed QVERIFY returns only from this helper, so a caller must not rely on success after the
// call.
template <typename Control> void check_shown_as_before(QWidget& window, Control* control) {
    QVERIFY(control);
    const QImage shown = window_part(window, *control);
    QVERIFY(control->testAttribute(Qt::WA_OpaquePaintEvent));
    QVERIFY(largest_difference(shown, composed_the_old_way(window, *control)) <= 2);
}

} // namespace

class TestWidgetsBackdrop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::load_styles(*qApp); }
    void opaque_controls_show_what_lies_under_them_data();
    void opaque_controls_show_what_lies_under_them();
};

void TestWidgetsBackdrop::opaque_controls_show_what_lies_under_them_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("power_on");
    QTest::addColumn<QString>("card_style");
    QTest::newRow("power button off") << "power" << false << QString();
    QTest::newRow("power button on") << "power" << true << QString();
    QTest::newRow("notes button") << "notes" << false << QString();
    // The notes button lies over the card's background, which a warning colour replaces.
    QTest::newRow("notes button, card restyled")
        << "notes" << false
        << "QWidget#dashCard{background:#0a0507;border:1px solid #f59e0b;border-radius:16px;}";
    QTest::newRow("notes button, card background alone changed")
        << "notes" << false
        << "QWidget#dashCard{background:#0a0507;border:1px solid #f59e0b;border-radius:18px;}";
}

void TestWidgetsBackdrop::opaque_controls_show_what_lies_under_them() {
    QFETCH(QString, control);
    QFETCH(bool, power_on);
    QFETCH(QString, card_style);
    // Declared before the dashboard, so it is destroyed after it.
    testing_support::TestHome home;
    core::vault::set_master_password(QStringLiteral("backdrop-test"));
    ui::Dashboard dash;
    dash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dash));
    if (power_on)
        dash.power->toggle();
    // After a tick of the border the card paints its own background, as it does from then on.
    ui::DashboardTestAccess::tick_border(dash);
    // Rendering first makes the button paint over the old card; that picture is discarded. The
    // restyle then shows whether the button follows a background that changes after it has
    // painted.
    if (!card_style.isEmpty()) {
        (void)window_part(dash, *dash.findChild<ui::NoteButton*>());
        static_cast<ui::GlowCard*>(dash.findChild<QWidget*>(QStringLiteral("dashCard")))
            ->set_card_style(card_style);
    }
    if (control == QLatin1String("power"))
        check_shown_as_before(dash, dash.power);
    else
        check_shown_as_before(dash, dash.findChild<ui::NoteButton*>());
}

QTEST_MAIN(TestWidgetsBackdrop)
#include "test_widgets_backdrop.moc"
