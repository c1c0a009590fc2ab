// The main window under a real window manager (openbox on a private X
// display), driven by real pointer and key input (xdotool): what only a
// window manager changes, which the offscreen tests cannot see.
#include "platform/MessageBox.h"
#include "platform/Notices.h"
#include "register/ClientDataSet.h"
#include "register/GridHeaderView.h"
#include "register/GroupPanel.h"
#include "register/RegisterGrid.h"
#include "register/RegisterTableModel.h"
#include "shell/TfrmMain.h"
#include "windows/TfrmCalculadora.h"

#include "support/XDesktop.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace {

XDesktop* g_desktop = nullptr;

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

// Skips only where the tools are not installed; a display that is installed
// but does not start is a failure.
#define REQUIRE_DESKTOP()                                                                                    \
    do {                                                                                                     \
        if (!XDesktop::missing().isEmpty())                                                                  \
            QSKIP(qPrintable(XDesktop::missing()));                                                          \
        QVERIFY2(g_desktop->isRunning(), qPrintable(g_desktop->errorString()));                              \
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

    // As the program starts: the splash first, then Enter typed on it.
    static void startAndEnter(TfrmMain& w)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(w.isComplete());
        g_desktop->run(QStringLiteral("xdotool"),
            { QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(w.winId()),
                QStringLiteral("key"), QStringLiteral("Return") });
        QTRY_VERIFY(w.splash().entered());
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
        for (int start = 1; start <= 5; ++start)
            QTest::addRow("start %d", start) << start;
    }
    void headerDraggedOntoThePanelGroupsAfterAFreshStart()
    {
        REQUIRE_DESKTOP();
        writeRegister(kThreeEntries);
        TfrmMain w(nullptr, TfrmMain::Construction::SplashFirst);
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
};

int main(int argc, char** argv)
{
    XDesktop desktop;
    g_desktop = &desktop;
    if (XDesktop::missing().isEmpty() && desktop.start())
        desktop.useForQt();
    QApplication app(argc, argv);
    TestDesktop test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktop.moc"
