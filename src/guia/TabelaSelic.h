#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The monthly SELIC rates ("Selic acumulada no mês", the Banco Central's
// series 4390, the numbers of the Receita's own table) that the interest on
// a late slip adds up. A rate is kept in hundredths of a percent (0,99 % is
// 99) and a month as year * 100 + month; each month remembers whose it is.
class TabelaSelic
{
public:
    enum class Origem {
        Programa, // the table that comes with the program
        Usuario, // the user's own, selic.csv beside the register
    };

    struct Taxa
    {
        int centesimos = 0;
        Origem origem = Origem::Programa;
    };

    // Every rate is above 0 and at most 5 %: a month's rate has never come
    // near it, and anything outside is a misread number.
    static constexpr int kMaximo = 500;

    std::optional<int> taxa(int anoMes) const;
    void definir(int anoMes, int centesimos, Origem origem);
    // Each month of `outra` replaces this table's, with its origin.
    void sobrepor(const TabelaSelic& outra);

    bool isEmpty() const { return m_meses.isEmpty(); }
    int quantidade() const { return int(m_meses.size()); }
    // 0 for an empty table.
    int primeiroMes() const;
    int ultimoMes() const;
    const QMap<int, Taxa>& meses() const { return m_meses; }
    // The months from `de` to `ate` (both included) that the table lacks.
    QList<int> faltando(int de, int ate) const;

    // The file form: `cabecalho` as "#" lines, the line "mes;taxa", then one
    // "MM/AAAA;0,99" line per month.
    QString escrever(const QStringList& cabecalho) const;

    // The table that comes with the program.
    static const TabelaSelic& doPrograma();

    friend bool operator==(const TabelaSelic& a, const TabelaSelic& b);

private:
    QMap<int, Taxa> m_meses;
};

// A table read from text: the months, or why the text was refused (nothing
// is kept from a refused text).
struct LeituraSelic
{
    TabelaSelic tabela;
    QString erro;
    // Months left out because they had not ended yet: a month's rate is
    // final only once the month is over.
    QList<int> naoEncerrados;

    bool lida() const { return erro.isEmpty(); }
};

namespace TaxasSelic {

// The file form, as the program writes it: "#" comment lines, blank lines,
// an optional first line "mes;taxa", and "MM/AAAA;0,99" lines. Every line
// must be one of those.
LeituraSelic lerArquivo(const QString& texto, TabelaSelic::Origem origem);

// A table as a user copies it: the file form; the Banco Central's CSV
// export ("data;valor", "01/02/2025;0,99", quoted or not); or the Receita's
// page, a line of years followed by a line per month name with that
// month's rate in each year's column. Lines of text before the first rate
// and after the last (titles, a source) are passed over; any other line
// that is not a rate refuses the whole text. Months from `mesCorrente` on
// are left out.
LeituraSelic importar(const QString& texto, int mesCorrente);

// The Banco Central's reply for the series in JSON: a list of
// {"data": "01/02/2025", "valor": "0.99"}. Every row must be a month and a
// rate; months from `mesCorrente` on are left out.
LeituraSelic lerRespostaBanco(const QByteArray& json, int mesCorrente);

// "0,99", "0.99", "0,99%", "1": hundredths of a percent, for a rate of at
// most two decimals within the bounds; nothing otherwise.
std::optional<int> lerTaxa(const QString& texto);
// "MM/AAAA" (or "M/AAAA"): year * 100 + month.
std::optional<int> lerMes(const QString& texto);

// 99 → "0,99"; 2000 → "20,00".
QString formatarPercentual(int centesimos);
// 202502 → "02/2025".
QString formatarMes(int anoMes);
// Months named for a person: runs of consecutive months as "01/2026 a
// 05/2026", the last two parts joined by "e".
QString descreverMeses(const QList<int>& meses);
// The month after and before year * 100 + month.
int mesSeguinte(int anoMes);
int mesAnterior(int anoMes);

} // namespace TaxasSelic
