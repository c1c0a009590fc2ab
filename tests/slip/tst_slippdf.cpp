// The slip as a PDF file: the page the printer gets, read back as a person
// and a scanner would; whole or not at all when the disk or the folder
// refuses it; the same page from any thread.

#include "slip/Barcode.h"
#include "slip/SlipPdf.h"
#include "slip/SlipRenderer.h"

#include "support/BarcodeReader.h"
#include "support/PdfText.h"

#include "support/DiscoCheio.h"
#include "support/SlipFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace SlipFixture;

namespace {

const QString kCriador = QStringLiteral("gps 9.8.7.6");

QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The slip with the INSS amount `centavos`: each its own barcode.
SlipValues valoresCom(int centavos)
{
    SlipValues v = valoresComCodigo();
    const QString valor
        = QStringLiteral("%1,%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0'));
    v.valorInss = valor;
    v.total = valor;
    v.codigoBarras = MontarCodigoBarras(
        Money::fromCents(centavos), QStringLiteral("2100"), QStringLiteral("27182818000129"), 202405)
                         .value();
    return v;
}

} // namespace

class TestSlipPdf : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The page as the print path hands it over: Qt's printer at high
    // resolution, printing to a PDF file.
    QString impresso(const SlipReport& relatorio, const QString& nome)
    {
        const QString caminho = m_dir.filePath(nome);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(caminho);
        printer.setPageLayout(SlipRenderer::layoutPagina());
        if (!SlipRenderer::imprimir(printer, relatorio))
            qFatal("the printout was not made");
        return caminho;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(PdfText::available(), "poppler-utils are needed");
        QVERIFY(m_dir.isValid());
    }

