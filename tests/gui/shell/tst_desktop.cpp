// The main window under a real window manager (openbox on a private X
// display), driven by real pointer and key input (xdotool): what only a
// window manager changes, which the offscreen tests cannot see.
#include "cadastro/ClientDataSet.h"
#include "cadastro/RegisterTableModel.h"
#include "gui/platform/MessageBox.h"
#include "gui/platform/Notices.h"
#include "gui/register/GridHeaderView.h"
#include "gui/register/GroupPanel.h"
#include "gui/register/RegisterGrid.h"
#include "gui/shell/TfrmMain.h"
#include "gui/windows/TfrmCalculadora.h"

#include "support/XDesktop.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <unistd.h>

namespace {

XDesktop* g_desktop = nullptr;
QByteArray g_whyNoDesktop;

const QByteArray kThreeEntries = R"(<?xml version="1.0" standalone="yes"?>
<DATAPACKET Version="2.0"><METADATA><FIELDS>
<FIELD attrname="ID_ESTAB" fieldtype="string" WIDTH="14"/>
<FIELD attrname="CS_CODPAG" fieldtype="string" WIDTH="6"/>
<FIELD attrname="TX_DADOSCONTRIB" fieldtype="string" WIDTH="200"/>
<FIELD attrname="TP_MAT" fieldtype="string" WIDTH="1"/>
</FIELDS><PARAMS/></METADATA><ROWDATA>
<ROW ID_ESTAB="27182818000129" CS_CODPAG="2100" TX_DADOSCONTRIB="Padaria P&#227;o Quente" TP_MAT="1"/>
<ROW ID_ESTAB="11222333000181" CS_CODPAG="2003" TX_DADOSCONTRIB="Mercado Bom Pre&#231;o" TP_MAT="1"/>
<ROW ID_ESTAB="27182818000129" CS_CODPAG="2100" TX_DADOSCONTRIB="Oficina Central" TP_MAT="1"/>
</ROWDATA></DATAPACKET>
)";

// The tools' words for a point of the screen.
QStringList at(const QPoint& p)
{
    return { QString::number(p.x()), QString::number(p.y()) };
}

} // namespace

// On the way out of a failed test, the screen as it was, for whoever has to
// find out why: into the build folder.
class ScreenOnFailure
{
public:
    ~ScreenOnFailure()
    {
        if (!QTest::currentTestFailed() || !g_desktop || !g_desktop->isRunning())
            return;
        QDir().mkpath(QStringLiteral(GPS_BINARY_DIR "/screenshots"));
        QString name = QString::fromLatin1(QTest::currentTestFunction());
        if (QTest::currentDataTag())
            name += QLatin1Char('-')
                + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        g_desktop->screenshot().save(
            QStringLiteral(GPS_BINARY_DIR "/screenshots/desktop-failed-%1.png").arg(name));
    }
};

// Skips only where the tools are not installed; a display that is installed
// but does not start is a failure.
#define REQUIRE_DESKTOP()                                                                                    \
    do {                                                                                                     \
        if (!XDesktop::missing().isEmpty())                                                                  \
            QSKIP(qPrintable(XDesktop::missing()));                                                          \
        QVERIFY2(                                                                                            \
            g_desktop && g_desktop->isRunning(), "the private desktop did not start: " + g_whyNoDesktop);    \
    } while (false)

class TestDesktop : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir* m_dir = nullptr;

    void writeRegister(const QByteArray& content) const
    {
        QFile f(m_dir->filePath(QStringLiteral("GPSData.xml")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // As the program starts: the splash first, left once it is all built.
    static void startAndEnter(TfrmMain& w)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, 20000));
        QTRY_VERIFY(w.isComplete());
        w.imgEntrarClick();
    }

    // Where a point of a widget of `window` is on the screen, from where the
    // X server has the window: not from where Qt believes it is.
    static QPoint onScreen(QWidget* window, QWidget* widget, const QPoint& point)
    {
        return g_desktop->windowGeometry(window->winId()).topLeft() + widget->mapTo(window, point);
    }

