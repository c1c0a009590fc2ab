// The fine and interest window as a user drives it: the figure for today or
// another day, a day refused or pointed out, and, when the SELIC table lacks
// a month, the rates brought in by typing, from a file and from a real
// local server standing in for the Banco Central.
#include "cadastro/AtualizacaoSelic.h"
#include "core/Clock.h"
#include "gui/platform/FileDialog.h"
#include "gui/windows/MultaJurosDialog.h"
#include "support/FileContents.h"
#include "support/FixedClock.h"
#include "support/LocalHttpServer.h"
#include "support/SelicFixture.h"
#include "support/TickWatch.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(Money)

class TestMultaJurosDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir* m_dir = nullptr;

    void hoje(const QDate& dia) { Clock::setInstance(new FixedClock(QDateTime(dia, QTime(10, 0)))); }
    QString selic() const { return m_dir->filePath(QStringLiteral("selic.csv")); }

    // A slip of period 12/2024 due 20/01/2025, or of 12/2025 due 20/01/2026.
    MultaJurosDialog::Guia guia(const char* base, int competencia = 202412) const
    {
        const QDate vencimento = competencia == 202412 ? QDate(2025, 1, 20) : QDate(2026, 1, 20);
        return { Money::parse(QString::fromLatin1(base)).value(), competencia, vencimento,
            m_dir->filePath(QStringLiteral("GPSData.xml")) };
    }

    template <typename T> static T* filho(const QWidget& pai, const char* nome)
    {
        T* w = pai.findChild<T*>(QString::fromLatin1(nome));
        if (!w)
            qFatal("no %s", nome);
        return w;
    }
    static QString texto(const QWidget& pai, const char* nome) { return filho<QLabel>(pai, nome)->text(); }
    static void clicar(const QWidget& pai, const char* nome)
    {
        QPushButton* botao = filho<QPushButton>(pai, nome);
        QVERIFY2(botao->isVisible() && botao->isEnabled(), nome);
        QTest::mouseClick(botao, Qt::LeftButton);
    }
    static bool mostra(const QWidget& pai, const char* nome)
    {
        return filho<QWidget>(pai, nome)->isVisible();
    }

    // The local server the update asks instead of the Banco Central.
    static void servico(const LocalHttpServer& servidor)
    {
        qputenv(AtualizacaoSelic::kVariavelEndereco, servidor.url(QStringLiteral("/dados")).toUtf8());
    }

