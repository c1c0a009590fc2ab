#pragma once

#include "guia/CamposGuia.h"

#include <QHash>
#include <QString>

// The register as the commands see it: only read, never written, and only
// once something is looked up in it. A register that does not exist is an
// empty one; a damaged one answers every look-up with its message.
class RegisterLookup
{
public:
    explicit RegisterLookup(const QString& fileName);

    ConsultaCadastro consultar(const QString& identificador);
    // For LerCamposGuia; the lookup must outlive it.
    Cadastro cadastro();

private:
    void carregar();

    QString m_fileName;
    bool m_carregado = false;
    QString m_erro;
    QHash<QString, QString> m_textos;
};
