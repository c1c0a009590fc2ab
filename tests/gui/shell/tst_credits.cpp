#include "gui/shell/CreditsWatcher.h"

#include <QtTest>

class TestCredits : public QObject
{
    Q_OBJECT

private slots:
    void sequenceWithinWindowShowsCredits()
    {
        CreditsWatcher w;
        QVERIFY(!w.keyPressed(Qt::Key_Alt, Qt::AltModifier, 1000)); // opens the window
        QVERIFY(!w.keyPressed(Qt::Key_Z, Qt::AltModifier, 1500));
        QVERIFY(!w.keyPressed(Qt::Key_A, Qt::AltModifier, 2000));
        QVERIFY(w.keyPressed(Qt::Key_Z, Qt::AltModifier, 4999));
    }

    void keysAfterFourSecondsOpenANewWindow()
    {
        CreditsWatcher w;
        w.keyPressed(Qt::Key_Alt, Qt::AltModifier, 0);
        w.keyPressed(Qt::Key_Z, Qt::AltModifier, 100);
        w.keyPressed(Qt::Key_A, Qt::AltModifier, 200);
        // Exactly four seconds later: the buffer empties, this key is not kept.
        QVERIFY(!w.keyPressed(Qt::Key_Z, Qt::AltModifier, 4000));
        QCOMPARE(w.buffer(), QString());
        QVERIFY(!w.keyPressed(Qt::Key_Z, Qt::AltModifier, 4100));
        QVERIFY(!w.keyPressed(Qt::Key_A, Qt::AltModifier, 4200));
        QVERIFY(w.keyPressed(Qt::Key_Z, Qt::AltModifier, 4300));
    }

    void otherModifiersAndKeysAreIgnored_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("no alt") << int(Qt::Key_A) << int(Qt::NoModifier);
        QTest::newRow("alt shift") << int(Qt::Key_A) << int(Qt::AltModifier | Qt::ShiftModifier);
        QTest::newRow("ctrl alt") << int(Qt::Key_A) << int(Qt::AltModifier | Qt::ControlModifier);
        QTest::newRow("digit") << int(Qt::Key_1) << int(Qt::AltModifier);
    }
    void otherModifiersAndKeysAreIgnored()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        CreditsWatcher w;
        w.keyPressed(Qt::Key_Alt, Qt::AltModifier, 0);
        w.keyPressed(Qt::Key_Z, Qt::AltModifier, 10);
        w.keyPressed(key, Qt::KeyboardModifiers(modifiers), 20);
        QCOMPARE(w.buffer(), QStringLiteral("90"));
        QVERIFY(!w.keyPressed(Qt::Key_Z, Qt::AltModifier, 30));
    }

    void bufferIsNotEmptiedAfterAMatch()
    {
        CreditsWatcher w;
        w.keyPressed(Qt::Key_Alt, Qt::AltModifier, 0);
        w.keyPressed(Qt::Key_Z, Qt::AltModifier, 1);
        w.keyPressed(Qt::Key_A, Qt::AltModifier, 2);
        QVERIFY(w.keyPressed(Qt::Key_Z, Qt::AltModifier, 3));
        QVERIFY(!w.keyPressed(Qt::Key_Z, Qt::AltModifier, 4));
        QCOMPARE(w.buffer(), CreditsWatcher::sequence() + QStringLiteral("90"));
    }
};

QTEST_GUILESS_MAIN(TestCredits)
#include "tst_credits.moc"
