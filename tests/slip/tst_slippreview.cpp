// The preview page's viewer: what it shows and its two zooms.

#include "slip/SlipPreview.h"

#include "slip/SlipFixture.h"

#include <QPrintPreviewWidget>
#include <QSignalSpy>
#include <QtTest>

using namespace SlipFixture;

class TestSlipPreview : public QObject
{
    Q_OBJECT

    static QImage imagem(SlipPreview& preview)
    {
        QCoreApplication::processEvents();
        return preview.visualizador()->grab().toImage();
    }

private slots:
    void comecaNaLarguraDaPagina()
    {
        SlipPreview preview;
        preview.resize(800, 600);
        preview.show();
        preview.mostrar(relatorio(valoresComCodigo()));
        QCOMPARE(preview.visualizador()->zoomMode(), QPrintPreviewWidget::FitToWidth);
        QVERIFY(!preview.larguraPaginaDisponivel());
        QVERIFY(preview.tamanhoOriginalDisponivel());
        QCOMPARE(preview.visualizador()->pageCount(), 1);
        // On white, not the viewer's usual grey.
        QCOMPARE(imagem(preview).pixelColor(2, 2), QColor(Qt::white));
    }

    void zoomsTrocamADisponibilidade()
    {
        SlipPreview preview;
        preview.resize(800, 600);
        preview.show();
        preview.mostrar(relatorio(valoresComCodigo()));
        QSignalSpy alterado(&preview, &SlipPreview::zoomAlterado);

        preview.tamanhoOriginal();
        QCOMPARE(preview.visualizador()->zoomFactor(), 1.0);
        QVERIFY(preview.larguraPaginaDisponivel());
        QVERIFY(!preview.tamanhoOriginalDisponivel());

        preview.larguraPagina();
        QCOMPARE(preview.visualizador()->zoomMode(), QPrintPreviewWidget::FitToWidth);
        QVERIFY(!preview.larguraPaginaDisponivel());
        QVERIFY(preview.tamanhoOriginalDisponivel());
        QVERIFY(alterado.count() >= 2);
    }

    // Another zoom than the two actions' leaves both available.
    void outroZoomDeixaAsDuasAcoes()
    {
        SlipPreview preview;
        preview.mostrar(relatorio(valoresComCodigo()));
        preview.visualizador()->setZoomMode(QPrintPreviewWidget::CustomZoom);
        preview.visualizador()->setZoomFactor(1.5);
        QVERIFY(preview.larguraPaginaDisponivel());
        QVERIFY(preview.tamanhoOriginalDisponivel());
    }

    void zoomMantidoNaProximaGeracao()
    {
        SlipPreview preview;
        preview.resize(800, 600);
        preview.show();
        preview.mostrar(relatorio(valoresComCodigo()));
        preview.tamanhoOriginal();
        preview.mostrar(relatorio(valoresSemCodigo()));
        QCOMPARE(preview.visualizador()->zoomMode(), QPrintPreviewWidget::CustomZoom);
        QCOMPARE(preview.visualizador()->zoomFactor(), 1.0);
        QVERIFY(!preview.tamanhoOriginalDisponivel());
    }

    // The viewer shows the page as last filled, not an earlier one.
    void mostraOUltimoRelatorio()
    {
        SlipPreview preview;
        preview.resize(800, 1100);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        const SlipReport com = relatorio(valoresComCodigo());
        const SlipReport sem = relatorio(valoresSemCodigo());

        preview.mostrar(com);
        const QImage primeira = imagem(preview);
        preview.mostrar(sem);
        QCOMPARE(preview.relatorio(), sem);
        const QImage segunda = imagem(preview);
        QVERIFY(segunda != primeira);
        preview.mostrar(com);
        QCOMPARE(imagem(preview), primeira);
    }
};

QTEST_MAIN(TestSlipPreview)
#include "tst_slippreview.moc"
