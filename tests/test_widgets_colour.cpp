/*
 * Checks the colour arithmetic against known results: one test converts hues to RGB and compares
 * fixed colours, the other compares site hues and colour pairs with cases read from a JSON file.
 * Each data function fills the rows that its test then fetches by column name. A fresh TestHome
 * exists around each row's run.
 */
#include "support/test_home.h"
#include "ui/look/colour.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <optional>

class TestWidgetsColour : public QObject {
    Q_OBJECT
    std::optional<testing_support::TestHome> home_;

private slots:
    void init() { home_.emplace(); }
    void cleanup() { home_.reset(); }

    // Channels just below 1.0 truncate to 254, not 255.
    void hls_truncates_in_double_precision_data() {
        QTest::addColumn<int>("hue");
        QTest::addColumn<QColor>("expected");
        // With L 0.65 and S 1.0 the channels span 2 * 0.65 - 1.0 = 0.3 up to 1.0. The lowest is
        // therefore 0.3 * 255 = 76.5, cut to 76, where rounding up would give 77.
        QTest::newRow("260") << 260 << QColor(136, 76, 254);
        QTest::newRow("270") << 270 << QColor(165, 76, 254);
        QTest::newRow("280") << 280 << QColor(195, 76, 254);
        QTest::newRow("290") << 290 << QColor(225, 76, 254);
        QTest::newRow("300") << 300 << QColor(254, 76, 254);
    }

    void hls_truncates_in_double_precision() {
        QFETCH(int, hue);
        QFETCH(QColor, expected);
        const QColor colour = ui::hls_to_rgb(hue / 360.0, 0.65, 1.0, 99);
        // rgb() reports every colour as opaque, so alpha needs its own check.
        QCOMPARE(colour.rgb(), expected.rgb());
        QCOMPARE(colour.alpha(), 99);
    }

    void site_colours_follow_the_vectors_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("hue1");
        QTest::addColumn<QStringList>("row_closed");
        QTest::addColumn<QStringList>("row_open");
        QTest::addColumn<QStringList>("view");
        // Qt Test runs a data function before init(), so home_ is empty while the vectors are
        // read.
        const QJsonArray cases =
            QJsonDocument::fromJson(testing_support::read_vector(QStringLiteral("site_colours.json")))
                .array();
        // Text that does not parse to an array gives an empty one, which fails here instead of
        // leaving the test without rows.
        QVERIFY(!cases.isEmpty());
        const auto pair = [](const QJsonValue& value) {
            return QStringList{value[0].toString(), value[1].toString()};
        };
        for (const QJsonValue& item : cases) {
            const QJsonObject c = item.toObject();
            const QString site = c.value(QStringLiteral("site")).toString();
            QTest::newRow(qPrintable(site.isEmpty() ? QStringLiteral("(empty)") : site))
                << site << c.value(QStringLiteral("hue1")).toInt()
                << pair(c.value(QStringLiteral("row_closed"))) << pair(c.value(QStringLiteral("row_open")))
                << pair(c.value(QStringLiteral("view")));
        }
    }

    // The entry row uses offset 38, S 0.62, L 0.44 closed and 0.58 open; the view dialog
    // offset 40, S 0.70, L 0.45.
    void site_colours_follow_the_vectors() {
        QFETCH(QString, site);
        QFETCH(int, hue1);
        QFETCH(QStringList, row_closed);
        QFETCH(QStringList, row_open);
        QFETCH(QStringList, view);
        QCOMPARE(ui::site_hue(site), hue1);
        // name() gives #rrggbb, so the order of the pair and its RGB are compared but not alpha.
        const auto names = [](const ui::SiteColours& colours) {
            return QStringList{colours.first.name(), colours.second.name()};
        };
        QCOMPARE(names(ui::site_colours(site, 38, 0.62, 0.44)), row_closed);
        QCOMPARE(names(ui::site_colours(site, 38, 0.62, 0.58)), row_open);
        QCOMPARE(names(ui::site_colours(site, 40, 0.70, 0.45)), view);
    }
};

QTEST_GUILESS_MAIN(TestWidgetsColour)
#include "test_widgets_colour.moc"