private slots:
    void init()
    {
        MessageBox::setTestMode(true);
        Notices::setTestMode(true);
        m_dir = new QTemporaryDir;
        TfrmMain::setProgramFolderForTest(m_dir->path());
    }
    void cleanup()
    {
        delete TfrmCalculadora::instancia();
        TfrmMain::setProgramFolderForTest(QString());
        delete m_dir;
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    // Right after the start, with the window where it was first placed:
    // dragging the "Cód. Pgto." header onto the group panel groups the list.
    // How the window manager's placement and Qt's first show meet varies
    // from start to start: a few starts, each of them must group.
    void headerDraggedOntoThePanelGroupsAfterAFreshStart_data()
    {
        QTest::addColumn<int>("start");
        for (int start = 1; start <= 8; ++start)
            QTest::addRow("start %d", start) << start;
    }
    void headerDraggedOntoThePanelGroupsAfterAFreshStart()
    {
        REQUIRE_DESKTOP();
        writeRegister(kThreeEntries);
        TfrmMain w(nullptr, TfrmMain::Construction::SplashFirst);
        const ScreenOnFailure screen;
        startAndEnter(w);
        QTRY_COMPARE(w.currentPage()->objectName(), QStringLiteral("tshGrid"));

        RegisterGrid* grid = w.grid();
        GridHeaderView* header = grid->headerView();
        const int column = int(RegisterTableModel::columnFields().indexOf(QStringLiteral("CS_CODPAG")));
        QCOMPARE(
            header->model()->headerData(column, Qt::Horizontal).toString(), QStringLiteral("Cód. Pgto."));
        const QPoint from = onScreen(&w, header->viewport(),
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                header->height() / 2));
        const QPoint to = onScreen(&w, grid->groupPanel(), grid->groupPanel()->rect().center());

        // Pressed, moved in steps as a hand does, released over the panel.
        QStringList drag = { QStringLiteral("mousemove") };
        drag << at(from) << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mousedown")
             << QStringLiteral("1");
        for (int step = 1; step <= 10; ++step) {
            drag << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove")
                 << at(from + (to - from) * step / 10);
        }
        drag << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mouseup")
             << QStringLiteral("1");
        std::unique_ptr<QProcess> tool(g_desktop->startTool(QStringLiteral("xdotool"), drag));
        QTRY_VERIFY_WITH_TIMEOUT(tool->state() == QProcess::NotRunning, 30000);

        QTRY_COMPARE(grid->groupColumns(), QList<int>({ column }));
        QVERIFY(!grid->groupPanel()->showsPlaceholder());
    }

    // The calculator stays over the windows of other programs too, also
    // when one of them is brought to the front over it.
    void calculatorStaysAboveOtherPrograms()
    {
        REQUIRE_DESKTOP();
        TfrmMain w(nullptr, TfrmMain::Construction::SplashFirst);
        const ScreenOnFailure screen;
        startAndEnter(w);
        QTRY_COMPARE(w.currentPage()->objectName(), QStringLiteral("tshGPS"));
        w.actCalculadoraExecute();
        QTRY_VERIFY(TfrmCalculadora::instancia() && TfrmCalculadora::instancia()->isVisible());
        TfrmCalculadora* calculadora = TfrmCalculadora::instancia();
        QVERIFY(QTest::qWaitForWindowExposed(calculadora, 20000));
        const QRect where = g_desktop->windowGeometry(calculadora->winId());
        QVERIFY(where.isValid());

        // Another program's window, larger than the calculator and over it.
        const QRect over = where.adjusted(-60, -60, 60, 60);
        std::unique_ptr<QProcess> other(g_desktop->startTool(QStringLiteral("xmessage"),
            { QStringLiteral("-name"), QStringLiteral("outro"), QStringLiteral("-geometry"),
                QStringLiteral("%1x%2+%3+%4")
                    .arg(over.width())
                    .arg(over.height())
                    .arg(over.x())
                    .arg(over.y()),
                QStringLiteral("Outro programa") }));
        const QByteArray found = g_desktop->run(QStringLiteral("xdotool"),
            { QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--classname"),
                QStringLiteral("^outro$") });
        const quint64 otherWindow = found.split('\n').value(0).trimmed().toULongLong();
        QVERIFY2(otherWindow != 0, "the other program's window did not show");
        g_desktop->run(QStringLiteral("xdotool"),
            { QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(otherWindow) });
        QTest::qWait(500);

        const QList<quint64> stack = g_desktop->stackingOrder();
        QVERIFY(stack.contains(otherWindow));
        QVERIFY2(stack.indexOf(quint64(calculadora->winId())) > stack.indexOf(otherWindow),
            "the calculator is under the other program's window");
        // And on the screen: the calculator's display, not the other window.
        QWidget* display = calculadora->findChild<QWidget*>(QStringLiteral("dxCalcDisplay1"));
        const QPoint centre = where.topLeft() + display->mapTo(calculadora, display->rect().center());
        QCOMPARE(g_desktop->screenshot().pixelColor(centre), QColor(0xA8, 0xBA, 0x7C));
        other->kill();
        other->waitForFinished();
    }
};

// This program opens its windows on X11 itself: the same relaxed string
// checks as a child there (support/X11Program.h), which the sanitizer only
// reads as the program starts, hence the second start.
static void relaxStringChecks(char** argv)
{
    QByteArray asan = qgetenv("ASAN_OPTIONS");
    if (!asan.contains("strict_string_checks=1"))
        return;
    asan.replace("strict_string_checks=1", "strict_string_checks=0");
    qputenv("ASAN_OPTIONS", asan);
    execv("/proc/self/exe", argv);
}

int main(int argc, char** argv)
{
    relaxStringChecks(argv);
    // Without a started desktop the tests must fail, not run on Qt's
    // offscreen screen where no drag can reach them. A busy machine now and
    // then keeps the window manager from taking the screen in time: a fresh
    // display gets another go.
    std::unique_ptr<XDesktop> desktop;
    for (int attempt = 0; attempt < 3 && !desktop && XDesktop::missing().isEmpty(); ++attempt) {
        auto candidate = std::make_unique<XDesktop>();
        if (candidate->start())
            desktop = std::move(candidate);
        else
            g_whyNoDesktop += candidate->errorString().toUtf8() + "; ";
    }
    g_desktop = desktop.get();
    if (desktop)
        desktop->useForQt();
    QApplication app(argc, argv);
    TestDesktop test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktop.moc"
