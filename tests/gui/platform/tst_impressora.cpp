#include "gui/platform/Impressora.h"

#include "support/PrivateCups.h"
#include "support/SlowProxy.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cups/cups.h>

#include <memory>

// The default-printer check against a scheduler of the test's own.
class TestImpressora : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateCups> m_cups;

    void startWithDefault(const QString& queue)
    {
        QVERIFY2(m_cups->addPdfQueue(queue), qPrintable(m_cups->errorString()));
        QVERIFY2(m_cups->setDefault(queue), qPrintable(m_cups->errorString()));
    }

private slots:
    void cortarNome_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("nome");
        QTest::newRow("queue name") << "GPS_PDF"
                                    << "GPS_PDF";
        QTest::newRow("with instance") << "GPS_PDF/copia"
                                       << "GPS_PDF/copia";
        QTest::newRow("name on port") << "HP LaserJet 4 on LPT1:"
                                      << "HP LaserJet 4";
        QTest::newRow("name em port") << "HP LaserJet 4 em LPT1:"
                                      << "HP LaserJet 4";
        QTest::newRow("on wins over em") << "Impressora em sala on LPT1:"
                                         << "Impressora em sala";
        QTest::newRow("on inside the name") << "Printer on desk on LPT1:"
                                            << "Printer on desk";
        QTest::newRow("words holding on/em") << "Monitor Emissora"
                                             << "Monitor Emissora";
        QTest::newRow("separator needs blanks") << "Epson on"
                                                << "Epson on";
        QTest::newRow("network name") << "\\\\servidor\\hp"
                                      << "\\\\servidor\\hp";
        QTest::newRow("empty") << ""
                               << "";
    }

    void cortarNome()
    {
        QFETCH(QString, entrada);
        QFETCH(QString, nome);
        QCOMPARE(CortarNomeImpressora(entrada), nome);
    }

    void initTestCase()
    {
        // Before the first libcups call of this thread, which fixes its settings folder.
        if (PrivateCups::available())
            m_cups = std::make_unique<PrivateCups>();
    }

    // Every case but the name cut gets a fresh scheduler with no queues.
    void init()
    {
        if (QByteArray(QTest::currentTestFunction()) == "cortarNome")
            return;
        if (!m_cups)
            QSKIP("cupsd or lpadmin is not installed: the printer check needs a scheduler to talk to");
        QVERIFY2(m_cups->start(), qPrintable(m_cups->errorString()));
    }

    void cleanup()
    {
        setImpressoraPadraoValidaForTest({});
        if (m_cups)
            m_cups->stop();
    }

    void cleanupTestCase() { m_cups.reset(); }

    void defaultThatAnswers()
    {
        startWithDefault(QStringLiteral("GPS_PDF"));
        QCOMPARE(NomeImpressoraPadrao(), QStringLiteral("GPS_PDF"));
        QVERIFY(ImpressoraPadraoValida());
    }

    void queuesWithoutDefault()
    {
        QVERIFY2(m_cups->addPdfQueue(QStringLiteral("GPS_PDF")), qPrintable(m_cups->errorString()));
        QCOMPARE(NomeImpressoraPadrao(), QString());
        QVERIFY(!ImpressoraPadraoValida());
        // No default is still an answer.
        QCOMPARE(ConsultarSistemaImpressao(), RespostaImpressao::Respondeu);
    }

    void defaultDeleted()
    {
        startWithDefault(QStringLiteral("GPS_PDF"));
        QVERIFY(ImpressoraPadraoValida());
        QVERIFY2(m_cups->deleteQueue(QStringLiteral("GPS_PDF")), qPrintable(m_cups->errorString()));
        QCOMPARE(NomeImpressoraPadrao(), QString());
        QVERIFY(!ImpressoraPadraoValida());
    }

    // The clients' own default (lpoptions) wins over the scheduler's, as the
    // user's default printer does.
    void clientDefault_data()
    {
        QTest::addColumn<QByteArray>("lpoptions");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("valida");
        QTest::newRow("instance of a queue")
            << QByteArray("Dest GPS_PDF/copia\nDefault GPS_PDF/copia\n") << "GPS_PDF/copia" << true;
        QTest::newRow("queue that no longer exists") << QByteArray("Default Removida\n") << "" << false;
    }

    void clientDefault()
    {
        QFETCH(QByteArray, lpoptions);
        QFETCH(QString, nome);
        QFETCH(bool, valida);
        QVERIFY2(m_cups->addPdfQueue(QStringLiteral("GPS_PDF")), qPrintable(m_cups->errorString()));
        startWithDefault(QStringLiteral("OUTRA"));
        QFile file(m_cups->serverRoot() + QStringLiteral("/lpoptions"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(lpoptions), lpoptions.size());
        file.close();

        QCOMPARE(NomeImpressoraPadrao(), nome);
        QCOMPARE(ImpressoraPadraoValida(), valida);
    }

    void schedulerStopped()
    {
        startWithDefault(QStringLiteral("GPS_PDF"));
        m_cups->stop();
        QCOMPARE(NomeImpressoraPadrao(), QString());
        QVERIFY(!ImpressoraPadraoValida());
        QCOMPARE(ConsultarSistemaImpressao(), RespostaImpressao::SemServidor);
    }

    // Accepts connections but never answers: the check must give up, not hang.
    void schedulerFrozen()
    {
        startWithDefault(QStringLiteral("GPS_PDF"));
        QVERIFY(m_cups->freeze());
        QElapsedTimer took;
        took.start();
        const bool valida = ImpressoraPadraoValida();
        qInfo("check against a frozen scheduler returned after %lld ms", took.elapsed());
        QVERIFY(!valida);
        QCOMPARE(NomeImpressoraPadrao(), QString());
        QCOMPARE(ConsultarSistemaImpressao(), RespostaImpressao::Silencio);

        // The same scheduler, answering again, passes.
        QVERIFY(m_cups->thaw());
        QVERIFY(ImpressoraPadraoValida());
        QCOMPARE(ConsultarSistemaImpressao(), RespostaImpressao::Respondeu);
    }

    // Behind a relay that holds every answer back for a second the server is
    // slow but works: it has a default printer, and the print path's own
    // check hears it too. The check's three round trips take about three of
    // its five seconds. (libcups waits for data in steps of a second here and
    // there, so shorter delays pass even tight bounds.)
    void slowSchedulerCounts()
    {
        startWithDefault(QStringLiteral("GPS_PDF"));
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/gpsproxy-XXXXXX"));
        QVERIFY(dir.isValid());
        SlowProxy proxy(m_cups->socketPath(), dir.filePath(QStringLiteral("s")), 1000);
        QVERIFY2(proxy.start(), qPrintable(proxy.errorString()));
        cupsSetServer(QFile::encodeName(proxy.path()).constData());
        const bool valida = ImpressoraPadraoValida();
        const QString nome = NomeImpressoraPadrao();
        const RespostaImpressao resposta = ConsultarSistemaImpressao();
        cupsSetServer(nullptr);
        QVERIFY(valida);
        QCOMPARE(nome, QStringLiteral("GPS_PDF"));
        QCOMPARE(resposta, RespostaImpressao::Respondeu);
    }

    // Behind a relay that passes every answer on four bytes every 50 ms the
    // server is never silent for long, and the check's answers would take
    // minutes: each call gives up at its deadline of five seconds instead.
    // The relay ends after 90 s, so a call without that deadline fails the
    // generous bound below rather than hanging the test.
    void tricklingSchedulerEndsInTime()
    {
        startWithDefault(QStringLiteral("GPS_PDF"));
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/gpsproxy-XXXXXX"));
        QVERIFY(dir.isValid());
        SlowProxy proxy(m_cups->socketPath(), dir.filePath(QStringLiteral("s")), 50, 4);
        proxy.setLifetime(90000);
        QVERIFY2(proxy.start(), qPrintable(proxy.errorString()));
        cupsSetServer(QFile::encodeName(proxy.path()).constData());
        QElapsedTimer took;
        took.start();
        const bool valida = ImpressoraPadraoValida();
        const QString nome = NomeImpressoraPadrao();
        const RespostaImpressao resposta = ConsultarSistemaImpressao();
        const qint64 ms = took.elapsed();
        cupsSetServer(nullptr);
        qInfo("three calls through the trickling relay returned after %lld ms", ms);
        QVERIFY2(ms < 60000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
        QVERIFY(!valida);
        QCOMPARE(nome, QString());
        QCOMPARE(resposta, RespostaImpressao::Silencio);
    }

    void fakeReplacesTheCheck()
    {
        startWithDefault(QStringLiteral("GPS_PDF"));
        setImpressoraPadraoValidaForTest([] { return false; });
        QVERIFY(!ImpressoraPadraoValida());

        m_cups->stop();
        setImpressoraPadraoValidaForTest([] { return true; });
        QVERIFY(ImpressoraPadraoValida());

        setImpressoraPadraoValidaForTest({});
        QVERIFY(!ImpressoraPadraoValida());
    }
};

QTEST_GUILESS_MAIN(TestImpressora)
#include "tst_impressora.moc"
