#include "gui/shell/Pictures.h"
#include "gui/shell/SplashAnimation.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QtTest>

class TestSplash : public QObject
{
    Q_OBJECT

private slots:
    // Scale 1 on a 664-pixel page: 33 growing ticks to 660 wide at left 2,
    // a 34th that starts the sweep, 40 ticks down to 270 and 40 back to 70,
    // 33 shrinking ticks and a 34th that ends it; then the blink.
    void fullSequenceAtScaleOne()
    {
        SplashAnimation s(664);
        QCOMPARE(s.laserLeft(), 332);
        QCOMPARE(s.laserWidth(), 0);
        for (int i = 0; i < 33; ++i)
            QCOMPARE(s.tick(), SplashAnimation::Effect::None);
        QCOMPARE(s.laserWidth(), 660);
        QCOMPARE(s.laserLeft(), 2);
        QVERIFY(s.growing());
        s.tick();
        QVERIFY(!s.growing());
        QVERIFY(s.sweeping());
        QCOMPARE(s.laserWidth(), 660);

        s.tick();
        QCOMPARE(s.laserTop(), 75);
        for (int i = 1; i < 40; ++i)
            s.tick();
        QCOMPARE(s.laserTop(), 270);
        QVERIFY(s.sweeping());
        s.tick();
        QCOMPARE(s.laserTop(), 265);
        for (int i = 1; i < 40; ++i)
            s.tick();
        QCOMPARE(s.laserTop(), 70);
        QVERIFY(!s.sweeping());
        QVERIFY(s.shrinking());

        for (int i = 0; i < 33; ++i)
            QCOMPARE(s.tick(), SplashAnimation::Effect::None);
        QCOMPARE(s.laserWidth(), 0);
        QCOMPARE(s.laserLeft(), 332);
        QCOMPARE(s.tick(), SplashAnimation::Effect::NormalPointerAndSlowDown);
        QVERIFY(!s.shrinking());
        QCOMPARE(s.tick(), SplashAnimation::Effect::ToggleEntrar);
        QCOMPARE(s.tick(), SplashAnimation::Effect::ToggleEntrar);
    }

    void enteringWinsOverEveryState_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::newRow("at start") << 0;
        QTest::newRow("growing") << 10;
        QTest::newRow("sweeping") << 60;
        QTest::newRow("shrinking") << 130;
        QTest::newRow("blinking") << 200;
    }
    void enteringWinsOverEveryState()
    {
        QFETCH(int, ticks);
        SplashAnimation s(664);
        for (int i = 0; i < ticks; ++i)
            s.tick();
        s.enter();
        QCOMPARE(s.tick(), SplashAnimation::Effect::StopAndClearStatus);
        QCOMPARE(s.tick(), SplashAnimation::Effect::StopAndClearStatus);
    }

    // A narrow screen gives H = 0: no visible laser, growing and shrinking
    // each end on their first tick.
    // The picture drawn at build time is the splash as the program would
    // draw it now (a stale one would show), and the window's size takes it.
    void builtPictureIsTheSplashAsDrawn()
    {
        const QSize size = Pictures::builtSplashSize();
        QCOMPARE(size, QSize(672, 334));
        (void)Pictures::entrar(); // makes the pictures' resources available
        QSvgRenderer renderer(QStringLiteral(":/shell/pictures/splash.svg"));
        QVERIFY(renderer.isValid());
        QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        {
            QPainter painter(&drawn);
            renderer.render(&painter);
        }
        QCOMPARE(Pictures::builtSplash(), drawn);
        QCOMPARE(Pictures::splash(size).toImage().convertToFormat(drawn.format()), drawn);
        // Any other size is drawn there and then.
        QCOMPARE(Pictures::splash(QSize(100, 50)).size(), QSize(100, 50));
    }

    void zeroHorizontalScale()
    {
        SplashAnimation s(664, 0, 1);
        QCOMPARE(s.laserLeft(), 0);
        s.tick();
        QVERIFY(s.sweeping());
        QCOMPARE(s.laserWidth(), 0);
        for (int i = 0; i < 80; ++i)
            s.tick();
        QVERIFY(s.shrinking());
        QCOMPARE(s.tick(), SplashAnimation::Effect::NormalPointerAndSlowDown);
    }
};

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
