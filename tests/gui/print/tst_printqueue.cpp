// The resolution a job will be printed at, as the print system tells it:
// the dialog's choice, the destination's saved options, the queue's driver.
// And every question to the print system ends within its deadline.

#include "gui/print/PrintQueue.h"

#include "support/PrinterRaster.h"
#include "support/PrivateCups.h"
#include "support/SlowProxy.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cups/cups.h>

#include <memory>

using Resolution = PrintQueue::Resolution;
Q_DECLARE_METATYPE(Resolution)
Q_DECLARE_METATYPE(PrintQueue::State)

namespace {
const QString kFila = QStringLiteral("GPS_FILA");
} // namespace

namespace QTest {
template <> char* toString(const Resolution& r)
{
    return qstrdup(QByteArray::number(r.horizontal) + 'x' + QByteArray::number(r.vertical));
}
} // namespace QTest

class TestPrintQueue : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateCups> m_cups;
    std::unique_ptr<PrinterRaster> m_drivers;

private slots:
    void initTestCase()
    {
        // Before the first libcups call of this thread.
        if (PrivateCups::available())
            m_cups = std::make_unique<PrivateCups>();
        if (PrinterRaster::available())
            m_drivers = std::make_unique<PrinterRaster>();
    }

    void cleanup()
    {
        if (m_cups)
            m_cups->stop();
    }

    void lerResolucao_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<Resolution>("esperada");
        QTest::newRow("square") << "180dpi" << Resolution { 180, 180 };
        QTest::newRow("draft") << "120x60dpi" << Resolution { 120, 60 };
        QTest::newRow("spaced") << " 600 x 300 dpi " << Resolution { 600, 300 };
        QTest::newRow("upper case") << "360DPI" << Resolution { 360, 360 };
        QTest::newRow("per centimetre") << "118dpcm" << Resolution { 300, 300 };
        QTest::newRow("bare number") << "300" << Resolution { 300, 300 };
        QTest::newRow("quality name") << "Draft" << Resolution {};
        QTest::newRow("empty") << "" << Resolution {};
        QTest::newRow("trailing words") << "300dpi fast" << Resolution {};
        QTest::newRow("too many digits") << "1234567dpi" << Resolution {};
    }

    void lerResolucao()
    {
        QFETCH(QString, texto);
        QFETCH(Resolution, esperada);
        QCOMPARE(PrintQueue::parseResolution(texto), esperada);
    }

    // Where the resolution comes from, the nearest to the job first.
    void resolucaoDoTrabalho_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QStringList>("opcoesFila");
        QTest::addColumn<QString>("lpoptions");
        QTest::addColumn<QString>("impressora");
        QTest::addColumn<QStringList>("opcoesTrabalho");
        QTest::addColumn<Resolution>("esperada");
        QTest::addColumn<int>("oferecidas");

        const QStringList nada;
        QTest::newRow("driver's default")
            << "laserjet.ppd" << nada << QString() << kFila << nada << Resolution { 300, 300 } << 3;
        QTest::newRow("24-pin draft default")
            << "epson24.ppd" << nada << QString() << kFila << nada << Resolution { 120, 60 } << 5;
        QTest::newRow("queue set up finer") << "epson24.ppd" << QStringList { "Resolution=360x180dpi" }
                                            << QString() << kFila << nada << Resolution { 360, 180 } << 5;
        QTest::newRow("chosen in the dialog")
            << "epson24.ppd" << nada << QString() << kFila << QStringList { "Resolution", "180dpi" }
            << Resolution { 180, 180 } << 5;
        QTest::newRow("IPP option in the dialog")
            << "laserjet.ppd" << nada << QString() << kFila
            << QStringList { "copies", "2", "printer-resolution", "600dpi" } << Resolution { 600, 600 } << 3;
        QTest::newRow("dialog choice that is no resolution")
            << "laserjet.ppd" << nada << QString() << kFila << QStringList { "Resolution", "Best" }
            << Resolution { 300, 300 } << 3;
        QTest::newRow("saved for an instance")
            << "epson24.ppd" << nada << QStringLiteral("Dest %1/fino Resolution=360dpi\n").arg(kFila)
            << kFila + QStringLiteral("/fino") << nada << Resolution { 360, 360 } << 5;
        QTest::newRow("dialog before saved options")
            << "epson24.ppd" << nada << QStringLiteral("Dest %1/fino Resolution=360dpi\n").arg(kFila)
            << kFila + QStringLiteral("/fino") << QStringList { "Resolution", "120x60dpi" }
            << Resolution { 120, 60 } << 5;
        // CUPS itself stands in for a driver that names no resolution.
        QTest::newRow("driver naming none")
            << "" << nada << QString() << kFila << nada << Resolution { 300, 300 } << 1;
        QTest::newRow("no such queue")
            << "laserjet.ppd" << nada << QString() << "GPS_NENHUMA" << nada << Resolution {} << 0;
    }

    void resolucaoDoTrabalho()
    {
        QFETCH(QString, driver);
        QFETCH(QStringList, opcoesFila);
        QFETCH(QString, lpoptions);
        QFETCH(QString, impressora);
        QFETCH(QStringList, opcoesTrabalho);
        QFETCH(Resolution, esperada);
        QFETCH(int, oferecidas);
        if (!m_cups)
            QSKIP("cupsd or lpadmin is not installed");
        if (!m_drivers)
            QSKIP("ppdc or CUPS's sample drivers are not installed");
        QVERIFY2(m_cups->start(), qPrintable(m_cups->errorString()));
        if (driver.isEmpty()) {
            QVERIFY2(m_cups->addPdfQueue(kFila), qPrintable(m_cups->errorString()));
        } else {
            QString erro;
            const QString ppd = m_drivers->sampleDriver(driver, &erro);
            QVERIFY2(!ppd.isEmpty(), qPrintable(erro));
            QVERIFY2(m_cups->addDriverQueue(kFila, ppd, opcoesFila), qPrintable(m_cups->errorString()));
        }
        QFile arquivo(m_cups->serverRoot() + QStringLiteral("/lpoptions"));
        if (!lpoptions.isEmpty()) {
            QVERIFY(arquivo.open(QIODevice::WriteOnly));
            arquivo.write(lpoptions.toUtf8());
            arquivo.close();
        }

        const PrintQueue::Resolutions r = PrintQueue::resolutions(impressora, opcoesTrabalho);
        QCOMPARE(r.current, esperada);
        QCOMPARE(r.supported.size(), oferecidas);
    }

    // Behind a relay that passes the scheduler's answers on a byte every
    // 100 ms even the smallest of them takes far longer than a call may:
    // each gives up at its deadline and answers as for a scheduler that is not
    // there, and the dialog's own choice of resolution still stands. The relay
    // ends after 90 s, so calls without that deadline fail the generous bound
    // below rather than hanging the test.
    void tricklingSchedulerEndsInTime()
    {
        if (!m_cups)
            QSKIP("cupsd or lpadmin is not installed");
        QVERIFY2(m_cups->start(), qPrintable(m_cups->errorString()));
        QVERIFY2(m_cups->addPdfQueue(kFila), qPrintable(m_cups->errorString()));
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/gpsproxy-XXXXXX"));
        QVERIFY(dir.isValid());
        SlowProxy proxy(m_cups->socketPath(), dir.filePath(QStringLiteral("s")), 100, 1);
        proxy.setLifetime(90000);
        QVERIFY2(proxy.start(), qPrintable(proxy.errorString()));
        cupsSetServer(QFile::encodeName(proxy.path()).constData());
        QElapsedTimer took;
        took.start();
        const PrintQueue::State estado = PrintQueue::state(kFila);
        const int ultimo = PrintQueue::lastJobId(kFila);
        const int depois = PrintQueue::jobAfter(kFila, 0, QStringLiteral("Report"));
        const PrintQueue::Resolutions r
            = PrintQueue::resolutions(kFila, { QStringLiteral("Resolution"), QStringLiteral("600dpi") });
        const qint64 ms = took.elapsed();
        cupsSetServer(nullptr);
        qInfo("four calls through the trickling relay returned after %lld ms", ms);
        QVERIFY2(ms < 60000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
        QCOMPARE(estado, PrintQueue::State::Unreachable);
        QCOMPARE(ultimo, -1);
        QCOMPARE(depois, 0);
        QCOMPARE(r.current, (Resolution { 600, 600 }));
        QCOMPARE(r.supported.size(), 0);
    }

    // The choice in the dialog needs no print system to be read.
    void semSistemaDeImpressao()
    {
        if (m_cups)
            m_cups->stop();
        const PrintQueue::Resolutions r
            = PrintQueue::resolutions(kFila, { QStringLiteral("Resolution"), QStringLiteral("240dpi") });
        QCOMPARE(r.current, (Resolution { 240, 240 }));
        QVERIFY(r.supported.isEmpty());
        QCOMPARE(PrintQueue::resolutions(kFila, {}).current, Resolution {});
    }
};

QTEST_MAIN(TestPrintQueue)
#include "tst_printqueue.moc"
