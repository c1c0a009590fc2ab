#include "cadastro/ClientDataSet.h"
#include "cadastro/GroupingProxyModel.h"
#include "cadastro/RegisterTableModel.h"

#include <QAbstractItemModelTester>
#include <QtTest>

namespace {
RegisterEntry entry(const QString& id, const QString& code, const QString& name, const QString& kind)
{
    return { id, code, name, kind };
}

// Display text of a row's column, or the group caption.
QString text(const QAbstractItemModel& model, int row, int column, const QModelIndex& parent = {})
{
    return model.index(row, column, parent).data().toString();
}

QStringList rowTexts(const QAbstractItemModel& model, const QModelIndex& parent, int column)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(parent); ++row)
        result << text(model, row, column, parent);
    return result;
}
} // namespace

class TestGroupingProxyModel : public QObject
{
    Q_OBJECT

private:
    ClientDataSet* m_table = nullptr;
    RegisterTableModel* m_source = nullptr;
    GroupingProxyModel* m_proxy = nullptr;
    QAbstractItemModelTester* m_tester = nullptr;

private slots:
    void init()
    {
        m_table = new ClientDataSet(this);
        QVERIFY(m_table->setEntries({
            entry("11222333000181", "2100", "CARLOS\r\nRua 1", "1"),
            entry("12345678901", "1007", "ANA", "2"),
            entry("98765432000198", "2100", "BETO", "1"),
            entry("123456789012", "2208", "DORA", "3"),
            entry("10987654321", "1007", "ANA", "2"),
        }));
        m_source = new RegisterTableModel(m_table, this);
        m_proxy = new GroupingProxyModel(this);
        m_proxy->setSourceModel(m_source);
        // Checks every structural change of the tree for consistency.
        m_tester = new QAbstractItemModelTester(
            m_proxy, QAbstractItemModelTester::FailureReportingMode::QtTest, this);
    }
    void cleanup()
    {
        delete m_tester;
        delete m_proxy;
        delete m_source;
        delete m_table;
    }

    void tableModelColumns()
    {
        QCOMPARE(m_source->columnCount(), 3);
        QCOMPARE(m_source->headerData(0, Qt::Horizontal).toString(), QString("Identificação"));
        QCOMPARE(m_source->headerData(1, Qt::Horizontal).toString(), QString("Dados do Contribuinte"));
        QCOMPARE(m_source->headerData(2, Qt::Horizontal).toString(), QString("Cód. Pgto."));
        QCOMPARE(text(*m_source, 0, 0), QString("11.222.333/0001-81"));
        QCOMPARE(text(*m_source, 0, 1), QString("CARLOS"));
        QCOMPARE(text(*m_source, 3, 0), QString("12.345.67890/12"));
        QVERIFY(!(m_source->flags(m_source->index(0, 1)) & Qt::ItemIsEditable));
        QVERIFY(!m_source->setData(m_source->index(0, 1), "x"));
        QCOMPARE(RegisterTableModel::columnWidths(), QList<int>({ 146, 379, 123 }));
    }

    void flatInTableOrder()
    {
        QCOMPARE(m_proxy->rowCount(), 5);
        QCOMPARE(m_proxy->columnCount(), 3);
        QCOMPARE(rowTexts(*m_proxy, {}, 1), QStringList({ "CARLOS", "ANA", "BETO", "DORA", "ANA" }));
        QVERIFY(!m_proxy->isGrouped());
        QVERIFY(m_proxy->groupIndexes().isEmpty());
        for (int row = 0; row < 5; ++row) {
            QCOMPARE(m_proxy->sourceRow(m_proxy->index(row, 2)), row);
            QCOMPARE(m_proxy->indexOfSourceRow(row, 1), m_proxy->index(row, 1));
        }
    }

    void sortingIsStableAndReversible()
    {
        m_proxy->sort(1, Qt::AscendingOrder);
        QCOMPARE(rowTexts(*m_proxy, {}, 1), QStringList({ "ANA", "ANA", "BETO", "CARLOS", "DORA" }));
        // Equal names keep table order.
        QCOMPARE(m_proxy->sourceRow(m_proxy->index(0, 0)), 1);
        QCOMPARE(m_proxy->sourceRow(m_proxy->index(1, 0)), 4);
        m_proxy->sort(1, Qt::DescendingOrder);
        QCOMPARE(rowTexts(*m_proxy, {}, 1), QStringList({ "DORA", "CARLOS", "BETO", "ANA", "ANA" }));
        m_proxy->sort(-1);
        QCOMPARE(rowTexts(*m_proxy, {}, 1), QStringList({ "CARLOS", "ANA", "BETO", "DORA", "ANA" }));
    }

