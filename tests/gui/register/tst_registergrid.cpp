#include "cadastro/ClientDataSet.h"
#include "cadastro/GroupingProxyModel.h"
#include "cadastro/RegisterOperations.h"
#include "gui/register/GridHeaderView.h"
#include "gui/register/GridTreeView.h"
#include "gui/register/GroupPanel.h"
#include "gui/register/RegisterGrid.h"

#include <QMimeData>
#include <QToolButton>
#include <QtTest>

namespace {
RegisterEntry entry(const QString& id, const QString& code, const QString& name, const QString& kind)
{
    return { id, code, name, kind };
}

QList<RegisterEntry> sample()
{
    return {
        entry("11222333000181", "2100", "CARLOS", "1"),
        entry("12345678901", "1007", "ANA", "2"),
        entry("98765432000198", "2100", "BETO", "1"),
        entry("123456789012", "2208", "DORA", "3"),
        entry("10987654321", "1007", "ELIAS", "2"),
    };
}

void dropColumn(QWidget* target, int column)
{
    QMimeData mime;
    mime.setData(GridHeaderView::columnMimeType, QByteArray::number(column));
    const QPoint pos(target->width() - 5, target->height() / 2);
    QDragEnterEvent enter(pos, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(pos), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
}

QColor pixel(QWidget* widget, QPoint pos)
{
    return widget->grab().toImage().pixelColor(pos);
}
} // namespace

class TestRegisterGrid : public QObject
{
    Q_OBJECT

private:
    ClientDataSet* m_table = nullptr;
    RegisterGrid* m_grid = nullptr;

