#include "cadastro/RegisterLookup.h"

#include "cadastro/RegisterFile.h"

RegisterLookup::RegisterLookup(const QString& fileName)
    : m_fileName(fileName)
{
}

void RegisterLookup::carregar()
{
    m_carregado = true;
    QList<RegisterEntry> entradas;
    QString motivo;
    if (RegisterFile::readEntries(m_fileName, &entradas, &motivo) == RegisterFile::LoadResult::Damaged) {
        m_erro = RegisterFile::mensagemDanificado;
        return;
    }
    m_textos.reserve(entradas.size());
    for (const RegisterEntry& e : entradas)
        m_textos.insert(e.idEstab, e.txDadosContrib);
}

ConsultaCadastro RegisterLookup::consultar(const QString& identificador)
{
    if (!m_carregado)
        carregar();
    if (!m_erro.isEmpty())
        return { std::nullopt, m_erro };
    const auto it = m_textos.constFind(identificador);
    if (it == m_textos.constEnd())
        return {};
    return { *it, QString() };
}

Cadastro RegisterLookup::cadastro()
{
    return [this](const QString& identificador) { return consultar(identificador); };
}
