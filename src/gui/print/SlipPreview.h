#pragma once

#include "slip/SlipReport.h"

#include <QWidget>

#include <memory>

class QGraphicsView;
class QPrintPreviewWidget;
class QPrinter;

// The preview page's viewer: the page as last filled, at page width at
// first and then at whatever zoom the user last chose, each time from the
// page's top left corner.
class SlipPreview : public QWidget
{
    Q_OBJECT

public:
    explicit SlipPreview(QWidget* parent = nullptr);
    ~SlipPreview() override;

    // Shows the page filled with `relatorio`; the zoom stays as it was.
    void mostrar(const SlipReport& relatorio);
    const SlipReport& relatorio() const { return m_relatorio; }

    // actLgPagina and actPg100, and whether each is available: only while
    // its own zoom is not the current one.
    void larguraPagina();
    void tamanhoOriginal();
    bool larguraPaginaDisponivel() const;
    bool tamanhoOriginalDisponivel() const;

    QPrintPreviewWidget* visualizador() const { return m_visualizador; }

signals:
    void zoomAlterado();

private:
    void desenhar(QPrinter* printer);
    void mostrarInicio();

    SlipReport m_relatorio;
    // The preview paints into a PDF printer of its own: showing the page asks
    // nothing of the print system.
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget* m_visualizador = nullptr;
    QGraphicsView* m_vista = nullptr;
};
