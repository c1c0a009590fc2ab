#include "gui/platform/Notices.h"

#include <QtTest>

class TestNotices : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        Notices::setTestMode(false);
        Notices::setPresenter({});
    }

    void presenterShowsEachNoticeInOrder()
    {
        QStringList seen;
        Notices::setPresenter([&](const QString& text) { seen << text; });
        MostrarAviso(QStringLiteral("primeiro"));
        MostrarAviso(QStringLiteral("Para o VENCIMENTO = 20/06/2024\rsegundo"));
        QCOMPARE(seen,
            QStringList(
                { QStringLiteral("primeiro"), QStringLiteral("Para o VENCIMENTO = 20/06/2024\rsegundo") }));
        QVERIFY(Notices::shown().isEmpty());
    }

    void testModeRecordsAndShowsNothing()
    {
        int presented = 0;
        Notices::setPresenter([&](const QString&) { ++presented; });
        Notices::setTestMode(true);
        MostrarAviso(QStringLiteral("IDENTIFICADOR inválido"));
        QCOMPARE(presented, 0);
        QCOMPARE(Notices::shown(), QStringList { QStringLiteral("IDENTIFICADOR inválido") });
        Notices::clearShown();
        QVERIFY(Notices::shown().isEmpty());
        // Leaving test mode forgets what was recorded.
        MostrarAviso(QStringLiteral("x"));
        Notices::setTestMode(false);
        QVERIFY(Notices::shown().isEmpty());
        MostrarAviso(QStringLiteral("y"));
        QCOMPARE(presented, 1);
    }

    void withoutPresenterNothingBreaks()
    {
        MostrarAviso(QStringLiteral("ninguém vê"));
        QVERIFY(Notices::shown().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestNotices)
#include "tst_notices.moc"
