#include "guia/TabelaSelic.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

// Resources of a static library are registered by hand.
static void registrarTabela()
{
    static const bool registrado = [] {
        Q_INIT_RESOURCE(selic);
        return true;
    }();
    Q_UNUSED(registrado);
}

namespace {

using TaxasSelic::formatarMes;

const QString kCabecalhoColunas = QStringLiteral("mes;taxa");

bool mesValido(int ano, int mes)
{
    return ano >= 1900 && ano <= 9999 && mes >= 1 && mes <= 12;
}

// Lower case, without accents or a closing full stop: "Março" and "mar."
// both become "marco" and "mar".
QString simplificado(const QString& texto)
{
    QString simples;
    for (const QChar c : texto.trimmed().toLower().normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            simples += c;
    }
    if (simples.endsWith(QLatin1Char('.')))
        simples.chop(1);
    return simples;
}

// 1 to 12 for a month's name or its three-letter form; 0 otherwise.
int mesPorNome(const QString& texto)
{
    static const char* const nomes[] = { "janeiro", "fevereiro", "marco", "abril", "maio", "junho", "julho",
        "agosto", "setembro", "outubro", "novembro", "dezembro" };
    const QString simples = simplificado(texto);
    for (int i = 0; i < 12; ++i) {
        const QString nome = QString::fromLatin1(nomes[i]);
        if (simples == nome || simples == nome.left(3))
            return i + 1;
    }
    return 0;
}

// A cell that stands for a month: MM/AAAA, DD/MM/AAAA, AAAA-MM, "jan/2025".
// `pareceMes` says whether it has a month's shape at all, so that a month
// that does not exist is told apart from a line of text.
std::optional<int> mesDaCelula(const QString& celula, bool* pareceMes)
{
    static const QRegularExpression mesAno(QStringLiteral(R"(^(\d{1,2})/(\d{4})$)"));
    static const QRegularExpression data(QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{4})$)"));
    static const QRegularExpression iso(QStringLiteral(R"(^(\d{4})-(\d{1,2})(-\d{1,2})?$)"));
    static const QRegularExpression nomeAno(QStringLiteral(R"(^([^\d/\s]+)/(\d{4})$)"));
    *pareceMes = true;
    int ano = 0;
    int mes = 0;
    if (const auto m = mesAno.match(celula); m.hasMatch()) {
        mes = m.captured(1).toInt();
        ano = m.captured(2).toInt();
    } else if (const auto d = data.match(celula); d.hasMatch()) {
        if (!QDate(d.captured(3).toInt(), d.captured(2).toInt(), d.captured(1).toInt()).isValid())
            return std::nullopt;
        mes = d.captured(2).toInt();
        ano = d.captured(3).toInt();
    } else if (const auto i = iso.match(celula); i.hasMatch()) {
        ano = i.captured(1).toInt();
        mes = i.captured(2).toInt();
    } else if (const auto n = nomeAno.match(celula); n.hasMatch() && mesPorNome(n.captured(1)) > 0) {
        mes = mesPorNome(n.captured(1));
        ano = n.captured(2).toInt();
    } else {
        *pareceMes = false;
        return std::nullopt;
    }
    if (!mesValido(ano, mes))
        return std::nullopt;
    return ano * 100 + mes;
}

std::optional<int> anoDaCelula(const QString& celula)
{
    static const QRegularExpression quatroDigitos(QStringLiteral(R"(^\d{4}$)"));
    if (!quatroDigitos.match(celula).hasMatch())
        return std::nullopt;
    const int valor = celula.toInt();
    return valor >= 1900 ? std::optional<int>(valor) : std::nullopt;
}

// A cell of the Receita's table that holds no rate yet.
bool celulaVazia(const QString& celula)
{
    static const QStringList vazias { QString(), QStringLiteral("-"), QStringLiteral("–"),
        QStringLiteral("—"), QStringLiteral("×"), QStringLiteral("x") };
    return vazias.contains(celula);
}

