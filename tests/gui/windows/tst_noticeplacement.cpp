// Where a notice stands: beside its field, on the screen, clear of what
// must stay in sight.
#include "gui/windows/NoticePlacement.h"

#include <QtTest>

namespace {
const QRect kScreen(0, 0, 1000, 800);
const QSize kNotice(310, 190);
} // namespace

class TestNoticePlacement : public QObject
{
    Q_OBJECT

private slots:
    void beside_data()
    {
        QTest::addColumn<QRect>("field");
        QTest::addColumn<QList<QRect>>("avoid");
        QTest::addColumn<QString>("side");
        // How many of `avoid`, from the first, the notice stays clear of.
        QTest::addColumn<int>("clearOf");

        const QRect middle(500, 300, 140, 22);
        const QRect atTheRightEdge(840, 300, 140, 22);
        const QRect calculator(400, 200, 230, 260);
        QTest::newRow("room at the right") << middle << QList<QRect>() << "right" << 0;
        QTest::newRow("calculator at the right")
            << middle << QList<QRect> { QRect(660, 250, 230, 260) } << "left" << 1;
        QTest::newRow("at the screen's right edge") << atTheRightEdge << QList<QRect>() << "left" << 0;
        QTest::newRow("at the right edge, the calculator at its left")
            << atTheRightEdge << QList<QRect> { calculator } << "below" << 1;
        QTest::newRow("the field typed in below, the calculator at the left")
            << atTheRightEdge << QList<QRect> { calculator, QRect(860, 340, 140, 22) } << "above" << 2;
        QTest::newRow("nowhere clear of both: the calculator comes first")
            << atTheRightEdge << QList<QRect> { QRect(400, 0, 230, 800), QRect(700, 100, 100, 600) }
            << "below" << 1;
        QTest::newRow("a field across the screen near its foot")
            << QRect(10, 700, 980, 22) << QList<QRect>() << "above" << 0;
        QTest::newRow("a field near the top, across the screen")
            << QRect(10, 20, 980, 22) << QList<QRect>() << "below" << 0;
        QTest::newRow("no room beside it") << QRect(0, 0, 1000, 800) << QList<QRect>() << "centre" << 0;
    }
    void beside()
    {
        QFETCH(QRect, field);
        QFETCH(QList<QRect>, avoid);
        QFETCH(QString, side);
        QFETCH(int, clearOf);

        const QRect place = NoticePlacement::beside(field, kNotice, kScreen, avoid);
        QCOMPARE(place.size(), kNotice);
        QVERIFY(kScreen.contains(place));
        if (side == QLatin1String("centre")) {
            QCOMPARE(place.center(), kScreen.center());
            return;
        }
        QVERIFY(!place.intersects(field));
        for (int i = 0; i < clearOf; ++i)
            QVERIFY2(!place.intersects(avoid.at(i)), qPrintable(QString::number(i)));

        const int gap = NoticePlacement::kGap;
        if (side == QLatin1String("right")) {
            QCOMPARE(place.left(), field.right() + 1 + gap);
        } else if (side == QLatin1String("left")) {
            QCOMPARE(place.right(), field.left() - 1 - gap);
        } else if (side == QLatin1String("below")) {
            QCOMPARE(place.top(), field.bottom() + 1 + gap);
        } else {
            QCOMPARE(side, QStringLiteral("above"));
            QCOMPARE(place.bottom(), field.top() - 1 - gap);
        }
        // Level with the field, or sharing its columns: beside it, not
        // somewhere on the screen.
        if (side == QLatin1String("right") || side == QLatin1String("left"))
            QVERIFY(place.top() <= field.bottom() && place.bottom() >= field.top());
        else
            QVERIFY(place.left() <= field.right() && place.right() >= field.left());
    }
};

QTEST_APPLESS_MAIN(TestNoticePlacement)
#include "tst_noticeplacement.moc"
