// On a dense screen (two device pixels to the point unless QT_SCALE_FACTOR
// says otherwise) every picture is drawn at the screen's device pixels, not
// enlarged from one drawn for one pixel to the point. Leaves screenshots of
// the opening and entry pages in the build folder.
#include "gui/shell/TfrmMain.h"
#include "gui/windows/TAboutBox.h"
#include "support/RegisterFixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

qreal screenRatio()
{
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

QString screenshot(const QString& name)
{
    const QString folder = QStringLiteral(GPS_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    return QStringLiteral("%1/%2-%3x.png").arg(folder, name).arg(screenRatio());
}

} // namespace

class TestHiDpi : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // A picture as the screen shows it: as many device pixels to the point
    // as the screen has, and that many times the label's size.
    static void drawnForTheScreen(const QLabel* label)
    {
        QVERIFY(label);
        const QPixmap picture = label->pixmap();
        QVERIFY2(!picture.isNull(), qPrintable(label->objectName()));
        QCOMPARE(picture.devicePixelRatio(), screenRatio());
        QCOMPARE(picture.size(), label->size() * screenRatio());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TfrmMain::setProgramFolderForTest(m_dir.path());
        QFile f(m_dir.filePath(QStringLiteral("GPSData.xml")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kOneEntry);
    }

    void splashAndEntrar()
    {
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.devicePixelRatioF(), screenRatio());
        drawnForTheScreen(w.findChild<QLabel*>(QStringLiteral("Image3")));
        auto* entrar = w.findChild<QLabel*>(QStringLiteral("imgEntrar"));
        QTRY_VERIFY_WITH_TIMEOUT(!entrar->pixmap().isNull(), 10000);
        drawnForTheScreen(entrar);
        QTRY_VERIFY_WITH_TIMEOUT(entrar->isVisible(), 10000);
        w.grab().save(screenshot(QStringLiteral("abertura")));
    }

    void logoToolbarsAndEntryPage()
    {
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.imgEntrarClick();
        // The logo in each page's header.
        for (const char* logo : { "Image1", "Image2", "Image4" })
            drawnForTheScreen(w.findChild<QLabel*>(QString::fromLatin1(logo)));
        int botoes = 0;
        for (QToolBar* barra : w.findChildren<QToolBar*>()) {
            for (QToolButton* botao : barra->findChildren<QToolButton*>()) {
                if (!botao->defaultAction() || botao->icon().isNull())
                    continue;
                ++botoes;
                const QPixmap icone = botao->icon().pixmap(barra->iconSize(), screenRatio());
                QCOMPARE(icone.size(), barra->iconSize() * screenRatio());
            }
        }
        QCOMPARE(botoes, 20);

        w.aclMainUpdate();
        QAction* editar = w.findChild<QAction*>(QStringLiteral("actEditar"));
        QVERIFY(editar && editar->isEnabled());
        editar->trigger();
        QTest::qWait(50);
        w.grab().save(screenshot(QStringLiteral("entrada")));
    }

    void emblem()
    {
        const QPixmap emblema = TAboutBox::emblema();
        QCOMPARE(emblema.devicePixelRatio(), screenRatio());
        QCOMPARE(emblema.size(), QSize(48, 36) * screenRatio());
    }
};

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestHiDpi test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"
