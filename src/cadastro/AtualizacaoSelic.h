#pragma once

#include "guia/TabelaSelic.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// The SELIC rates from the Banco Central's public series service, only
// when the user asks: HTTPS GETs of the series in JSON, through the
// system's proxy, at most ten years per request (the service refuses
// longer spans), all of them within one time limit. Every row of every
// reply is checked before anything is kept; the caller writes the result.
// It runs in the event loop, so the window keeps answering meanwhile.
class AtualizacaoSelic : public QObject
{
    Q_OBJECT

public:
    // The service: series 4390, "Selic acumulada no mês".
    static const QString kEndereco;
    // Names another address for the service (a test's own server).
    static constexpr const char* kVariavelEndereco = "GPS_SELIC_ENDERECO";
    static constexpr int kTempoLimitePadraoMs = 30000;
    // The first month the rules need.
    static const QDate kInicio;
    static constexpr int kAnosPorPedido = 10;

    struct Resultado
    {
        // The months of closed months the service gave; empty on failure.
        TabelaSelic tabela;
        // Why nothing is to be kept, in Portuguese; empty on success.
        QString erro;
        // Months the service gave that are not over yet, left out.
        QList<int> naoEncerrados;

        bool ok() const { return erro.isEmpty(); }
    };

    explicit AtualizacaoSelic(QObject* parent = nullptr);
    ~AtualizacaoSelic() override;

    void setTempoLimiteMs(int ms) { m_tempoLimiteMs = ms; }
    int tempoLimiteMs() const { return m_tempoLimiteMs; }

    // Asks for every month from kInicio to `hoje`; concluida() follows,
    // once. A month from hoje's on is not over and is left out.
    void iniciar(const QDate& hoje);
    // Stops asking; concluida() follows with the reason.
    void cancelar();
    bool emAndamento() const { return m_emAndamento; }
    const Resultado& resultado() const { return m_resultado; }

    // The same, waiting for the outcome in a local event loop (for the commands).
    static Resultado executar(const QDate& hoje, int tempoLimiteMs = kTempoLimitePadraoMs);

    // The service's address: kVariavelEndereco when set, else kEndereco.
    static QUrl endereco();
    // The spans asked for, first day to last day, none over ten years.
    static QList<QPair<QDate, QDate>> periodos(const QDate& hoje);
    // The request of one span.
    static QUrl pedido(const QDate& de, const QDate& ate);
    // Where the rates came from, as the user's table names it.
    static QString fonte();

signals:
    void concluida();

private:
    void pedirProximo();
    void respostaChegou();
    void concluir(const QString& erro);

    QNetworkAccessManager* m_rede = nullptr;
    QPointer<QNetworkReply> m_resposta;
    QTimer m_limite;
    int m_tempoLimiteMs = kTempoLimitePadraoMs;
    bool m_emAndamento = false;
    int m_mesCorrente = 0;
    QList<QPair<QDate, QDate>> m_pendentes;
    Resultado m_resultado;
};
