#pragma once

#include "slip/SlipReport.h"

#include <QList>
#include <QString>

#include <memory>

// The slip page as a PDF file, painted by the renderer that prints it: A4
// with the page's margins, text in embedded fonts, bars as filled
// rectangles, no image. A file appears whole or not at all, through
// OutputFile: a full disk or a refused folder leaves nothing behind and an
// older file of that name as it was; only a regular file is replaced, with
// its owner, group and permissions; a link, a device, a pipe, a socket or a
// folder at the name is refused, and so is a file to protect. Any thread
// may write its own file.
class SlipPdf
{
public:
    // A file a slip must never take the place of, under any name, and what
    // it is, for the message: "o cadastro de contribuintes".
    struct Protegido
    {
        QString arquivo;
        QString descricao;
    };

    // The document's title for a slip: "GPS 2100 11/2026 27.182.818/0001-29".
    static QString titulo(const SlipReport& relatorio);
    // The name a slip's file is offered under: "GPS 2100 11-2026 27182818000129.pdf".
    static QString nomeArquivo(const SlipReport& relatorio);

    // The documents' creator: the product name and the version of this
    // executable ("Emissor de GPS 1.4.1.0"), the same for the window and the
    // commands.
    static QString criador(const QString& executavel);

    // One slip on one page, titled after it. False when the file was not
    // written, with what to tell the user in `erro`.
    static bool gravar(const QString& arquivo, const SlipReport& relatorio, const QString& criador,
        QString* erro = nullptr, const QList<Protegido>& protegidos = {});

    // Why a file cannot be written there, in words a user can act on, from
    // what is known of its folder; `erroSistema` when nothing plainer is.
    static QString motivo(const QString& arquivo, const QString& erroSistema);

    // A file of many slips, a page each, written as they are added. Nothing
    // of it stays unless concluir() succeeds.
    SlipPdf(const QString& arquivo, const QString& titulo, const QString& criador,
        const QList<Protegido>& protegidos = {});
    ~SlipPdf();
    SlipPdf(const SlipPdf&) = delete;
    SlipPdf& operator=(const SlipPdf&) = delete;

    bool adicionar(const SlipReport& relatorio);
    // Finishes the document and puts it in its place.
    bool concluir();
    int paginas() const { return m_paginas; }
    // Why the file was not written, for the user; empty while all is well.
    QString erro() const { return m_erro; }

private:
    struct Estado;

    bool falhou();
    // Why the file was refused or not written, for the message.
    QString motivoDoNome() const;

    QString m_arquivo;
    QList<Protegido> m_protegidos;
    std::unique_ptr<Estado> m_estado;
    int m_paginas = 0;
    QString m_erro;
};
