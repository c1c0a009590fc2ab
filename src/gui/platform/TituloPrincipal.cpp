#include "gui/platform/TituloPrincipal.h"

namespace {
QString g_titulo;
}

QString TituloPrincipal()
{
    return g_titulo;
}

void setTituloPrincipal(const QString& titulo)
{
    g_titulo = titulo;
}