// A line as cells: a copied web table keeps its columns apart with tabs,
// a spreadsheet's CSV with ";", text pasted from elsewhere with blanks.
QStringList celulas(const QString& linha)
{
    QStringList partes;
    if (linha.contains(QLatin1Char('\t')))
        partes = linha.split(QLatin1Char('\t'));
    else if (linha.contains(QLatin1Char(';')))
        partes = linha.split(QLatin1Char(';'));
    else
        partes = linha.split(QRegularExpression(QStringLiteral(R"(\s+)")), Qt::SkipEmptyParts);
    for (QString& parte : partes) {
        parte = parte.trimmed();
        if (parte.size() >= 2 && parte.startsWith(QLatin1Char('"')) && parte.endsWith(QLatin1Char('"')))
            parte = parte.mid(1, parte.size() - 2).trimmed();
    }
    while (!partes.isEmpty() && partes.last().isEmpty())
        partes.removeLast();
    return partes;
}

QString citacao(const QString& texto)
{
    constexpr int kMaximo = 60;
    const QString curto = texto.size() > kMaximo ? texto.left(kMaximo) + QStringLiteral("...") : texto;
    return QStringLiteral("\"%1\"").arg(curto);
}

QString erroDeTaxa(const QString& taxa)
{
    return QStringLiteral("a taxa %1 não é um percentual acima de 0 e até 5, com até duas casas decimais.")
        .arg(citacao(taxa));
}

// Gathers the months of one text: the same month twice must agree, months
// not ended yet are set aside.
class Coleta
{
public:
    Coleta(TabelaSelic::Origem origem, int mesCorrente)
        : m_origem(origem)
        , m_mesCorrente(mesCorrente)
    {
    }

    // False, with the reason, when the month is already there with another rate.
    bool adicionar(int anoMes, int centesimos, QString* erro)
    {
        if (m_mesCorrente > 0 && anoMes >= m_mesCorrente) {
            if (!m_leitura.naoEncerrados.contains(anoMes))
                m_leitura.naoEncerrados.append(anoMes);
            return true;
        }
        const std::optional<int> antes = m_leitura.tabela.taxa(anoMes);
        if (antes && *antes != centesimos) {
            *erro = QStringLiteral("o mês %1 aparece duas vezes, com taxas diferentes (%2 e %3).")
                        .arg(formatarMes(anoMes), TaxasSelic::formatarPercentual(*antes),
                            TaxasSelic::formatarPercentual(centesimos));
            return false;
        }
        m_leitura.tabela.definir(anoMes, centesimos, m_origem);
        return true;
    }

    LeituraSelic recusar(const QString& erro) const
    {
        LeituraSelic recusada;
        recusada.erro = erro;
        return recusada;
    }

    // The months read; `vazia` is the reason when a table must have some.
    LeituraSelic concluir(const QString& vazia) const
    {
        if (!vazia.isEmpty() && m_leitura.tabela.isEmpty()) {
            return recusar(m_leitura.naoEncerrados.isEmpty()
                    ? vazia
                    : QStringLiteral("Só há taxas de meses que ainda não terminaram (%1).")
                          .arg(TaxasSelic::descreverMeses(m_leitura.naoEncerrados)));
        }
        return m_leitura;
    }

private:
    TabelaSelic::Origem m_origem;
    int m_mesCorrente;
    LeituraSelic m_leitura;
};

QString naLinha(int linha, const QString& erro)
{
    return QStringLiteral("Linha %1: %2").arg(linha).arg(erro);
}

} // namespace

std::optional<int> TabelaSelic::taxa(int anoMes) const
{
    const auto it = m_meses.constFind(anoMes);
    if (it == m_meses.constEnd())
        return std::nullopt;
    return it->centesimos;
}

void TabelaSelic::definir(int anoMes, int centesimos, Origem origem)
{
    m_meses.insert(anoMes, { centesimos, origem });
}

