#include "guia/CalendarioBancario.h"

namespace {

struct FeriadoFixo
{
    int dia;
    int mes;
    const char* nome;
    // The first year it is a national holiday.
    int desde;
};

// Lei 662/1949 and the laws that added to it: 12 October by Lei 6.802/1980,
// 20 November by Lei 14.759/2023.
constexpr FeriadoFixo kFeriadosFixos[] = {
    { 1, 1, "Confraternização Universal", 0 },
    { 21, 4, "Tiradentes", 0 },
    { 1, 5, "Dia do Trabalho", 0 },
    { 7, 9, "Independência do Brasil", 0 },
    { 12, 10, "Nossa Senhora Aparecida", 1980 },
    { 2, 11, "Finados", 0 },
    { 15, 11, "Proclamação da República", 0 },
    { 20, 11, "Dia Nacional de Zumbi e da Consciência Negra", 2024 },
    { 25, 12, "Natal", 0 },
};

// The movable days the national bank calendar closes, by their distance
// from Easter Sunday.
QString feriadoMovel(const QDate& data)
{
    const qint64 dias = CalendarioBancario::pascoa(data.year()).daysTo(data);
    if (dias == -48 || dias == -47)
        return QStringLiteral("Carnaval");
    if (dias == -3 && data.year() < 2000)
        return QStringLiteral("Quinta-feira Santa");
    if (dias == -2)
        return QStringLiteral("Sexta-feira da Paixão");
    if (dias == 60)
        return QStringLiteral("Corpus Christi");
    return {};
}

CalendarioBancario& calendarioAtual()
{
    static CalendarioBancario calendario;
    return calendario;
}

} // namespace

QString CalendarioBancario::semExpediente(const QDate& data) const
{
    if (!data.isValid())
        return {};
    if (data.dayOfWeek() == Qt::Saturday)
        return QStringLiteral("sábado");
    if (data.dayOfWeek() == Qt::Sunday)
        return QStringLiteral("domingo");
    for (const FeriadoFixo& f : kFeriadosFixos) {
        if (f.dia == data.day() && f.mes == data.month() && data.year() >= f.desde)
            return QStringLiteral("feriado nacional (%1)").arg(QString::fromUtf8(f.nome));
    }
    const QString movel = feriadoMovel(data);
    if (!movel.isEmpty())
        return movel;
    if (m_locais.contains(data) || m_locaisAnuais.contains(data.month() * 100 + data.day()))
        return QStringLiteral("feriado local");
    return {};
}

QDate CalendarioBancario::proximoDiaUtil(const QDate& data) const
{
    QDate d = data.addDays(1);
    while (d.isValid() && !diaUtil(d))
        d = d.addDays(1);
    return d;
}

QDate CalendarioBancario::diaUtilAnterior(const QDate& data) const
{
    QDate d = data.addDays(-1);
    while (d.isValid() && !diaUtil(d))
        d = d.addDays(-1);
    return d;
}

void CalendarioBancario::adicionarFeriadoLocal(const QDate& data)
{
    if (data.isValid())
        m_locais.insert(data);
}

void CalendarioBancario::adicionarFeriadoLocalAnual(int dia, int mes)
{
    m_locaisAnuais.insert(mes * 100 + dia);
}

QDate CalendarioBancario::pascoa(int ano)
{
    // The anonymous Gregorian computus (Meeus, Jones, Butcher).
    const int a = ano % 19;
    const int b = ano / 100;
    const int c = ano % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int mes = (h + l - 7 * m + 114) / 31;
    const int dia = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(ano, mes, dia);
}

const CalendarioBancario& CalendarioBancario::atual()
{
    return calendarioAtual();
}

void CalendarioBancario::definirAtual(const CalendarioBancario& calendario)
{
    calendarioAtual() = calendario;
}
