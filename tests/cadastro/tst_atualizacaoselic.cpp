// The update from the Banco Central against a real HTTP server the test
// starts on 127.0.0.1: what is asked for, and what comes back of a good
// reply, a malformed one, a refusal and a server that never answers.
#include "cadastro/AtualizacaoSelic.h"

#include "support/LocalHttpServer.h"
#include "support/SelicFixture.h"
#include "support/TickWatch.h"

#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

namespace {

QDate data(const QUrlQuery& consulta, const char* nome)
{
    return QDate::fromString(
        consulta.queryItemValue(QString::fromLatin1(nome)), QStringLiteral("dd/MM/yyyy"));
}

// The server's answer to the n-th request (from 0), by the name of a case.
LocalHttpServer::Reply falha(const QString& caso, int pedido, const QByteArray& target)
{
    // The first span always comes back good: a later bad one must still
    // throw it away.
    if (pedido == 0 && caso != QLatin1String("refused at once"))
        return SelicFixture::boa(target);
    if (caso == QLatin1String("not JSON"))
        return { 200, "<html><body>Serviço em manutenção</body></html>", false };
    if (caso == QLatin1String("a rate out of bounds"))
        return { 200, R"([{"data":"01/01/2019","valor":"0.54"},{"data":"01/02/2019","valor":"49"}])", false };
    if (caso == QLatin1String("a row without a rate"))
        return { 200, R"([{"data":"01/01/2019"}])", false };
    if (caso == QLatin1String("refused") || caso == QLatin1String("refused at once"))
        return { 400, R"({"error":"O intervalo deve ser de no máximo 10 anos"})", false };
    if (caso == QLatin1String("server error"))
        return { 503, QByteArray(), false };
    return { 200, QByteArray(), true };
}

} // namespace

