#include "cadastro/AtualizacaoSelic.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

const QString AtualizacaoSelic::kEndereco
    = QStringLiteral("https://api.bcb.gov.br/dados/serie/bcdata.sgs.4390/dados");
const QDate AtualizacaoSelic::kInicio(2009, 1, 1);

namespace {

// The whole series in one reply is a few kilobytes; far more is no reply of it.
constexpr qint64 kRespostaMaxima = 4 * 1024 * 1024;

QString segundos(int ms)
{
    const int s = (ms + 999) / 1000;
    return s == 1 ? QStringLiteral("1 segundo") : QStringLiteral("%1 segundos").arg(s);
}

} // namespace

AtualizacaoSelic::AtualizacaoSelic(QObject* parent)
    : QObject(parent)
    , m_rede(new QNetworkAccessManager(this))
{
    // The proxy the user set for the whole system, as a browser would use it.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    m_limite.setSingleShot(true);
    connect(&m_limite, &QTimer::timeout, this, [this] {
        concluir(QStringLiteral("O Banco Central não respondeu em %1.").arg(segundos(m_tempoLimiteMs)));
    });
}

AtualizacaoSelic::~AtualizacaoSelic()
{
    if (m_resposta) {
        m_resposta->disconnect(this);
        m_resposta->abort();
    }
}

QUrl AtualizacaoSelic::endereco()
{
    const QString outro = qEnvironmentVariable(kVariavelEndereco);
    return QUrl(outro.isEmpty() ? kEndereco : outro);
}

QList<QPair<QDate, QDate>> AtualizacaoSelic::periodos(const QDate& hoje)
{
    QList<QPair<QDate, QDate>> lista;
    for (QDate de = kInicio; de <= hoje;) {
        const QDate ate = qMin(de.addYears(kAnosPorPedido).addDays(-1), hoje);
        lista.append({ de, ate });
        de = ate.addDays(1);
    }
    return lista;
}

QUrl AtualizacaoSelic::pedido(const QDate& de, const QDate& ate)
{
    QUrl url = endereco();
    QUrlQuery consulta;
    consulta.addQueryItem(QStringLiteral("formato"), QStringLiteral("json"));
    consulta.addQueryItem(QStringLiteral("dataInicial"), de.toString(QStringLiteral("dd/MM/yyyy")));
    consulta.addQueryItem(QStringLiteral("dataFinal"), ate.toString(QStringLiteral("dd/MM/yyyy")));
    url.setQuery(consulta);
    return url;
}

QString AtualizacaoSelic::fonte()
{
    return QStringLiteral("Banco Central do Brasil, série 4390, %1").arg(endereco().toString());
}

void AtualizacaoSelic::iniciar(const QDate& hoje)
{
    if (m_emAndamento)
        return;
    m_resultado = Resultado();
    m_mesCorrente = hoje.year() * 100 + hoje.month();
    m_pendentes = periodos(hoje);
    m_emAndamento = true;
    m_limite.start(m_tempoLimiteMs);
    pedirProximo();
}

void AtualizacaoSelic::cancelar()
{
    concluir(QStringLiteral("A atualização foi interrompida."));
}

void AtualizacaoSelic::pedirProximo()
{
    if (m_pendentes.isEmpty()) {
        concluir(m_resultado.tabela.isEmpty() ? QStringLiteral("O Banco Central não deu nenhuma taxa.")
                                              : QString());
        return;
    }
    const QPair<QDate, QDate> periodo = m_pendentes.takeFirst();
    QNetworkRequest pedido(AtualizacaoSelic::pedido(periodo.first, periodo.second));
    pedido.setRawHeader("Accept", "application/json");
    pedido.setTransferTimeout(m_tempoLimiteMs);
    m_resposta = m_rede->get(pedido);
    connect(m_resposta, &QNetworkReply::finished, this, &AtualizacaoSelic::respostaChegou);
    connect(m_resposta, &QNetworkReply::downloadProgress, this, [this](qint64 recebidos, qint64) {
        if (recebidos > kRespostaMaxima)
            concluir(
                QStringLiteral("A resposta do Banco Central é grande demais para ser a série de taxas."));
    });
}

void AtualizacaoSelic::respostaChegou()
{
    QNetworkReply* resposta = m_resposta;
    if (!resposta || !m_emAndamento)
        return;
    m_resposta = nullptr;
    resposta->deleteLater();

    const int status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300 || (resposta->error() == QNetworkReply::NoError && status != 200)) {
        concluir(QStringLiteral("O Banco Central recusou o pedido (HTTP %1).").arg(status));
        return;
    }
    if (resposta->error() == QNetworkReply::OperationCanceledError
        || resposta->error() == QNetworkReply::TimeoutError) {
        concluir(QStringLiteral("O Banco Central não respondeu em %1.").arg(segundos(m_tempoLimiteMs)));
        return;
    }
    if (resposta->error() != QNetworkReply::NoError) {
        concluir(
            QStringLiteral("Não foi possível falar com o Banco Central: %1.").arg(resposta->errorString()));
        return;
    }
    const LeituraSelic leitura = TaxasSelic::lerRespostaBanco(resposta->readAll(), m_mesCorrente);
    if (!leitura.lida()) {
        concluir(QStringLiteral("A resposta do Banco Central não foi aceita: %1").arg(leitura.erro));
        return;
    }
    m_resultado.tabela.sobrepor(leitura.tabela);
    for (const int mes : leitura.naoEncerrados) {
        if (!m_resultado.naoEncerrados.contains(mes))
            m_resultado.naoEncerrados.append(mes);
    }
    pedirProximo();
}

void AtualizacaoSelic::concluir(const QString& erro)
{
    if (!m_emAndamento)
        return;
    m_emAndamento = false;
    m_limite.stop();
    m_pendentes.clear();
    if (QNetworkReply* resposta = m_resposta) {
        m_resposta = nullptr;
        resposta->disconnect(this);
        resposta->abort();
        resposta->deleteLater();
    }
    if (!erro.isEmpty()) {
        m_resultado = Resultado();
        m_resultado.erro = erro + QStringLiteral(" Nada foi alterado.");
    }
    emit concluida();
}

AtualizacaoSelic::Resultado AtualizacaoSelic::executar(const QDate& hoje, int tempoLimiteMs)
{
    AtualizacaoSelic atualizacao;
    atualizacao.setTempoLimiteMs(tempoLimiteMs);
    QEventLoop espera;
    connect(&atualizacao, &AtualizacaoSelic::concluida, &espera, &QEventLoop::quit);
    atualizacao.iniciar(hoje);
    if (atualizacao.emAndamento())
        espera.exec();
    return atualizacao.resultado();
}
