#include "gui/platform/Notices.h"

#include "gui/platform/TestSeam.h"

namespace {
struct Aviso
{
    QString mensagem;
    QPointer<QWidget> campo;
};

TestSeam<Aviso>& seam()
{
    static TestSeam<Aviso> s;
    return s;
}

Notices::Presenter& presenter()
{
    static Notices::Presenter p;
    return p;
}
} // namespace

void MostrarAviso(const QString& mensagem, QWidget* campo)
{
    if (seam().testMode()) {
        seam().record({ mensagem, campo });
        return;
    }
    if (presenter())
        presenter()(mensagem, campo);
}

void Notices::setPresenter(Presenter p)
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
    QStringList mensagens;
    for (const Aviso& aviso : seam().shown())
        mensagens << aviso.mensagem;
    return mensagens;
}

QList<QPointer<QWidget>> Notices::fields()
{
    QList<QPointer<QWidget>> campos;
    for (const Aviso& aviso : seam().shown())
        campos << aviso.campo;
    return campos;
}

void Notices::clearShown()
{
    seam().clearShown();
}
