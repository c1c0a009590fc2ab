#include "gui/platform/Notices.h"

#include "gui/platform/TestSeam.h"

namespace {
TestSeam<QString>& seam()
{
    static TestSeam<QString> s;
    return s;
}

std::function<void(const QString&)>& presenter()
{
    static std::function<void(const QString&)> p;
    return p;
}
} // namespace

void MostrarAviso(const QString& mensagem)
{
    if (seam().testMode()) {
        seam().record(mensagem);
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
    seam().setTestMode(on);
}

bool Notices::testMode()
{
    return seam().testMode();
}

QStringList Notices::shown()
{
    return seam().shown();
}

void Notices::clearShown()
{
    seam().clearShown();
}