    GroupingProxyModel* proxy() const { return m_grid->groupingModel(); }
    GridTreeView* view() const { return m_grid->view(); }
    int viewSourceRow() const { return proxy()->sourceRow(view()->currentIndex()); }
    RegisterOperations::Disponibilidade availability() const
    {
        return RegisterOperations(m_table).disponibilidade(m_grid->hasSelectedRow(), m_grid->isGrouped());
    }

private slots:
    void init()
    {
        m_table = new ClientDataSet(this);
        QVERIFY(m_table->setEntries(sample()));
        m_grid = new RegisterGrid;
        m_grid->setDataSet(m_table);
        m_grid->resize(672, 280);
        m_grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_grid));
    }
    void cleanup()
    {
        delete m_grid;
        delete m_table;
    }

    void startsUngroupedInTableOrderOnTheFirstRow()
    {
        QCOMPARE(m_grid->groupPanel()->placeholderText(),
            QString("Arraste o cabeçalho da coluna para este painel para agrupar"));
        QVERIFY(m_grid->groupPanel()->showsPlaceholder());
        QVERIFY(!m_grid->isGrouped());
        QCOMPARE(proxy()->sortColumn(), -1);
        QCOMPARE(viewSourceRow(), 0);
        QVERIFY(m_grid->hasSelectedRow());
        QCOMPARE(view()->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(view()->editTriggers(), QAbstractItemView::NoEditTriggers);
        const RegisterOperations::Disponibilidade d = availability();
        QVERIFY(d.actEditar && d.actExcluir);
        QVERIFY(!d.actRetrair && !d.actExpandir);
    }

    void columnsFillTheWidthExactly_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("design") << 672;
        QTest::newRow("narrow") << 301;
        QTest::newRow("wide") << 1333;
    }
    void columnsFillTheWidthExactly()
    {
        QFETCH(int, width);
        m_grid->resize(width, 280);
        QCoreApplication::processEvents();
        const QHeaderView* header = view()->header();
        QCOMPARE(header->count(), 3);
        QCOMPARE(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2),
            view()->viewport()->width());
        // The middle column keeps its share: 379 of 648.
        QVERIFY(qAbs(header->sectionSize(1) - view()->viewport()->width() * 379 / 648) <= 1);
        const QList<int> exact = GridTreeView::proportionalWidths({ 146, 379, 123 }, 648);
        QCOMPARE(exact, QList<int>({ 146, 379, 123 }));
    }

    void focusFollowsTheTableAndBack()
    {
        QVERIFY(m_table->setCurrentIndex(3));
        QCOMPARE(viewSourceRow(), 3);
        // A click on a row moves the table.
        const QRect second = view()->visualRect(proxy()->indexOfSourceRow(1, 1));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(m_table->currentIndex(), 1);
        QTest::keyClick(view(), Qt::Key_Down);
        QCOMPARE(m_table->currentIndex(), 2);
        // Deleting moves both to the next entry.
        QVERIFY(m_table->deleteCurrent());
        QCOMPARE(viewSourceRow(), 2);
        QCOMPARE(view()->currentIndex().siblingAtColumn(1).data().toString(), QString("DORA"));
    }

    void sortsByHeaderClick()
    {
        QHeaderView* header = view()->header();
        const QPoint name(header->sectionViewportPosition(1) + 20, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, name);
        QCOMPARE(proxy()->sortColumn(), 1);
        QCOMPARE(proxy()->sortOrder(), Qt::AscendingOrder);
        QCOMPARE(proxy()->index(0, 1).data().toString(), QString("ANA"));
        // The focus stays on the table's current row wherever it went.
        QCOMPARE(viewSourceRow(), m_table->currentIndex());
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, name);
        QCOMPARE(proxy()->sortOrder(), Qt::DescendingOrder);
        QCOMPARE(proxy()->index(0, 1).data().toString(), QString("ELIAS"));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::ControlModifier, name);
        QCOMPARE(proxy()->sortColumn(), -1);
        QCOMPARE(proxy()->index(0, 1).data().toString(), QString("CARLOS"));
    }

    void groupsByDroppingAHeaderAndUngroups()
    {
        QSignalSpy grouping(m_grid, &RegisterGrid::groupingChanged);
        QVERIFY(!availability().actRetrair);
        dropColumn(m_grid->groupPanel(), 2);
        QCOMPARE(m_grid->groupColumns(), QList<int>({ 2 }));
        QVERIFY(!m_grid->groupPanel()->showsPlaceholder());
        QCOMPARE(grouping.size(), 1);
        QVERIFY(availability().actRetrair && availability().actExpandir);

        // Three groups; only the current row's group is open and the row stays focused.
        QCOMPARE(proxy()->rowCount(), 3);
        const QModelIndex g2100 = proxy()->index(1, 0);
        QVERIFY(view()->isExpanded(g2100));
        QVERIFY(!view()->isExpanded(proxy()->index(0, 0)));
        QVERIFY(view()->isFirstColumnSpanned(1, QModelIndex()));
        QCOMPARE(viewSourceRow(), 0);
        QVERIFY(m_grid->hasSelectedRow());

        // Second level, then the remove button of the first one.
        dropColumn(m_grid->groupPanel(), 1);
        QCOMPARE(m_grid->groupColumns(), QList<int>({ 2, 1 }));
        auto* remove = m_grid->groupPanel()->findChild<QToolButton*>("removeGroup2");
        QVERIFY(remove);
        remove->click();
        QCOMPARE(m_grid->groupColumns(), QList<int>({ 1 }));

        // A group button dropped back on the headers ungroups its column.
        dropColumn(view()->header()->viewport(), 1);
        QVERIFY(!m_grid->isGrouped());
        QVERIFY(m_grid->groupPanel()->showsPlaceholder());
        QCOMPARE(proxy()->rowCount(), 5);
        QVERIFY(!availability().actRetrair);
        QCOMPARE(viewSourceRow(), 0);
    }

    void collapseAndExpandAll()
    {
        m_grid->groupBy(2);
        m_grid->groupBy(1);
        QVERIFY(m_table->setCurrentIndex(4));
        m_grid->collapseAll();
        for (const QModelIndex& group : proxy()->groupIndexes())
            QVERIFY(!view()->isExpanded(group));
        // The focus went to the closed group: no entry row is selected.
        QVERIFY(proxy()->isGroup(view()->currentIndex()));
        QVERIFY(!m_grid->hasSelectedRow());
        QVERIFY(!availability().actEditar);
        QCOMPARE(m_table->currentIndex(), 4);

        m_grid->expandAll();
        for (const QModelIndex& group : proxy()->groupIndexes())
            QVERIFY(view()->isExpanded(group));

        // Open and closed groups stay so when the table changes.
        const QModelIndex g2208 = proxy()->index(2, 0);
        view()->collapse(g2208);
        QVERIFY(m_table->setCurrentIndex(0));
        QVERIFY(m_table->edit());
        QVERIFY(m_table->setFieldText("TX_DADOSCONTRIB", "CARLA"));
        QVERIFY(m_table->post());
        QVERIFY(!view()->isExpanded(proxy()->index(2, 0)));
        QVERIFY(view()->isExpanded(proxy()->index(1, 0)));
    }

    void doubleClickAndEnter()
    {
        QSignalSpy doubleClicked(m_grid, &RegisterGrid::rowDoubleClicked);
        QSignalSpy enter(m_grid, &RegisterGrid::enterPressed);
        const QRect row = view()->visualRect(proxy()->indexOfSourceRow(2, 0));
        QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(doubleClicked.size(), 1);
        QCOMPARE(m_table->currentIndex(), 2);
        QTest::keyClick(view(), Qt::Key_Return);
        QCOMPARE(enter.size(), 1);

        // On a group row they open or close it instead.
        m_grid->groupBy(2);
        const QModelIndex g1007 = proxy()->index(0, 0);
        QVERIFY(!view()->isExpanded(g1007));
        QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, view()->visualRect(g1007).center());
        QVERIFY(view()->isExpanded(g1007));
        view()->setCurrentIndex(g1007);
        QTest::keyClick(view(), Qt::Key_Enter);
        QVERIFY(!view()->isExpanded(g1007));
        // A click on its arrow opens it too; a click elsewhere on it does not.
        const QRect groupRow = view()->visualRect(g1007);
        QTest::mouseClick(
            view()->viewport(), Qt::LeftButton, {}, groupRow.topLeft() + QPoint(6, groupRow.height() / 2));
        QVERIFY(view()->isExpanded(g1007));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, groupRow.center());
        QVERIFY(view()->isExpanded(g1007));
        QCOMPARE(doubleClicked.size(), 1);
        QCOMPARE(enter.size(), 1);
        // The table never changed.
        QCOMPARE(m_table->entries(), sample());
    }

    void emptyRegister()
    {
        QSignalSpy doubleClicked(m_grid, &RegisterGrid::rowDoubleClicked);
        QSignalSpy enter(m_grid, &RegisterGrid::enterPressed);
        m_grid->groupBy(2);
        QVERIFY(m_table->setEntries({}));
        QVERIFY(!m_grid->hasSelectedRow());
        QVERIFY(!availability().actEditar);
        QVERIFY(!availability().actRetrair);
        // Not checked for availability: the main window opens an empty entry page.
        QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, QPoint(50, 50));
        QTest::keyClick(view(), Qt::Key_Return);
        QCOMPARE(doubleClicked.size(), 1);
        QCOMPARE(enter.size(), 1);
    }

    void colours()
    {
        view()->setFocus();
        QApplication::setActiveWindow(m_grid);
        QTRY_VERIFY(view()->hasFocus());
        m_grid->groupBy(2);
        QCoreApplication::processEvents();

        const QPoint origin = view()->viewport()->mapTo(m_grid, QPoint(0, 0));
        const QRect selected = view()->visualRect(proxy()->indexOfSourceRow(0, 1)).translated(origin);
        const QRect plain = view()->visualRect(proxy()->indexOfSourceRow(2, 1)).translated(origin);
        const QRect group = view()->visualRect(proxy()->index(0, 0)).translated(origin);
        const QPoint empty
            = view()->viewport()->mapTo(m_grid, view()->viewport()->rect().bottomRight() - QPoint(5, 5));
        const QPoint header = view()->header()->mapTo(m_grid, QPoint(60, 3));
        const QPoint panel
            = m_grid->groupPanel()->mapTo(m_grid, QPoint(m_grid->groupPanel()->width() - 5, 3));

        const QPoint inSelected(selected.right() - 8, selected.center().y());
        QCOMPARE(pixel(m_grid, inSelected), QColor(129, 87, 63));
        QCOMPARE(pixel(m_grid, QPoint(plain.right() - 8, plain.center().y())), QColor(234, 230, 221));
        QCOMPARE(pixel(m_grid, group.topRight() + QPoint(-3, 2)), QColor(162, 141, 104));
        QCOMPARE(pixel(m_grid, empty), QColor(255, 242, 204));
        QCOMPARE(pixel(m_grid, header), QColor(213, 204, 187));
        QCOMPARE(pixel(m_grid, panel), QColor(162, 141, 104));

        view()->clearFocus();
        QTRY_VERIFY(!view()->hasFocus());
        QCOMPARE(pixel(m_grid, inSelected), QColor(55, 89, 56));
    }
};

QTEST_MAIN(TestRegisterGrid)
#include "tst_registergrid.moc"
