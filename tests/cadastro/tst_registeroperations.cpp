#include "cadastro/ClientDataSet.h"
#include "cadastro/RegisterOperations.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
RegisterEntry entry(const QString& id, const QString& text)
{
    RegisterEntry e;
    e.idEstab = id;
    e.txDadosContrib = text;
    e.tpMat = "1";
    return e;
}

QStringList stored(const ClientDataSet& table)
{
    QStringList result;
    for (const RegisterEntry& e : table.entries())
        result << e.idEstab + ":" + e.txDadosContrib;
    return result;
}

enum class Action { Selecionar, GerarValido, Sair, FecharDeFora };
} // namespace

Q_DECLARE_METATYPE(Action)

class TestRegisterOperations : public QObject
{
    Q_OBJECT

private slots:
    // What keeps or drops a pending change, for every user action.
    void pendingChange_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("inserting");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("afterPosts");

        const QStringList editKept = { "A:a", "B:changed", "C:c" };
        const QStringList newKept = { "A:a", "N:changed", "B:b", "C:c" };
        const QStringList untouched = { "A:a", "B:b", "C:c" };

        QTest::newRow("back to list, edit") << Action::Selecionar << false << true << editKept << 1;
        QTest::newRow("back to list, new") << Action::Selecionar << true << true << untouched << 0;
        QTest::newRow("valid slip, edit") << Action::GerarValido << false << true << editKept << 1;
        QTest::newRow("valid slip, new") << Action::GerarValido << true << true << newKept << 1;
        QTest::newRow("exit, edit") << Action::Sair << false << true << untouched << 0;
        QTest::newRow("exit, new") << Action::Sair << true << true << untouched << 0;
        QTest::newRow("closed outside, edit written")
            << Action::FecharDeFora << false << true << editKept << 1;
        QTest::newRow("closed outside, edit untouched")
            << Action::FecharDeFora << false << false << untouched << 0;
        QTest::newRow("closed outside, new written") << Action::FecharDeFora << true << true << newKept << 1;
        QTest::newRow("closed outside, new untouched")
            << Action::FecharDeFora << true << false << untouched << 0;
    }
    void pendingChange()
    {
        QFETCH(Action, action);
        QFETCH(bool, inserting);
        QFETCH(bool, written);
        QFETCH(QStringList, expected);
        QFETCH(int, afterPosts);

        ClientDataSet table;
        RegisterOperations ops(&table);
        QVERIFY(table.setEntries({ entry("A", "a"), entry("B", "b"), entry("C", "c") }));
        QVERIFY(table.setCurrentIndex(1));
        if (inserting) {
            QVERIFY(ops.inserir());
            if (written)
                QVERIFY(table.setFieldText("ID_ESTAB", "N"));
        } else {
            QVERIFY(table.edit());
        }
        if (written)
            QVERIFY(table.setFieldText("TX_DADOSCONTRIB", "changed"));

        QSignalSpy afterPost(&table, &ClientDataSet::afterPost);
        switch (action) {
        case Action::Selecionar:
            ops.selecionar();
            break;
        case Action::GerarValido:
            ops.gerarValido();
            break;
        case Action::Sair:
            ops.sair();
            break;
        case Action::FecharDeFora:
            ops.fecharDeFora();
            break;
        }
        QCOMPARE(table.state(), DataSet::State::Browse);
        QCOMPARE(stored(table), expected);
        QCOMPARE(afterPost.size(), afterPosts);
        // What the list shows is what is stored.
        QCOMPARE(table.rowCount(), expected.size());
        QCOMPARE(table.currentIndex(), 1);
    }

    void beforePostSetsTheKind_data()
    {
        QTest::addColumn<QString>("tpMatDoCampo");
        QTest::addColumn<QString>("stored");
        QTest::newRow("CNPJ") << "1"
                              << "1";
        QTest::newRow("CEI") << "3"
                             << "3";
        QTest::newRow("a kind without a code keeps it") << ""
                                                        << "2";
    }
    void beforePostSetsTheKind()
    {
        QFETCH(QString, tpMatDoCampo);
        QFETCH(QString, stored);
        ClientDataSet table;
        RegisterOperations ops(&table);
        RegisterEntry e = entry("1", "x");
        e.tpMat = "2";
        QVERIFY(table.setEntries({ e }));
        connect(&table, &ClientDataSet::beforePost, this, [&] { ops.ClientDataSetBeforePost(tpMatDoCampo); });
        QVERIFY(table.edit());
        QVERIFY(table.setFieldText("TX_DADOSCONTRIB", "y"));
        QVERIFY(ops.post());
        QCOMPARE(table.entries().first().tpMat, stored);
    }

    void invalidSlipLeavesTheChangePending()
    {
        // actGerar with an invalid slip calls nothing here: the change waits.
        ClientDataSet table;
        RegisterOperations ops(&table);
        QVERIFY(ops.inserir());
        QVERIFY(table.setFieldText("ID_ESTAB", "N"));
        QCOMPARE(table.state(), DataSet::State::Insert);
        ops.gerarValido();
        QCOMPARE(stored(table), QStringList({ "N:" }));
    }

    void excluirAsksFirst()
    {
        ClientDataSet table;
        RegisterOperations ops(&table);
        QVERIFY(table.setEntries({ entry("A", "a"), entry("B", "b") }));
        QString asked;
        QVERIFY(!ops.excluir([&](const QString& q) {
            asked = q;
            return false;
        }));
        QCOMPARE(asked, QString("Confirma a exclusão do item?"));
        QCOMPARE(table.rowCount(), 2);

        QVERIFY(ops.excluir([](const QString&) { return true; }));
        QCOMPARE(stored(table), QStringList({ "B:b" }));
        QVERIFY(ops.excluir([](const QString&) { return true; }));
        QVERIFY(table.isEmpty());
        const RegisterOperations::Disponibilidade d = ops.disponibilidade(true, false);
        QVERIFY(!d.actEditar);
        QVERIFY(!d.actExcluir);
        QVERIFY(d.actInserir);
    }

    void availability_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("state"); // 0 browse, 1 edit, 2 insert
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("grouped");
        // post/cancel, inserir, editar, excluir, retrair/expandir, edt5
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty register") << 0 << 0 << false << false << "0 1 0 0 0 0";
        QTest::newRow("empty register, grouped") << 0 << 0 << false << true << "0 1 0 0 0 0";
        QTest::newRow("browsing, row selected") << 2 << 0 << true << false << "0 1 1 1 0 0";
        QTest::newRow("browsing, group row focused") << 2 << 0 << false << true << "0 1 0 0 1 0";
        QTest::newRow("browsing, grouped") << 2 << 0 << true << true << "0 1 1 1 1 0";
        QTest::newRow("editing") << 2 << 1 << true << false << "1 0 1 0 0 0";
        QTest::newRow("inserting") << 2 << 2 << true << false << "1 0 1 0 0 1";
        QTest::newRow("inserting into empty") << 0 << 2 << false << false << "1 0 0 0 0 1";
    }
    void availability()
    {
        QFETCH(int, rows);
        QFETCH(int, state);
        QFETCH(bool, selected);
        QFETCH(bool, grouped);
        QFETCH(QString, expected);
        ClientDataSet table;
        QList<RegisterEntry> entries;
        for (int i = 0; i < rows; ++i)
            entries << entry(QString::number(i), "x");
        QVERIFY(table.setEntries(entries));
        if (state == 1)
            QVERIFY(table.edit());
        if (state == 2)
            QVERIFY(table.insert());
        const RegisterOperations ops(&table);
        const RegisterOperations::Disponibilidade d = ops.disponibilidade(selected, grouped);
        QCOMPARE(d.actPost, d.actCancel);
        QCOMPARE(d.actRetrair, d.actExpandir);
        const QString got = QStringList(
            { QString::number(d.actPost), QString::number(d.actInserir), QString::number(d.actEditar),
                QString::number(d.actExcluir), QString::number(d.actRetrair), QString::number(d.edt5) })
                                .join(' ');
        QCOMPARE(got, expected);
    }
};

QTEST_GUILESS_MAIN(TestRegisterOperations)
#include "tst_registeroperations.moc"