class TestAtualizacaoSelic : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The test's server is reached directly, whatever proxy the machine has.
        for (const char* nome :
            { "http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY" })
            qunsetenv(nome);
    }
    void cleanup() { qunsetenv(AtualizacaoSelic::kVariavelEndereco); }

    void theRealServiceByDefault()
    {
        QCOMPARE(AtualizacaoSelic::endereco(),
            QUrl(QStringLiteral("https://api.bcb.gov.br/dados/serie/bcdata.sgs.4390/dados")));
    }

    // Every month from 01/2009 to today, in spans the service takes.
    void spans_data()
    {
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<int>("pedidos");
        QTest::newRow("2026") << QDate(2026, 6, 15) << 2;
        QTest::newRow("last day of the first span") << QDate(2018, 12, 31) << 1;
        QTest::newRow("first day of the second") << QDate(2019, 1, 1) << 2;
        QTest::newRow("2040") << QDate(2040, 2, 29) << 4;
    }
    void spans()
    {
        QFETCH(QDate, hoje);
        const QList<QPair<QDate, QDate>> periodos = AtualizacaoSelic::periodos(hoje);
        QTEST(int(periodos.size()), "pedidos");
        QDate esperado(2009, 1, 1);
        for (const auto& periodo : periodos) {
            QCOMPARE(periodo.first, esperado);
            QVERIFY(periodo.second >= periodo.first);
            QVERIFY2(periodo.second < periodo.first.addYears(10), qPrintable(periodo.second.toString()));
            esperado = periodo.second.addDays(1);
        }
        QCOMPARE(periodos.last().second, hoje);
    }

    void goodReply()
    {
        LocalHttpServer servidor(SelicFixture::boa);
        QVERIFY(servidor.start());
        qputenv(AtualizacaoSelic::kVariavelEndereco, servidor.url(QStringLiteral("/dados")).toUtf8());

        const AtualizacaoSelic::Resultado r = AtualizacaoSelic::executar(SelicFixture::kHoje, 10000);
        QVERIFY2(r.ok(), qPrintable(r.erro));

        // What was asked: the series in JSON, span by span.
        QCOMPARE(servidor.requests().size(), 2);
        for (const QByteArray& target : servidor.requests()) {
            const QUrl url(QString::fromUtf8(target));
            QCOMPARE(url.path(), QStringLiteral("/dados"));
            const QUrlQuery consulta(url.query());
            QCOMPARE(consulta.queryItemValue(QStringLiteral("formato")), QStringLiteral("json"));
            QVERIFY(data(consulta, "dataInicial").isValid());
            QVERIFY(data(consulta, "dataFinal") < data(consulta, "dataInicial").addYears(10));
        }

        // Every closed month, the month not over left out.
        TabelaSelic esperada = SelicFixture::serie();
        QCOMPARE(r.naoEncerrados, QList<int> { 202606 });
        QCOMPARE(r.tabela.primeiroMes(), 200901);
        QCOMPARE(r.tabela.ultimoMes(), 202605);
        QCOMPARE(r.tabela.quantidade(), esperada.quantidade() - 1);
        for (auto it = r.tabela.meses().constBegin(); it != r.tabela.meses().constEnd(); ++it) {
            QCOMPARE(it->centesimos, *esperada.taxa(it.key()));
            QCOMPARE(it->origem, TabelaSelic::Origem::Usuario);
        }
    }

    void badReplies_data()
    {
        QTest::addColumn<QString>("erro");
        QTest::newRow("not JSON") << "A resposta do Banco Central não foi aceita: não é JSON";
        QTest::newRow("a rate out of bounds")
            << "A resposta do Banco Central não foi aceita: o item 2: a taxa \"49\" não é um percentual";
        QTest::newRow("a row without a rate")
            << "A resposta do Banco Central não foi aceita: o item 1: a taxa \"\"";
        QTest::newRow("refused") << "O Banco Central recusou o pedido (HTTP 400).";
        QTest::newRow("refused at once") << "O Banco Central recusou o pedido (HTTP 400).";
        QTest::newRow("server error") << "O Banco Central recusou o pedido (HTTP 503).";
        QTest::newRow("stall") << "O Banco Central não respondeu em 1 segundo.";
    }
    // Nothing of a failed update is kept, not even the spans that came back
    // good before it, and the reason is told.
    void badReplies()
    {
        const QString caso = QString::fromLatin1(QTest::currentDataTag());
        int pedidos = 0;
        LocalHttpServer servidor([&](const QByteArray& target) { return falha(caso, pedidos++, target); });
        QVERIFY(servidor.start());
        qputenv(AtualizacaoSelic::kVariavelEndereco, servidor.url(QStringLiteral("/dados")).toUtf8());

        const AtualizacaoSelic::Resultado r = AtualizacaoSelic::executar(SelicFixture::kHoje, 800);
        QVERIFY(!r.ok());
        QFETCH(QString, erro);
        QVERIFY2(r.erro.startsWith(erro), qPrintable(r.erro));
        QVERIFY2(r.erro.endsWith(QStringLiteral(" Nada foi alterado.")), qPrintable(r.erro));
        QVERIFY(r.tabela.isEmpty());
        QVERIFY(r.naoEncerrados.isEmpty());
    }

    void noServer()
    {
        // A port that was free a moment ago: nobody listens there now.
        QString endereco;
        {
            LocalHttpServer fechado([](const QByteArray&) { return LocalHttpServer::Reply(); });
            QVERIFY(fechado.start());
            endereco = fechado.url(QStringLiteral("/dados"));
        }
        qputenv(AtualizacaoSelic::kVariavelEndereco, endereco.toUtf8());
        const AtualizacaoSelic::Resultado r = AtualizacaoSelic::executar(SelicFixture::kHoje, 10000);
        QVERIFY2(r.erro.startsWith(QStringLiteral("Não foi possível falar com o Banco Central: ")),
            qPrintable(r.erro));
        QVERIFY(r.tabela.isEmpty());
    }

    // Waiting on a silent server, the event loop runs on: the program that
    // asked keeps answering until the time limit ends the wait.
    void stallKeepsTheLoopRunning()
    {
        LocalHttpServer servidor([](const QByteArray&) { return LocalHttpServer::Reply { 200, {}, true }; });
        QVERIFY(servidor.start());
        qputenv(AtualizacaoSelic::kVariavelEndereco, servidor.url(QStringLiteral("/dados")).toUtf8());

        AtualizacaoSelic atualizacao;
        atualizacao.setTempoLimiteMs(1500);
        QSignalSpy concluida(&atualizacao, &AtualizacaoSelic::concluida);
        TickWatch ticks;
        ticks.start();
        atualizacao.iniciar(SelicFixture::kHoje);
        QVERIFY(atualizacao.emAndamento());
        QTRY_VERIFY(ticks.ticks() >= 3);
        QVERIFY(concluida.isEmpty());
        QVERIFY(concluida.wait(10000));
        ticks.stop();
        QCOMPARE(concluida.size(), 1);
        QCOMPARE(atualizacao.resultado().erro,
            QStringLiteral("O Banco Central não respondeu em 2 segundos. Nada foi alterado."));
        QCOMPARE(servidor.requests().size(), 1);
    }

    void cancelled()
    {
        LocalHttpServer servidor([](const QByteArray&) { return LocalHttpServer::Reply { 200, {}, true }; });
        QVERIFY(servidor.start());
        qputenv(AtualizacaoSelic::kVariavelEndereco, servidor.url(QStringLiteral("/dados")).toUtf8());
        AtualizacaoSelic atualizacao;
        QSignalSpy concluida(&atualizacao, &AtualizacaoSelic::concluida);
        atualizacao.iniciar(SelicFixture::kHoje);
        QTRY_COMPARE(servidor.requests().size(), 1);
        atualizacao.cancelar();
        QCOMPARE(concluida.size(), 1);
        QVERIFY(!atualizacao.emAndamento());
        QCOMPARE(atualizacao.resultado().erro,
            QStringLiteral("A atualização foi interrompida. Nada foi alterado."));
    }
};

QTEST_GUILESS_MAIN(TestAtualizacaoSelic)
#include "tst_atualizacaoselic.moc"
