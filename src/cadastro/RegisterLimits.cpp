#include "cadastro/RegisterLimits.h"

#include "cadastro/DataPacketWriter.h"

#include <QLocale>

namespace RegisterLimits {

namespace {
QString entradas()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(kMaxEntries);
}
} // namespace

qint64 maxFileSize()
{
    static const qint64 size = DataPacketWriter::maxPacketSize(kMaxEntries);
    return size;
}

QString mensagemCheio()
{
    return QStringLiteral("O cadastro já tem %1 contribuintes, o máximo que o programa guarda. "
                          "Exclua um contribuinte antes de incluir outro.")
        .arg(entradas());
}

QString mensagemGrandeDemais()
{
    return QStringLiteral("O cadastro tem mais de %1 contribuintes e não foi gravado. "
                          "Exclua contribuintes e tente de novo.")
        .arg(entradas());
}

} // namespace RegisterLimits
