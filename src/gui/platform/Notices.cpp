#include "gui/platform/Notices.h"

namespace {
bool g_testMode = false;
QStringList g_shown;

std::function<void(const QString&)>& presenter()
{
    static std::function<void(const QString&)> p;
    return p;
}
} // namespace

void MostrarAviso(const QString& mensagem)
{
    if (g_testMode) {
        g_shown.append(mensagem);
        return;
    }
    if (presenter())
        presenter()(mensagem);
}

void Notices::setPresenter(std::function<void(const QString&)> p)
{
    presenter() = std::move(p);
}

void Notices::setTestMode(bool on)
{
    g_testMode = on;
    g_shown.clear();
}

bool Notices::testMode()
{
    return g_testMode;
}

QStringList Notices::shown()
{
    return g_shown;
}

void Notices::clearShown()
{
    g_shown.clear();
}