    void tituloENome_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("competencia");
        QTest::addColumn<QString>("identificador");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("nome");
        QTest::newRow("CNPJ") << "2100"
                              << "11/2026"
                              << "27.182.818/0001-29"
                              << "GPS 2100 11/2026 27.182.818/0001-29"
                              << "GPS 2100 11-2026 27182818000129.pdf";
        QTest::newRow("NIT") << "1007"
                             << "13/2025"
                             << "1.234.567.890-1"
                             << "GPS 1007 13/2025 1.234.567.890-1"
                             << "GPS 1007 13-2025 12345678901.pdf";
        QTest::newRow("CEI") << "2208"
                             << "01/2024"
                             << "12.345.67890/12"
                             << "GPS 2208 01/2024 12.345.67890/12"
                             << "GPS 2208 01-2024 123456789012.pdf";
    }
    void tituloENome()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, competencia);
        QFETCH(QString, identificador);
        SlipValues v = valoresComCodigo();
        v.codigoPagamento = codigo;
        v.competencia = competencia;
        v.identificador = identificador;
        const SlipReport r = relatorio(v);
        QTEST(SlipPdf::titulo(r), "titulo");
        QTEST(SlipPdf::nomeArquivo(r), "nome");
    }

    // The product and the version of the executable that wrote it, the
    // same for both; an executable without version data by its file name.
    void criador()
    {
        const QString esperado = QStringLiteral("Emissor de GPS " GPS_VERSION);
        QCOMPARE(SlipPdf::criador(QStringLiteral(GPS_BINARY_DIR "/" GPS_PROGRAM)), esperado);
        QCOMPARE(SlipPdf::criador(QStringLiteral(GPS_BINARY_DIR "/" GPS_PROGRAM_CLI)), esperado);
        QCOMPARE(SlipPdf::criador(QCoreApplication::applicationFilePath()),
            QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    }

    // Every word where the printout has it, both barcodes readable, nothing
    // drawn as a picture, every font inside the file, the slip as its title.
    void aPaginaDaImpressora()
    {
        const SlipReport r = relatorio(valoresComCodigo());
        const QString arquivo = m_dir.filePath(QStringLiteral("guia.pdf"));
        QString erro;
        QVERIFY2(SlipPdf::gravar(arquivo, r, kCriador, &erro), qPrintable(erro));
        QCOMPARE(erro, QString());

        const QList<PdfWord> salvo = PdfText::words(arquivo);
        const QList<PdfWord> impressa = PdfText::words(impresso(r, QStringLiteral("impressa.pdf")));
        QVERIFY(salvo.size() > 60);
        const QString diferencas = PdfText::differences(impressa, salvo, 0.05);
        QVERIFY2(diferencas.isEmpty(), qPrintable(diferencas));

        QCOMPARE(PdfText::pageCount(arquivo), 1);
        QVERIFY2(PdfText::info(arquivo, QStringLiteral("Page size")).endsWith(QLatin1String("(A4)")),
            qPrintable(PdfText::info(arquivo, QStringLiteral("Page size"))));
        QCOMPARE(PdfText::imageEncodings(arquivo), QStringList());
        const QStringList fontes = PdfText::fonts(arquivo);
        QVERIFY(!fontes.isEmpty());
        for (const QString& fonte : fontes)
            QVERIFY2(fonte.endsWith(QLatin1String(" yes")), qPrintable(fontes.join(QLatin1String(", "))));
        QCOMPARE(PdfText::info(arquivo, QStringLiteral("Title")),
            QStringLiteral("GPS 2100 05/2024 27.182.818/0001-29"));
        QCOMPARE(PdfText::info(arquivo, QStringLiteral("Creator")), kCriador);

        const QImage pagina = PdfText::render(arquivo, 300);
        QCOMPARE(decodeItf(areaCodigoBarras(pagina, 1, 300)), kNumero);
        QCOMPARE(decodeItf(areaCodigoBarras(pagina, 2, 300)), kNumero);
        QCOMPARE(decodeItfZbar(areaCodigoBarras(pagina, 2, 300)), kNumero);
    }

    void variasGuiasUmArquivo()
    {
        const QList<SlipValues> guias { valoresCom(123456), valoresSemCodigo(), valoresCom(5000) };
        const QString arquivo = m_dir.filePath(QStringLiteral("lote.pdf"));
        {
            SlipPdf pdf(arquivo, QStringLiteral("GPS lote"), kCriador);
            for (const SlipValues& v : guias)
                QVERIFY2(pdf.adicionar(relatorio(v)), qPrintable(pdf.erro()));
            QCOMPARE(pdf.paginas(), 3);
            // Nothing in place before the end.
            QVERIFY(!QFile::exists(arquivo));
            QVERIFY2(pdf.concluir(), qPrintable(pdf.erro()));
        }
        QCOMPARE(PdfText::pageCount(arquivo), 3);
        QCOMPARE(PdfText::info(arquivo, QStringLiteral("Title")), QStringLiteral("GPS lote"));
        for (int i = 0; i < guias.size(); ++i) {
            const QString so = m_dir.filePath(QStringLiteral("so-%1.pdf").arg(i));
            QVERIFY(SlipPdf::gravar(so, relatorio(guias.at(i)), kCriador));
            const QString diferencas
                = PdfText::differences(PdfText::words(so), PdfText::words(arquivo, i + 1), 0.01);
            QVERIFY2(diferencas.isEmpty(), qPrintable(QStringLiteral("page %1: ").arg(i + 1) + diferencas));
        }
    }

    void umArquivoNaoConcluidoNaoFica()
    {
        const QString arquivo = m_dir.filePath(QStringLiteral("abandonado.pdf"));
        const QStringList antes = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        {
            SlipPdf pdf(arquivo, QStringLiteral("GPS"), kCriador);
            QVERIFY(pdf.adicionar(relatorio(valoresComCodigo())));
        }
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), antes);
    }

    // A folder that cannot take the file: nothing is left and the user is
    // told why in words of the folder, not of the system.
    void pastaRecusada_data()
    {
        QTest::addColumn<QString>("pasta");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<bool>("soSemRoot");
        QTest::newRow("missing") << "falta/dentro"
                                 << "a pasta \"%1\" não existe." << false;
        QTest::newRow("a file, not a folder") << "bloqueio"
                                              << "\"%1\" não é uma pasta." << false;
        QTest::newRow("read-only folder") << "so-leitura"
                                          << "não há permissão para gravar na pasta \"%1\"." << true;
    }
    void pastaRecusada()
    {
        QFETCH(QString, pasta);
        QFETCH(QString, motivo);
        QFETCH(bool, soSemRoot);
        if (soSemRoot && geteuid() == 0)
            QSKIP("the superuser writes into any folder");
        QTemporaryDir dir;
        QFile bloqueio(dir.filePath(QStringLiteral("bloqueio")));
        QVERIFY(bloqueio.open(QIODevice::WriteOnly));
        bloqueio.close();
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("so-leitura")));
        QVERIFY(QFile::setPermissions(
            dir.filePath(QStringLiteral("so-leitura")), QFile::ReadOwner | QFile::ExeOwner));
        const QStringList antes
            = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        const QString caminhoPasta = dir.filePath(pasta);
        const QString arquivo = caminhoPasta + QStringLiteral("/guia.pdf");
        QString erro;
        QVERIFY(!SlipPdf::gravar(arquivo, relatorio(valoresComCodigo()), kCriador, &erro));
        QCOMPARE(erro,
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": ").arg(arquivo)
                + motivo.arg(caminhoPasta));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), antes);
        QCOMPARE(QDir(dir.filePath(QStringLiteral("so-leitura")))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList());
        QFile::setPermissions(dir.filePath(QStringLiteral("so-leitura")),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Only a regular file is ever replaced. A device ("--pdf /dev/null" run
    // as root), a pipe, a socket or a folder at the name is refused and left
    // as it was; a link is never followed, not even one another user left
    // in a shared folder, nor one that leads nowhere.
    void soUmArquivoComumESubstituido_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("null device")
            << "null"
            << "já existe um dispositivo com esse nome; só um arquivo comum é substituído.";
        QTest::newRow("full device")
            << "full"
            << "já existe um dispositivo com esse nome; só um arquivo comum é substituído.";
        QTest::newRow("link to a device")
            << "link to null"
            << "já existe um link simbólico com esse nome; um link nunca é seguido nem substituído.";
        QTest::newRow("named pipe")
            << "pipe"
            << "já existe um pipe nomeado com esse nome; só um arquivo comum é substituído.";
        QTest::newRow("socket") << "socket"
                                << "já existe um socket com esse nome; só um arquivo comum é substituído.";
        QTest::newRow("folder") << "folder"
                                << "já existe uma pasta com esse nome.";
        QTest::newRow("another user's link in a shared folder")
            << "shared link"
            << "já existe um link simbólico com esse nome; um link nunca é seguido nem substituído.";
        QTest::newRow("link to nothing")
            << "dangling link"
            << "já existe um link simbólico com esse nome; um link nunca é seguido nem substituído.";
    }
    void soUmArquivoComumESubstituido()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, motivo);
        QTemporaryDir dir;
        // Another user's file that a link may lead to.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("outro")));
        const QString precioso = dir.filePath(QStringLiteral("outro/precioso.txt"));
        {
            QFile f(precioso);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("não se perde");
        }
        QVERIFY(::chmod(QFile::encodeName(precioso).constData(), 0600) == 0);
        // A shared folder, as /tmp: anyone may add to it, only the owner
        // of an entry may take it away.
        const QString compartilhada = dir.filePath(QStringLiteral("compartilhada"));
        QVERIFY(QDir().mkdir(compartilhada));
        QVERIFY(::chmod(QFile::encodeName(compartilhada).constData(), 01777) == 0);
        const QString arquivo = compartilhada + QStringLiteral("/guia.pdf");
        const QByteArray caminho = QFile::encodeName(arquivo);

        int socket = -1;
        if (tipo == "null" || tipo == "full" || tipo == "link to null") {
            // Device nodes of the test's own: the system's are not put at risk.
            const QByteArray no
                = tipo == "link to null" ? QFile::encodeName(dir.filePath(QStringLiteral("null"))) : caminho;
            if (::mknod(no.constData(), S_IFCHR | 0666, makedev(1, tipo == "full" ? 7 : 3)) != 0)
                QSKIP("cannot make a device node here (not root, or a nodev file system)");
            if (tipo == "link to null")
                QVERIFY(QFile::link(QString::fromLocal8Bit(no), arquivo));
        } else if (tipo == "pipe") {
            QVERIFY(::mkfifo(caminho.constData(), 0644) == 0);
        } else if (tipo == "socket") {
            socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un endereco {};
            endereco.sun_family = AF_UNIX;
            QVERIFY(size_t(caminho.size()) < sizeof(endereco.sun_path));
            qstrcpy(endereco.sun_path, caminho.constData());
            QVERIFY(::bind(socket, reinterpret_cast<sockaddr*>(&endereco), sizeof(endereco)) == 0);
        } else if (tipo == "folder") {
            QVERIFY(QDir().mkdir(arquivo));
        } else if (tipo == "shared link") {
            QVERIFY(QFile::link(precioso, arquivo));
            // The link and what it leads to are another user's.
            if (::geteuid() == 0) {
                QVERIFY(::lchown(caminho.constData(), 4321, 4321) == 0);
                QVERIFY(::chown(QFile::encodeName(precioso).constData(), 4321, 4321) == 0);
            }
        } else {
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("outro/nada.pdf")), arquivo));
        }
        struct stat antes;
        QVERIFY(::lstat(caminho.constData(), &antes) == 0);
        const QStringList tudoAntes
            = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden);

        QString erro;
        const bool gravado = SlipPdf::gravar(arquivo, relatorio(valoresComCodigo()), kCriador, &erro);
        if (socket >= 0)
            ::close(socket);
        QVERIFY(!gravado);
        QCOMPARE(erro, QStringLiteral("Não foi possível gravar o arquivo \"%1\": ").arg(arquivo) + motivo);
        struct stat depois;
        QVERIFY(::lstat(caminho.constData(), &depois) == 0);
        QCOMPARE(depois.st_mode, antes.st_mode);
        QCOMPARE(depois.st_ino, antes.st_ino);
        QCOMPARE(depois.st_rdev, antes.st_rdev);
        QCOMPARE(conteudo(precioso), QByteArray("não se perde"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden), tudoAntes);
        QCOMPARE(QDir(compartilhada)
                     .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { QStringLiteral("guia.pdf") });
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("outro/nada.pdf"))));
    }

    // A slip saved again over last month's, by root in a user's folder: the
    // file is still the user's, with its group and its permissions, even
    // read-only ones. A new file is made as any file of the process.
    void substituidoContinuaDoDono_data()
    {
        QTest::addColumn<bool>("existia");
        QTest::addColumn<uint>("modo");
        QTest::newRow("private") << true << 0600u;
        QTest::newRow("shared with the group") << true << 0640u;
        QTest::newRow("read-only") << true << 0444u;
        QTest::newRow("new file") << false << 0u;
    }
    void substituidoContinuaDoDono()
    {
        QFETCH(bool, existia);
        QFETCH(uint, modo);
        const bool root = ::geteuid() == 0;
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("guia.pdf"));
        const QByteArray caminho = QFile::encodeName(arquivo);
        if (existia) {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("a slip saved last month");
            f.close();
            QVERIFY(::chmod(caminho.constData(), modo) == 0);
            // A user's file, as root finds it.
            if (root)
                QVERIFY(::chown(caminho.constData(), 4321, 4322) == 0);
        }
        const mode_t mascara = ::umask(022);
        ::umask(mascara);

        QString erro;
        QVERIFY2(SlipPdf::gravar(arquivo, relatorio(valoresComCodigo()), kCriador, &erro), qPrintable(erro));
        QCOMPARE(PdfText::pageCount(arquivo), 1);
        struct stat st;
        QVERIFY(::stat(caminho.constData(), &st) == 0);
        QCOMPARE(uint(st.st_mode & 07777), existia ? modo : uint(0666 & ~mascara));
        if (existia && root) {
            QCOMPARE(uint(st.st_uid), 4321u);
            QCOMPARE(uint(st.st_gid), 4322u);
        } else {
            QCOMPARE(st.st_uid, ::geteuid());
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList { QStringLiteral("guia.pdf") });
    }

    // The disk fills up halfway through the file: the file of that name
    // from before is still there as it was, and nothing else is.
    void discoCheioDeixaOArquivoAnterior()
    {
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("guia.pdf"));
        const QByteArray anterior("a slip saved last month");
        {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(anterior);
        }
        QString erro;
        bool gravado = true;
        {
            const DiscoCheio disco(8 * 1024);
            gravado = SlipPdf::gravar(arquivo, relatorio(valoresComCodigo()), kCriador, &erro);
        }
        QVERIFY(!gravado);
        QVERIFY2(erro.startsWith(QStringLiteral("Não foi possível gravar o arquivo \"%1\": ").arg(arquivo)),
            qPrintable(erro));
        QCOMPARE(conteudo(arquivo), anterior);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList { QStringLiteral("guia.pdf") });
    }

    // Slips painted at once on several threads come out as the same slips
    // painted one by one on this one.
    void mesmasPaginasEmQualquerThread()
    {
        constexpr int kGuias = 12;
        QList<SlipReport> relatorios;
        for (int i = 0; i < kGuias; ++i)
            relatorios << relatorio(valoresCom(10000 + 1111 * i));
        QTemporaryDir dir;
        for (int i = 0; i < kGuias; ++i)
            QVERIFY(SlipPdf::gravar(
                dir.filePath(QStringLiteral("serie-%1.pdf").arg(i)), relatorios.at(i), kCriador));

        QThreadPool pool;
        pool.setMaxThreadCount(4);
        QAtomicInt falhas;
        for (int i = 0; i < kGuias; ++i) {
            pool.start([&, i] {
                if (!SlipPdf::gravar(
                        dir.filePath(QStringLiteral("paralelo-%1.pdf").arg(i)), relatorios.at(i), kCriador))
                    falhas.ref();
            });
        }
        pool.waitForDone();
        QCOMPARE(falhas.loadRelaxed(), 0);
        for (int i = 0; i < kGuias; ++i) {
            const QList<PdfWord> serie = PdfText::words(dir.filePath(QStringLiteral("serie-%1.pdf").arg(i)));
            const QList<PdfWord> paralelo
                = PdfText::words(dir.filePath(QStringLiteral("paralelo-%1.pdf").arg(i)));
            QVERIFY(!serie.isEmpty());
            const QString diferencas = PdfText::differences(serie, paralelo, 0.001);
            QVERIFY2(diferencas.isEmpty(), qPrintable(QStringLiteral("slip %1: ").arg(i) + diferencas));
        }
        const QImage pagina
            = PdfText::render(dir.filePath(QStringLiteral("paralelo-%1.pdf").arg(kGuias - 1)), 300);
        QCOMPARE(decodeItf(areaCodigoBarras(pagina, 1, 300)),
            valoresCom(10000 + 1111 * (kGuias - 1)).codigoBarras);
    }
};

QTEST_MAIN(TestSlipPdf)
#include "tst_slippdf.moc"
