#include "gui/platform/Notices.h"

#include <QLineEdit>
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
        Notices::setPresenter([&](const QString& text, QWidget*) { seen << text; });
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
        Notices::setPresenter([&](const QString&, QWidget*) { ++presented; });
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

    // The field a notice is about goes with it, to the window and to a test.
    void noticeCarriesItsField()
    {
        QLineEdit campo;
        QList<QWidget*> seen;
        Notices::setPresenter([&](const QString&, QWidget* field) { seen << field; });
        MostrarAviso(QStringLiteral("Mes inválido."), &campo);
        MostrarAviso(QStringLiteral("sem campo"));
        QCOMPARE(seen, (QList<QWidget*> { &campo, nullptr }));

        Notices::setTestMode(true);
        MostrarAviso(QStringLiteral("Mes inválido."), &campo);
        MostrarAviso(QStringLiteral("sem campo"));
        QCOMPARE(Notices::fields().size(), 2);
        QCOMPARE(Notices::fields().at(0).data(), &campo);
        QVERIFY(Notices::fields().at(1).isNull());
        QCOMPARE(seen.size(), 2);
    }

    void withoutPresenterNothingBreaks()
    {
        MostrarAviso(QStringLiteral("ninguém vê"));
        QVERIFY(Notices::shown().isEmpty());
    }
};

QTEST_MAIN(TestNotices)
#include "tst_notices.moc"