void TabelaSelic::sobrepor(const TabelaSelic& outra)
{
    for (auto it = outra.m_meses.constBegin(); it != outra.m_meses.constEnd(); ++it)
        m_meses.insert(it.key(), it.value());
}

int TabelaSelic::primeiroMes() const
{
    return m_meses.isEmpty() ? 0 : m_meses.firstKey();
}

int TabelaSelic::ultimoMes() const
{
    return m_meses.isEmpty() ? 0 : m_meses.lastKey();
}

QList<int> TabelaSelic::faltando(int de, int ate) const
{
    QList<int> meses;
    for (int mes = de; mes <= ate; mes = TaxasSelic::mesSeguinte(mes)) {
        if (!m_meses.contains(mes))
            meses.append(mes);
    }
    return meses;
}

QString TabelaSelic::escrever(const QStringList& cabecalho) const
{
    QString texto;
    for (const QString& linha : cabecalho)
        texto += QStringLiteral("# ") + linha + QLatin1Char('\n');
    texto += kCabecalhoColunas + QLatin1Char('\n');
    for (auto it = m_meses.constBegin(); it != m_meses.constEnd(); ++it)
        texto += formatarMes(it.key()) + QLatin1Char(';') + TaxasSelic::formatarPercentual(it->centesimos)
            + QLatin1Char('\n');
    return texto;
}

const TabelaSelic& TabelaSelic::doPrograma()
{
    static const TabelaSelic tabela = [] {
        registrarTabela();
        QFile arquivo(QStringLiteral(":/guia/selic.csv"));
        if (!arquivo.open(QIODevice::ReadOnly))
            return TabelaSelic();
        return TaxasSelic::lerArquivo(QString::fromUtf8(arquivo.readAll()), Origem::Programa).tabela;
    }();
    return tabela;
}

bool operator==(const TabelaSelic& a, const TabelaSelic& b)
{
    if (a.m_meses.size() != b.m_meses.size())
        return false;
    for (auto it = a.m_meses.constBegin(), outro = b.m_meses.constBegin(); it != a.m_meses.constEnd();
         ++it, ++outro) {
        if (it.key() != outro.key() || it->centesimos != outro->centesimos || it->origem != outro->origem)
            return false;
    }
    return true;
}