private slots:
    void initTestCase()
    {
        for (const char* nome :
            { "http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY" })
            qunsetenv(nome);
    }
    void init()
    {
        m_dir = new QTemporaryDir;
        FileDialog::setTestMode(true);
    }
    void cleanup()
    {
        FileDialog::setTestMode(false);
        Clock::setInstance(nullptr);
        qunsetenv(AtualizacaoSelic::kVariavelEndereco);
        delete m_dir;
    }

    // Opened on the payment day of the worked example: the figure at once,
    // line by line, and "Usar este valor" hands the sum over.
    void todaysFigureIsUsed()
    {
        hoje(QDate(2025, 5, 6));
        MultaJurosDialog dialogo(guia("1.000,00"));
        dialogo.show();
        QCOMPARE(filho<QDateEdit>(dialogo, "edtPagamento")->date(), QDate(2025, 5, 6));
        QCOMPARE(texto(dialogo, "lblBase"), QStringLiteral("Base (INSS + outras entidades): R$ 1.000,00"));
        QCOMPARE(texto(dialogo, "lblMulta"),
            QStringLiteral("Multa: 106 dias × 0,33 % = 34,98 %, limitada a 20,00 % → R$ 200,00"));
        QCOMPARE(texto(dialogo, "lblJuros"),
            QStringLiteral("Juros: SELIC de 02/2025 a 04/2025 + 1 % = 4,01 % → R$ 40,10"));
        QCOMPARE(texto(dialogo, "lblTotal"), QStringLiteral("Multa e juros: R$ 240,10"));
        QVERIFY(!mostra(dialogo, "pnlTaxas"));

        QSignalSpy escolhido(&dialogo, &MultaJurosDialog::valorEscolhido);
        clicar(dialogo, "btnUsar");
        QCOMPARE(escolhido.size(), 1);
        QCOMPARE(escolhido.first().first().value<Money>(), Money::fromCents(24010));
        QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    }

    // Another day: the old figure goes at once, Calcular gives the new one.
    void anotherDay()
    {
        hoje(QDate(2025, 1, 31));
        MultaJurosDialog dialogo(guia("333,33"));
        dialogo.show();
        filho<QDateEdit>(dialogo, "edtPagamento")->setDate(QDate(2025, 2, 3));
        QVERIFY(!filho<QPushButton>(dialogo, "btnUsar")->isEnabled());
        QVERIFY(!mostra(dialogo, "lblTotal"));
        clicar(dialogo, "btnCalcular");
        QCOMPARE(texto(dialogo, "lblMulta"), QStringLiteral("Multa: 14 dias × 0,33 % = 4,62 % → R$ 15,39"));
        QCOMPARE(
            texto(dialogo, "lblJuros"), QStringLiteral("Juros: 1 % do mês do pagamento = 1,00 % → R$ 3,33"));
        QCOMPARE(texto(dialogo, "lblTotal"), QStringLiteral("Multa e juros: R$ 18,72"));
        QVERIFY(filho<QPushButton>(dialogo, "btnUsar")->isEnabled());
    }

    void dayRefusedOrPointedOut_data()
    {
        QTest::addColumn<QDate>("pagamento");
        QTest::addColumn<QString>("erro");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<bool>("usar");
        QTest::newRow("yesterday") << QDate(
            2025, 5, 5) << "A data de pagamento 05/05/2025 já passou: informe hoje ou uma data futura."
                                   << QString() << false;
        QTest::newRow("a saturday")
            << QDate(2025, 5, 10) << QString()
            << "10/05/2025 não é dia útil: sábado. O banco só recebe no dia útil seguinte, "
               "12/05/2025, e nesse dia a multa e os juros podem ser outros."
            << true;
    }
    void dayRefusedOrPointedOut()
    {
        QFETCH(QDate, pagamento);
        hoje(QDate(2025, 5, 6));
        MultaJurosDialog dialogo(guia("1.000,00"));
        dialogo.show();
        filho<QDateEdit>(dialogo, "edtPagamento")->setDate(pagamento);
        clicar(dialogo, "btnCalcular");
        QFETCH(QString, erro);
        QFETCH(QString, aviso);
        QCOMPARE(texto(dialogo, "lblFalta"), erro);
        QCOMPARE(mostra(dialogo, "lblFalta"), !erro.isEmpty());
        QCOMPARE(texto(dialogo, "lblAviso"), aviso);
        QCOMPARE(mostra(dialogo, "lblAviso"), !aviso.isEmpty());
        QTEST(filho<QPushButton>(dialogo, "btnUsar")->isEnabled(), "usar");
    }

    // Months missing: named, no figure, and each typed rate goes into the
    // user's table until the next missing month is offered, then the figure.
    void missingMonthsTyped()
    {
        hoje(SelicFixture::kHoje);
        MultaJurosDialog dialogo(guia("1.000,00", 202512));
        dialogo.show();
        QCOMPARE(texto(dialogo, "lblFalta"),
            QStringLiteral("Faltam na tabela as taxas SELIC de 02/2026 a 05/2026."));
        QVERIFY(mostra(dialogo, "btnAtualizar"));
        QVERIFY(mostra(dialogo, "btnImportar"));
        QVERIFY(!filho<QPushButton>(dialogo, "btnUsar")->isEnabled());
        QVERIFY(!mostra(dialogo, "lblTotal"));

        // A rate out of bounds is refused and nothing is written.
        QTest::keyClicks(filho<QLineEdit>(dialogo, "edtTaxa"), QStringLiteral("12"));
        clicar(dialogo, "btnGravarTaxa");
        QVERIFY(texto(dialogo, "lblStatus").startsWith(QStringLiteral("A taxa \"12\" não é um percentual")));
        QVERIFY(!QFile::exists(selic()));

        const QStringList taxas { "1,00", "1,21", "1,09", "1,07" };
        for (int i = 0; i < taxas.size(); ++i) {
            const QString mes = QStringLiteral("%1/2026").arg(i + 2, 2, 10, QLatin1Char('0'));
            QCOMPARE(texto(dialogo, "lblTaxaDigitada"), QStringLiteral("&Taxa de %1:").arg(mes));
            QLineEdit* taxa = filho<QLineEdit>(dialogo, "edtTaxa");
            taxa->clear();
            QTest::keyClicks(taxa, taxas.at(i));
            clicar(dialogo, "btnGravarTaxa");
            QCOMPARE(texto(dialogo, "lblStatus"),
                QStringLiteral("Taxa de %1 gravada: %2 %.").arg(mes, taxas.at(i)));
        }
        QVERIFY(!mostra(dialogo, "pnlTaxas"));
        QCOMPARE(texto(dialogo, "lblJuros"),
            QStringLiteral("Juros: SELIC de 02/2026 a 05/2026 + 1 % = 5,37 % → R$ 53,70"));
        QCOMPARE(texto(dialogo, "lblTotal"), QStringLiteral("Multa e juros: R$ 253,70"));
        const LeituraSelic gravada
            = TaxasSelic::lerArquivo(QString::fromUtf8(fileContents(selic())), TabelaSelic::Origem::Usuario);
        QCOMPARE(gravada.tabela.faltando(202602, 202605), QList<int>());
    }

    // For a payment in a month not over yet there is no rate to type.
    void monthNotOverYet()
    {
        hoje(QDate(2026, 2, 10));
        MultaJurosDialog dialogo(guia("1.000,00", 202512));
        dialogo.show();
        filho<QDateEdit>(dialogo, "edtPagamento")->setDate(QDate(2026, 3, 2));
        clicar(dialogo, "btnCalcular");
        QCOMPARE(texto(dialogo, "lblFalta"),
            QStringLiteral(
                "Falta na tabela a taxa SELIC de 02/2026. A taxa de um mês só existe depois que ele "
                "termina: para 02/03/2026 o valor ainda não pode ser calculado."));
        QVERIFY(!mostra(dialogo, "edtTaxa"));
        QVERIFY(!mostra(dialogo, "btnGravarTaxa"));
    }

    void importedFromAFile()
    {
        hoje(SelicFixture::kHoje);
        const QString csv = m_dir->filePath(QStringLiteral("bcdata.sgs.4390.csv"));
        QVERIFY(writeFileContents(csv,
            "\"data\";\"valor\"\n\"01/02/2026\";\"1,00\"\n\"01/03/2026\";\"1,21\"\n\"01/04/2026\";\"1,09\"\n"
            "\"01/05/2026\";\"1,07\"\n\"01/06/2026\";\"0,41\"\n"));
        MultaJurosDialog dialogo(guia("1.000,00", 202512));
        dialogo.show();

        // Cancelled: nothing happens.
        FileDialog::setNextFileName(QString());
        clicar(dialogo, "btnImportar");
        QVERIFY(!QFile::exists(selic()));

        FileDialog::setNextFileName(csv);
        clicar(dialogo, "btnImportar");
        QCOMPARE(FileDialog::shown().size(), 2);
        QCOMPARE(texto(dialogo, "lblStatus"),
            QStringLiteral(
                "Taxas importadas de \"%1\": 4 meses, de 02/2026 a 05/2026. 06/2026 ainda não terminou e "
                "ficou de fora.")
                .arg(QDir::toNativeSeparators(csv)));
        QCOMPARE(texto(dialogo, "lblTotal"), QStringLiteral("Multa e juros: R$ 253,70"));
    }

    // The update against a server of the test's own: a good reply is kept
    // and used; a bad one changes nothing and says why.
    void updated_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("good")
            << 200 << QByteArray()
            << "Tabela de taxas atualizada pelo Banco Central: 209 meses, de 01/2009 a 05/2026. "
               "06/2026 ainda não terminou e ficou de fora.";
        QTest::newRow("malformed")
            << 200 << QByteArray(R"([{"data":"01/02/2026","valor":"um"}])")
            << "A resposta do Banco Central não foi aceita: o item 1: a taxa \"um\" não é um "
               "percentual acima de 0 e até 5, com até duas casas decimais. Nada foi alterado.";
        QTest::newRow("400") << 400 << QByteArray(R"({"erro":"intervalo"})")
                             << "O Banco Central recusou o pedido (HTTP 400). Nada foi alterado.";
    }
    void updated()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        hoje(SelicFixture::kHoje);
        LocalHttpServer servidor([&](const QByteArray& target) {
            return LocalHttpServer::Reply { status, corpo.isEmpty() ? SelicFixture::resposta(target) : corpo,
                false };
        });
        QVERIFY(servidor.start());
        servico(servidor);
        MultaJurosDialog dialogo(guia("1.000,00", 202512));
        dialogo.show();

        QSignalSpy concluida(dialogo.atualizacao(), &AtualizacaoSelic::concluida);
        clicar(dialogo, "btnAtualizar");
        QVERIFY(concluida.wait(10000));
        QTEST(texto(dialogo, "lblStatus"), "mensagem");
        QVERIFY(filho<QPushButton>(dialogo, "btnAtualizar")->isEnabled());
        if (status == 200 && corpo.isEmpty()) {
            QCOMPARE(texto(dialogo, "lblTotal"), QStringLiteral("Multa e juros: R$ 253,70"));
            QVERIFY(QFile::exists(selic()));
        } else {
            QVERIFY(!mostra(dialogo, "lblTotal"));
            QCOMPARE(texto(dialogo, "lblFalta"),
                QStringLiteral("Faltam na tabela as taxas SELIC de 02/2026 a 05/2026."));
            QVERIFY(!QFile::exists(selic()));
        }
    }

    // A server that never answers: the window keeps answering while it
    // waits (its timers fire), then says so, and the user's table is as it was.
    void stalledUpdate()
    {
        hoje(SelicFixture::kHoje);
        const QByteArray antes = "mes;taxa\n02/2026;1,00\n";
        QVERIFY(writeFileContents(selic(), antes));
        LocalHttpServer servidor([](const QByteArray&) { return LocalHttpServer::Reply { 200, {}, true }; });
        QVERIFY(servidor.start());
        servico(servidor);
        MultaJurosDialog dialogo(guia("1.000,00", 202512));
        dialogo.show();
        dialogo.atualizacao()->setTempoLimiteMs(1500);

        QSignalSpy concluida(dialogo.atualizacao(), &AtualizacaoSelic::concluida);
        TickWatch ticks;
        ticks.start();
        clicar(dialogo, "btnAtualizar");
        QCOMPARE(texto(dialogo, "lblStatus"), QStringLiteral("Consultando o Banco Central..."));
        QVERIFY(!filho<QPushButton>(dialogo, "btnAtualizar")->isEnabled());
        QTRY_VERIFY(ticks.ticks() >= 3);
        QVERIFY(concluida.isEmpty());
        // The user may go on meanwhile: another day, another figure.
        filho<QDateEdit>(dialogo, "edtPagamento")->setDate(QDate(2026, 6, 16));
        clicar(dialogo, "btnCalcular");
        QCOMPARE(texto(dialogo, "lblFalta"),
            QStringLiteral("Faltam na tabela as taxas SELIC de 03/2026 a 05/2026."));

        QVERIFY(concluida.wait(10000));
        ticks.stop();
        QCOMPARE(texto(dialogo, "lblStatus"),
            QStringLiteral("O Banco Central não respondeu em 2 segundos. Nada foi alterado."));
        QCOMPARE(fileContents(selic()), antes);
        QVERIFY(filho<QPushButton>(dialogo, "btnAtualizar")->isEnabled());
    }
};

QTEST_MAIN(TestMultaJurosDialog)
#include "tst_multajurosdialog.moc"