    void groupsByOneColumn()
    {
        m_proxy->addGroupColumn(2);
        QVERIFY(m_proxy->isGrouped());
        QCOMPARE(rowTexts(*m_proxy, {}, 0),
            QStringList({ "Cód. Pgto. : 1007", "Cód. Pgto. : 2100", "Cód. Pgto. : 2208" }));
        const QModelIndex g2100 = m_proxy->index(1, 0);
        QVERIFY(m_proxy->isGroup(g2100));
        QCOMPARE(m_proxy->sourceRow(g2100), -1);
        QCOMPARE(text(*m_proxy, 1, 1), QString());
        // Rows of a group keep table order.
        QCOMPARE(rowTexts(*m_proxy, g2100, 1), QStringList({ "CARLOS", "BETO" }));
        const QModelIndex beto = m_proxy->indexOfSourceRow(2);
        QCOMPARE(beto.parent(), g2100);
        QCOMPARE(beto.data(GroupingProxyModel::LevelRole).toInt(), 1);

        m_proxy->sort(1, Qt::DescendingOrder);
        QCOMPARE(rowTexts(*m_proxy, m_proxy->index(1, 0), 1), QStringList({ "CARLOS", "BETO" }));
        m_proxy->sort(2, Qt::DescendingOrder);
        QCOMPARE(rowTexts(*m_proxy, {}, 0),
            QStringList({ "Cód. Pgto. : 2208", "Cód. Pgto. : 2100", "Cód. Pgto. : 1007" }));
    }

    void groupsByTwoLevelsAndUngroups()
    {
        QSignalSpy grouping(m_proxy, &GroupingProxyModel::groupingChanged);
        m_proxy->addGroupColumn(2);
        m_proxy->addGroupColumn(1);
        QCOMPARE(m_proxy->groupColumns(), QList<int>({ 2, 1 }));
        const QModelIndex g1007 = m_proxy->index(0, 0);
        QCOMPARE(rowTexts(*m_proxy, g1007, 0), QStringList({ "Dados do Contribuinte : ANA" }));
        const QModelIndex ana = m_proxy->index(0, 0, g1007);
        QCOMPARE(rowTexts(*m_proxy, ana, 0), QStringList({ "1.234.567.890-1", "1.098.765.432-1" }));
        QCOMPARE(m_proxy->groupIndexes().size(), 3 + 4);
        QCOMPARE(m_proxy->groupIndexes().at(1), ana);
        QVERIFY(m_proxy->groupKey(ana) != m_proxy->groupKey(g1007));

        // Moving a grouped column to the outer level.
        m_proxy->addGroupColumn(1, 0);
        QCOMPARE(m_proxy->groupColumns(), QList<int>({ 1, 2 }));
        QCOMPARE(rowTexts(*m_proxy, {}, 0).first(), QString("Dados do Contribuinte : ANA"));

        m_proxy->removeGroupColumn(1);
        m_proxy->removeGroupColumn(2);
        QVERIFY(!m_proxy->isGrouped());
        QCOMPARE(m_proxy->rowCount(), 5);
        QCOMPARE(grouping.size(), 5);
    }

    void followsTheTable()
    {
        m_proxy->addGroupColumn(2);
        const QString key2208 = m_proxy->groupKey(m_proxy->index(2, 0));

        // A new entry inserted and saved lands in its group.
        QVERIFY(m_table->setCurrentIndex(0));
        QVERIFY(m_table->insert());
        QVERIFY(m_table->setFieldText("CS_CODPAG", "2208"));
        QVERIFY(m_table->setFieldText("TX_DADOSCONTRIB", "EVA"));
        QVERIFY(m_table->post());
        QCOMPARE(m_proxy->groupKey(m_proxy->index(2, 0)), key2208);
        QCOMPARE(rowTexts(*m_proxy, m_proxy->index(2, 0), 1), QStringList({ "EVA", "DORA" }));

        // A changed code moves the row to another group; an emptied group goes.
        QVERIFY(m_table->setCurrentIndex(4));
        QVERIFY(m_table->edit());
        QVERIFY(m_table->setFieldText("CS_CODPAG", "1007"));
        QVERIFY(m_table->post());
        QCOMPARE(rowTexts(*m_proxy, m_proxy->index(2, 0), 1), QStringList({ "EVA" }));

        QVERIFY(m_table->setCurrentIndex(0));
        QVERIFY(m_table->deleteCurrent());
        QCOMPARE(rowTexts(*m_proxy, {}, 0), QStringList({ "Cód. Pgto. : 1007", "Cód. Pgto. : 2100" }));

        QVERIFY(m_table->setEntries({}));
        QCOMPARE(m_proxy->rowCount(), 0);
        QVERIFY(m_proxy->groupIndexes().isEmpty());
        QCOMPARE(m_proxy->groupColumns(), QList<int>({ 2 }));
    }
};

QTEST_GUILESS_MAIN(TestGroupingProxyModel)
#include "tst_groupingproxymodel.moc"