namespace TaxasSelic {

std::optional<int> lerTaxa(const QString& texto)
{
    static const QRegularExpression forma(QStringLiteral(R"(^(\d{1,3})(?:[.,](\d{1,2}))?$)"));
    QString simples = texto.trimmed();
    if (simples.endsWith(QLatin1Char('%')))
        simples = simples.chopped(1).trimmed();
    const QRegularExpressionMatch m = forma.match(simples);
    if (!m.hasMatch())
        return std::nullopt;
    QString decimais = m.captured(2);
    while (decimais.size() < 2)
        decimais += QLatin1Char('0');
    const int centesimos = m.captured(1).toInt() * 100 + decimais.toInt();
    if (centesimos <= 0 || centesimos > TabelaSelic::kMaximo)
        return std::nullopt;
    return centesimos;
}

std::optional<int> lerMes(const QString& texto)
{
    static const QRegularExpression forma(QStringLiteral(R"(^(\d{1,2})/(\d{4})$)"));
    const QRegularExpressionMatch m = forma.match(texto.trimmed());
    if (!m.hasMatch() || !mesValido(m.captured(2).toInt(), m.captured(1).toInt()))
        return std::nullopt;
    return m.captured(2).toInt() * 100 + m.captured(1).toInt();
}

QString formatarPercentual(int centesimos)
{
    return QStringLiteral("%1,%2").arg(centesimos / 100).arg(centesimos % 100, 2, 10, QLatin1Char('0'));
}

QString formatarMes(int anoMes)
{
    return QStringLiteral("%1/%2").arg(anoMes % 100, 2, 10, QLatin1Char('0')).arg(anoMes / 100);
}

int mesSeguinte(int anoMes)
{
    return anoMes % 100 == 12 ? (anoMes / 100 + 1) * 100 + 1 : anoMes + 1;
}

int mesAnterior(int anoMes)
{
    return anoMes % 100 == 1 ? (anoMes / 100 - 1) * 100 + 12 : anoMes - 1;
}

QString descreverMeses(const QList<int>& meses)
{
    QStringList partes;
    for (int i = 0; i < meses.size();) {
        int fim = i;
        while (fim + 1 < meses.size() && meses.at(fim + 1) == mesSeguinte(meses.at(fim)))
            ++fim;
        if (fim == i)
            partes << formatarMes(meses.at(i));
        else if (fim == i + 1)
            partes << formatarMes(meses.at(i)) << formatarMes(meses.at(fim));
        else
            partes << QStringLiteral("%1 a %2").arg(formatarMes(meses.at(i)), formatarMes(meses.at(fim)));
        i = fim + 1;
    }
    if (partes.size() <= 1)
        return partes.value(0);
    const QString ultima = partes.takeLast();
    return partes.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultima;
}

LeituraSelic lerArquivo(const QString& texto, TabelaSelic::Origem origem)
{
    Coleta coleta(origem, 0);
    bool primeira = true;
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (int i = 0; i < linhas.size(); ++i) {
        const QString linha = linhas.at(i).trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#')))
            continue;
        const bool colunas = primeira && simplificado(linha) == kCabecalhoColunas;
        primeira = false;
        if (colunas)
            continue;
        static const QRegularExpression formaMes(QStringLiteral(R"(^\s*\d{1,2}/\d{4}\s*$)"));
        const QStringList partes = linha.split(QLatin1Char(';'));
        const std::optional<int> mes = lerMes(partes.first());
        QString erro;
        if (partes.size() != 2 || !formaMes.match(partes.first()).hasMatch())
            erro = QStringLiteral("%1 não está na forma MM/AAAA;0,99.").arg(citacao(linha));
        else if (!mes)
            erro = QStringLiteral("o mês %1 não existe.").arg(citacao(partes.first().trimmed()));
        else if (const std::optional<int> taxa = lerTaxa(partes.at(1)); !taxa)
            erro = erroDeTaxa(partes.at(1).trimmed());
        else
            coleta.adicionar(*mes, *taxa, &erro);
        if (!erro.isEmpty())
            return coleta.recusar(naLinha(i + 1, erro));
    }
    return coleta.concluir(QString());
}

LeituraSelic importar(const QString& texto, int mesCorrente)
{
    Coleta coleta(TabelaSelic::Origem::Usuario, mesCorrente);
    // The years of the Receita's columns, from its last line of years.
    QList<int> anos;
    bool houveTaxa = false;
    // A line of text after the rates: a footer, unless rates follow it.
    int textoDepois = 0;
    QString textoDepoisLinha;
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (int i = 0; i < linhas.size(); ++i) {
        const QString linha = linhas.at(i).trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#')))
            continue;
        const QStringList partes = celulas(linha);
        if (partes.isEmpty())
            continue;
        const int numero = i + 1;
        QString erro;

        // A line of years opens a block of the Receita's table.
        QList<int> anosDaLinha;
        for (int c = 0; c < partes.size(); ++c) {
            const std::optional<int> a = anoDaCelula(partes.at(c));
            if (!a && !(c == 0 && partes.size() > 1 && mesPorNome(partes.at(0)) == 0)) {
                anosDaLinha.clear();
                break;
            }
            if (a)
                anosDaLinha.append(*a);
        }
        if (!anosDaLinha.isEmpty()) {
            anos = anosDaLinha;
            textoDepois = 0;
            continue;
        }

        bool pareceMes = false;
        const std::optional<int> mes = mesDaCelula(partes.first(), &pareceMes);
        const int mesPorLinha = mes || pareceMes ? 0 : mesPorNome(partes.first());
        if (!mes && !pareceMes && mesPorLinha == 0) {
            // Text: a title before the rates, or a source after them.
            if (houveTaxa && textoDepois == 0) {
                textoDepois = numero;
                textoDepoisLinha = linha;
            }
            continue;
        }
        if (textoDepois > 0) {
            return coleta.recusar(
                naLinha(textoDepois, QStringLiteral("%1 não é uma taxa.").arg(citacao(textoDepoisLinha))));
        }
        houveTaxa = true;

        if (pareceMes && !mes) {
            erro = QStringLiteral("o mês %1 não existe.").arg(citacao(partes.first()));
        } else if (mes) {
            QStringList valores = partes.mid(1);
            valores.removeAll(QString());
            if (valores.size() != 1)
                erro = QStringLiteral("depois do mês deve vir uma taxa, e só uma: %1.").arg(citacao(linha));
            else if (const std::optional<int> taxa = lerTaxa(valores.first()); !taxa)
                erro = erroDeTaxa(valores.first());
            else
                coleta.adicionar(*mes, *taxa, &erro);
        } else if (anos.isEmpty()) {
            erro = QStringLiteral("o mês %1 vem antes da linha com os anos da tabela.")
                       .arg(citacao(partes.first()));
        } else if (partes.size() - 1 > anos.size()) {
            erro = QStringLiteral("%1 tem mais taxas que os anos da tabela (%2).")
                       .arg(citacao(linha))
                       .arg(anos.size());
        } else {
            for (int c = 1; c < partes.size() && erro.isEmpty(); ++c) {
                if (celulaVazia(partes.at(c)))
                    continue;
                if (const std::optional<int> taxa = lerTaxa(partes.at(c)); !taxa)
                    erro = erroDeTaxa(partes.at(c));
                else
                    coleta.adicionar(anos.at(c - 1) * 100 + mesPorLinha, *taxa, &erro);
            }
        }
        if (!erro.isEmpty())
            return coleta.recusar(naLinha(numero, erro));
    }
    return coleta.concluir(QStringLiteral("Nenhuma taxa SELIC foi encontrada."));
}

LeituraSelic lerRespostaBanco(const QByteArray& json, int mesCorrente)
{
    Coleta coleta(TabelaSelic::Origem::Usuario, mesCorrente);
    QJsonParseError problema;
    const QJsonDocument documento = QJsonDocument::fromJson(json, &problema);
    if (problema.error != QJsonParseError::NoError)
        return coleta.recusar(QStringLiteral("não é JSON (%1).").arg(problema.errorString()));
    if (!documento.isArray())
        return coleta.recusar(QStringLiteral("não é uma lista de taxas."));
    const QJsonArray itens = documento.array();
    for (int i = 0; i < itens.size(); ++i) {
        const QJsonObject item = itens.at(i).toObject();
        const QString data = item.value(QStringLiteral("data")).toString();
        const QJsonValue valor = item.value(QStringLiteral("valor"));
        const QString taxaTexto = valor.isDouble() ? QString::number(valor.toDouble()) : valor.toString();
        const QDate dia = QDate::fromString(data, QStringLiteral("dd/MM/yyyy"));
        QString erro;
        if (!dia.isValid())
            erro
                = QStringLiteral("o item %1 não tem uma data dd/mm/aaaa (%2).").arg(i + 1).arg(citacao(data));
        else if (const std::optional<int> taxa = lerTaxa(taxaTexto); !taxa)
            erro = QStringLiteral("o item %1: %2").arg(i + 1).arg(erroDeTaxa(taxaTexto));
        else
            coleta.adicionar(dia.year() * 100 + dia.month(), *taxa, &erro);
        if (!erro.isEmpty())
            return coleta.recusar(erro);
    }
    return coleta.concluir(QStringLiteral("não traz nenhuma taxa."));
}

} // namespace TaxasSelic
