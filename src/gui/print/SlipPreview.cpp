#include "gui/print/SlipPreview.h"

#include "gui/platform/PrazoImpressao.h"
#include "slip/SlipRenderer.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// The preview draws a PDF-format page and never prints: it has no use for
// the printers Qt would ask the print system for.
std::unique_ptr<QPrinter> impressoraDeDesenho()
{
    const PrazoImpressao::SemServidorNestaThread semServidor;
    return std::make_unique<QPrinter>(QPrinter::HighResolution);
}
} // namespace

SlipPreview::SlipPreview(QWidget* parent)
    : QWidget(parent)
    , m_printer(impressoraDeDesenho())
{
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setPageLayout(SlipRenderer::layoutPagina());

    m_visualizador = new QPrintPreviewWidget(m_printer.get(), this);
    m_visualizador->setObjectName(QStringLiteral("ppViewer1"));
    m_visualizador->setZoomMode(QPrintPreviewWidget::FitToWidth);
    // The page shows on white, not on the viewer's usual grey.
    m_vista = m_visualizador->findChild<QGraphicsView*>();
    if (m_vista && m_vista->scene())
        m_vista->scene()->setBackgroundBrush(Qt::white);
    if (m_vista) {
        m_vista->setAccessibleName(QStringLiteral("Visualização da GPS"));
        m_vista->viewport()->setAccessibleName(m_vista->accessibleName());
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_visualizador);

    connect(m_visualizador, &QPrintPreviewWidget::paintRequested, this, &SlipPreview::desenhar);
    connect(m_visualizador, &QPrintPreviewWidget::previewChanged, this, &SlipPreview::zoomAlterado);
}

SlipPreview::~SlipPreview() = default;

void SlipPreview::mostrar(const SlipReport& relatorio)
{
    m_relatorio = relatorio;
    m_visualizador->updatePreview();
    mostrarInicio();
}

void SlipPreview::mostrarInicio()
{
    // As a viewer opens a page: its top, and at a zoom wider than the view
    // its left edge too. Qt's viewer keeps the middle where it was.
    if (!m_vista)
        return;
    m_vista->horizontalScrollBar()->setValue(m_vista->horizontalScrollBar()->minimum());
    m_vista->verticalScrollBar()->setValue(m_vista->verticalScrollBar()->minimum());
}

void SlipPreview::desenhar(QPrinter* printer)
{
    SlipRenderer::imprimir(*printer, m_relatorio);
}

void SlipPreview::larguraPagina()
{
    m_visualizador->fitToWidth();
    mostrarInicio();
    emit zoomAlterado();
}

void SlipPreview::tamanhoOriginal()
{
    m_visualizador->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_visualizador->setZoomFactor(1.0);
    mostrarInicio();
    emit zoomAlterado();
}

bool SlipPreview::larguraPaginaDisponivel() const
{
    return m_visualizador->zoomMode() != QPrintPreviewWidget::FitToWidth;
}

bool SlipPreview::tamanhoOriginalDisponivel() const
{
    return m_visualizador->zoomMode() != QPrintPreviewWidget::CustomZoom
        || !qFuzzyCompare(m_visualizador->zoomFactor(), 1.0);
}
