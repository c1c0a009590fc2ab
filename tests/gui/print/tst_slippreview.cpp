// The preview page's viewer: what it shows and its two zooms.

#include "gui/print/SlipPreview.h"

#include "support/SlipFixture.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QScrollBar>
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

    // As a viewer opens a page: at 100 % on its top left corner, at page
    // width on its top. Also when the zoom was chosen before the page came.
    void zoomsOpenOnTheTopOfThePage_data()
    {
        // What the user does after the first page is shown: "100" and
        // "width" the two zoom actions, "down" scrolls to the page's
        // bottom, "page" the next generated page.
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("page width as it opens") << QStringList();
        QTest::newRow("100 %") << QStringList({ "100" });
        QTest::newRow("page width after 100 %") << QStringList({ "100", "width" });
        QTest::newRow("next page at 100 %") << QStringList({ "100", "page" });
        QTest::newRow("next page at page width") << QStringList({ "100", "width", "page" });
        QTest::newRow("next page after scrolling down") << QStringList({ "down", "page" });
        QTest::newRow("100 % after scrolling down") << QStringList({ "down", "100" });
        QTest::newRow("page width after scrolling down at 100 %") << QStringList({ "100", "down", "width" });
    }
    void zoomsOpenOnTheTopOfThePage()
    {
        QFETCH(QStringList, steps);
        SlipPreview preview;
        // The preview page's size in the main window.
        preview.resize(672, 286);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        preview.mostrar(relatorio(valoresComCodigo()));
        auto* vista = preview.visualizador()->findChild<QGraphicsView*>();
        QVERIFY(vista && vista->scene());
        for (const QString& step : steps) {
            QCoreApplication::processEvents();
            if (step == "100")
                preview.tamanhoOriginal();
            else if (step == "width")
                preview.larguraPagina();
            else if (step == "down")
                vista->verticalScrollBar()->setValue(vista->verticalScrollBar()->maximum());
            else
                preview.mostrar(relatorio(valoresSemCodigo()));
        }
        QCoreApplication::processEvents();

        // The viewer's one item is the page; the paper's corner is at its
        // position, its shadow and margin lie around it.
        const QList<QGraphicsItem*> itens = vista->scene()->items();
        QCOMPARE(itens.size(), 1);
        const QPointF canto = itens.first()->pos();
        const QRectF visivel = vista->mapToScene(vista->viewport()->rect()).boundingRect();
        QVERIFY(visivel.height() < itens.first()->boundingRect().height());
        QVERIFY2(visivel.top() <= canto.y(), "the top of the page is not shown");
        QVERIFY2(visivel.left() <= canto.x(), "the left edge of the page is not shown");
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
