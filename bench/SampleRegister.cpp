#include "SampleRegister.h"

QList<RegisterEntry> sampleEntries(int count)
{
    static const QString kinds[] = { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") };
    static const QString codes[] = { QStringLiteral("2100"), QStringLiteral("1007"), QStringLiteral("2208") };
    QList<RegisterEntry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int kind = i % 3;
        const int width = kind == 0 ? 14 : kind == 1 ? 11 : 12;
        RegisterEntry e;
        e.idEstab = QString::number(10000000000000LL + qint64(i) * 7919).right(width);
        e.csCodPag = codes[kind];
        e.txDadosContrib
            = QStringLiteral("CONTRIBUINTE Nº %1 — AÇÕES & CIA\r\nRUA SÃO JOÃO, %2\r\n(11) 5555-%3")
                  .arg(i)
                  .arg(i % 2000)
                  .arg(i % 10000, 4, 10, QLatin1Char('0'));
        e.tpMat = kinds[kind];
        entries.append(e);
    }
    return entries;
}
