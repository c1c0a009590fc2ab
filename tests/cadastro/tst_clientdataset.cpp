#include "cadastro/ClientDataSet.h"
#include "cadastro/RegisterCalcFields.h"
#include "cadastro/RegisterFields.h"
#include "cadastro/RegisterLimits.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
RegisterEntry entry(const QString& id, const QString& code = QString(), const QString& text = QString(),
    const QString& kind = QString())
{
    return { id, code, text, kind };
}

QStringList ids(const ClientDataSet& table)
{
    QStringList result;
    for (int i = 0; i < table.rowCount(); ++i)
        result << table.row(i).idEstab;
    return result;
}
} // namespace

class TestClientDataSet : public QObject
{
    Q_OBJECT

private slots:
    void fieldDefinitions()
    {
        const QList<FieldDef> stored = RegisterFields::stored();
        QCOMPARE(stored.size(), 4);
        const QStringList names = { "ID_ESTAB", "CS_CODPAG", "TX_DADOSCONTRIB", "TP_MAT" };
        const QList<int> widths = { 14, 6, 200, 1 };
        const QList<int> sizes = { 14, 4, 200, 1 };
        const QStringList labels = { "Identificação", "Cód. Pgto.", "Dados do Contribuinte", "Tipo" };
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(stored.at(i).name, names.at(i));
            QCOMPARE(stored.at(i).definitionWidth, widths.at(i));
            QCOMPARE(stored.at(i).size, sizes.at(i));
            QCOMPARE(stored.at(i).displayLabel, labels.at(i));
        }
        QCOMPARE(RegisterFields::find("CS_CODPAG")->displayWidth, 4);
        QCOMPARE(RegisterFields::find("ID_ESTAB_FMT")->displayLabel, QString("Identificação"));
        QCOMPARE(RegisterFields::find("TX_DADOS_FMT")->displayLabel, QString("Dados do Contribuinte"));
        QCOMPARE(RegisterFields::find("ID_ESTAB_FMT")->size, 20);
        QVERIFY(!RegisterFields::find("id_estab"));

        ClientDataSet table;
        QVERIFY(table.isEmpty());
        QCOMPARE(table.state(), DataSet::State::Browse);
        QCOMPARE(table.currentIndex(), -1);
        QVERIFY(table.canModify("TX_DADOSCONTRIB"));
        QVERIFY(!table.canModify("ID_ESTAB_FMT"));
        QVERIFY(!table.canModify("NOME"));
        QVERIFY(table.hasField("TX_DADOS_FMT"));
        QVERIFY(!table.hasField("NOME"));
    }

    void writeIsCutToHeldSize_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("held");
        QTest::newRow("code picked from the list") << "CS_CODPAG"
                                                   << "2100 EMPRESAS EM GERAL - CNPJ"
                                                   << "2100";
        QTest::newRow("identifier of 16") << "ID_ESTAB"
                                          << "1234567890123456"
                                          << "12345678901234";
        QTest::newRow("text of 250") << "TX_DADOSCONTRIB" << QString(250, 'x') << QString(200, 'x');
        QTest::newRow("kind of 2") << "TP_MAT"
                                   << "12"
                                   << "1";
        QTest::newRow("text of 200 kept") << "TX_DADOSCONTRIB" << QString(200, 'y') << QString(200, 'y');
    }
    void writeIsCutToHeldSize()
    {
        QFETCH(QString, field);
        QFETCH(QString, written);
        QFETCH(QString, held);
        ClientDataSet table;
        QVERIFY(table.edit());
        QVERIFY(table.setFieldText(field, written));
        QCOMPARE(table.displayText(field), held);
        QVERIFY(table.post());
        QCOMPARE(table.entries().first().value(field), held);
    }

    void repertoire_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accents") << "Ação São Paulo ÇÃÉü" << true;
        QTest::newRow("euro") << "R$ 10 ou 10 €" << true;
        QTest::newRow("curly quotes and dashes") << "“Loja” ‘A’ – — … ™ Œ ž Ÿ" << true;
        QTest::newRow("line break and tab") << "a\r\nb\tc" << true;
        QTest::newRow("greek") << "Ωmega" << false;
        QTest::newRow("cjk") << "東京" << false;
        QTest::newRow("emoji") << QString::fromUtf8("ok \xF0\x9F\x98\x80") << false;
        QTest::newRow("control char") << QString("a") + QChar(1) << false;
        QTest::newRow("undefined code 0x81") << QString("a") + QChar(0x81) << false;
        QTest::newRow("C1 control 0x80 itself") << QString("a") + QChar(0x80) << false;
        QTest::newRow("delete char") << QString("a") + QChar(0x7f) << false;
    }
    void repertoire()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        ClientDataSet table;
        QVERIFY(table.setEntries({ entry("1", "2100", "antes") }));
        QVERIFY(table.edit());
        QCOMPARE(table.setFieldText("TX_DADOSCONTRIB", text), accepted);
        // A refused write changes nothing at all, not even part of the text.
        QCOMPARE(table.displayText("TX_DADOSCONTRIB"), accepted ? text : QString("antes"));
        QCOMPARE(table.isModified(), accepted);

        bool allChars = true;
        for (const QChar c : text)
            allChars = allChars && table.fieldAcceptsChar("TX_DADOSCONTRIB", c);
        QCOMPARE(allChars, accepted);
    }

    void writesNeedEditing()
    {
        ClientDataSet table;
        QVERIFY(table.setEntries({ entry("1") }));
        QVERIFY(!table.setFieldText("ID_ESTAB", "2"));
        QVERIFY(table.edit());
        QVERIFY(!table.setFieldText("ID_ESTAB_FMT", "x"));
        QVERIFY(!table.setFieldText("NOME", "x"));
        QVERIFY(!table.fieldAcceptsChar("NOME", 'a'));
        QCOMPARE(table.displayText("ID_ESTAB"), QString("1"));
    }

    void editOnEmptyTableStartsNewEntry()
    {
        ClientDataSet table;
        QSignalSpy inserted(&table, &ClientDataSet::rowInserted);
        QVERIFY(table.edit());
        QCOMPARE(table.state(), DataSet::State::Insert);
        QCOMPARE(table.rowCount(), 1);
        QCOMPARE(table.currentIndex(), 0);
        QCOMPARE(inserted.size(), 1);
        QVERIFY(table.entries().isEmpty());
    }

    void editKeepsStoredVersionAside()
    {
        ClientDataSet table;
        QVERIFY(table.setEntries({ entry("1", "2100", "velho"), entry("2") }));
        QVERIFY(table.edit());
        QCOMPARE(table.state(), DataSet::State::Edit);
        QVERIFY(!table.isModified());
        QVERIFY(table.setFieldText("TX_DADOSCONTRIB", "novo"));
        QVERIFY(table.isModified());
        QCOMPARE(table.displayText("TX_DADOSCONTRIB"), QString("novo"));
        QCOMPARE(table.entries().first().txDadosContrib, QString("velho"));

        table.cancel();
        QCOMPARE(table.state(), DataSet::State::Browse);
        QCOMPARE(table.displayText("TX_DADOSCONTRIB"), QString("velho"));
        QCOMPARE(table.currentIndex(), 0);
    }

    void insertGoesBeforeCurrentRow()
    {
        ClientDataSet table;
        QVERIFY(table.setEntries({ entry("A"), entry("B"), entry("C") }));
        QVERIFY(table.setCurrentIndex(1));
        QVERIFY(table.insert());
        QCOMPARE(table.state(), DataSet::State::Insert);
        QCOMPARE(table.currentIndex(), 1);
        QCOMPARE(ids(table), QStringList({ "A", "", "B", "C" }));
        QCOMPARE(table.entries().size(), 3);

        table.cancel();
        QCOMPARE(ids(table), QStringList({ "A", "B", "C" }));
        QCOMPARE(table.currentIndex(), 1);
        QCOMPARE(table.displayText("ID_ESTAB"), QString("B"));

        QVERIFY(table.insert());
        QVERIFY(table.setFieldText("ID_ESTAB", "N"));
        QVERIFY(table.post());
        QCOMPARE(ids(table), QStringList({ "A", "N", "B", "C" }));
        QCOMPARE(table.currentIndex(), 1);
        QCOMPARE(table.entries().size(), 4);
    }

    void cancelledInsertIntoEmptyTableLeavesItEmpty()
    {
        ClientDataSet table;
        QVERIFY(table.insert());
        table.cancel();
        QVERIFY(table.isEmpty());
        QCOMPARE(table.currentIndex(), -1);
        QCOMPARE(table.state(), DataSet::State::Browse);
    }

    void postRunsItsEventsInOrder()
    {
        ClientDataSet table;
        QVERIFY(table.setEntries({ entry("1", "2100", "x", "") }));
        QStringList order;
        connect(&table, &DataSet::updateRecord, this, [&] {
            order << "updateRecord";
            table.setFieldText("TX_DADOSCONTRIB", "from the bound control");
        });
        connect(&table, &ClientDataSet::beforePost, this, [&] {
            order << "beforePost";
            QCOMPARE(table.state(), DataSet::State::Edit);
            QVERIFY(table.setFieldText("TP_MAT", "1"));
        });
        connect(&table, &ClientDataSet::afterPost, this, [&] {
            order << "afterPost";
            QCOMPARE(table.state(), DataSet::State::Browse);
            QCOMPARE(table.displayText("TP_MAT"), QString("1"));
        });
        QVERIFY(!table.post());
        QVERIFY(order.isEmpty());
        QVERIFY(table.edit());
        QVERIFY(table.post());
        QCOMPARE(order, QStringList({ "updateRecord", "beforePost", "afterPost" }));
        QCOMPARE(table.entries().first().tpMat, QString("1"));
        QCOMPARE(table.entries().first().txDadosContrib, QString("from the bound control"));
        QCOMPARE(table.displayText("ID_ESTAB_FMT"), QString("1 .   .   /    -  "));
    }

    void checkBrowseModeKeepsOnlyWrittenChanges_data()
    {
        QTest::addColumn<bool>("inserting");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("edit written") << false << true << QStringList({ "A", "Z" });
        QTest::newRow("edit untouched") << false << false << QStringList({ "A", "B" });
        QTest::newRow("insert written") << true << true << QStringList({ "A", "Z", "B" });
        QTest::newRow("insert untouched") << true << false << QStringList({ "A", "B" });
    }
    void checkBrowseModeKeepsOnlyWrittenChanges()
    {
        QFETCH(bool, inserting);
        QFETCH(bool, written);
        QFETCH(QStringList, expected);
        ClientDataSet table;
        QVERIFY(table.setEntries({ entry("A"), entry("B") }));
        QVERIFY(table.setCurrentIndex(1));
        QVERIFY(inserting ? table.insert() : table.edit());
        if (written)
            QVERIFY(table.setFieldText("ID_ESTAB", "Z"));
        QSignalSpy afterPost(&table, &ClientDataSet::afterPost);
        table.checkBrowseMode();
        QCOMPARE(table.state(), DataSet::State::Browse);
        QCOMPARE(afterPost.size(), written ? 1 : 0);
        QStringList stored;
        for (const RegisterEntry& e : table.entries())
            stored << e.idEstab;
        QCOMPARE(stored, expected);
    }

    void deleteMovesToNextOrNewLast()
    {
        ClientDataSet table;
        QVERIFY(table.setEntries({ entry("A"), entry("B"), entry("C") }));
        QVERIFY(table.setCurrentIndex(1));
        QVERIFY(table.deleteCurrent());
        QCOMPARE(ids(table), QStringList({ "A", "C" }));
        QCOMPARE(table.displayText("ID_ESTAB"), QString("C"));
        QVERIFY(table.deleteCurrent());
        QCOMPARE(table.displayText("ID_ESTAB"), QString("A"));
        QVERIFY(table.deleteCurrent());
        QVERIFY(table.isEmpty());
        QCOMPARE(table.currentIndex(), -1);
        QCOMPARE(table.displayText("ID_ESTAB"), QString());
        QVERIFY(!table.deleteCurrent());
    }

    void deleteWhileInsertingDropsTheNewRow()
    {
        ClientDataSet table;
        QVERIFY(table.setEntries({ entry("A") }));
        QVERIFY(table.insert());
        QVERIFY(table.deleteCurrent());
        QCOMPARE(ids(table), QStringList({ "A" }));
        QCOMPARE(table.state(), DataSet::State::Browse);
    }

    void navigation()
    {
        ClientDataSet table;
        QVERIFY(table.setEntries({ entry("A"), entry("B"), entry("C") }));
        QCOMPARE(table.currentIndex(), 0);
        QVERIFY(!table.prior());
        QVERIFY(table.next());
        QVERIFY(table.next());
        QVERIFY(!table.next());
        QCOMPARE(table.displayText("ID_ESTAB"), QString("C"));
        QVERIFY(table.first());
        QCOMPARE(table.currentIndex(), 0);
        QVERIFY(table.last());
        QCOMPARE(table.currentIndex(), 2);
        QVERIFY(!table.setCurrentIndex(3));
        QVERIFY(!table.setCurrentIndex(-1));
        QCOMPARE(table.currentIndex(), 2);
    }

    void movingAwaySettlesThePendingChange()
    {
        ClientDataSet table;
        QVERIFY(table.setEntries({ entry("A"), entry("B"), entry("C") }));
        // An untouched new row at 1 goes away; index 3 (C) becomes 2.
        QVERIFY(table.setCurrentIndex(1));
        QVERIFY(table.insert());
        QVERIFY(table.setCurrentIndex(3));
        QCOMPARE(table.state(), DataSet::State::Browse);
        QCOMPARE(table.displayText("ID_ESTAB"), QString("C"));

        QVERIFY(table.edit());
        QVERIFY(table.setFieldText("ID_ESTAB", "C2"));
        QVERIFY(table.first());
        QCOMPARE(ids(table), QStringList({ "A", "B", "C2" }));
        QCOMPARE(table.state(), DataSet::State::Browse);
    }

    void setEntriesCutsKeepsDuplicatesAndRefusesForeignText()
    {
        ClientDataSet table;
        QSignalSpy reset(&table, &ClientDataSet::reset);
        const QList<RegisterEntry> two = { entry("11222333000181", "2100 X", QString(201, 'a'), "1"),
            entry("11222333000181", "2100", "b", "1") };
        QVERIFY(table.setEntries(two));
        QCOMPARE(reset.size(), 1);
        QCOMPARE(table.rowCount(), 2);
        QCOMPARE(table.entries().at(0).csCodPag, QString("2100"));
        QCOMPARE(table.entries().at(0).txDadosContrib.size(), 200);
        QCOMPARE(table.entries().at(1).idEstab, table.entries().at(0).idEstab);

        QVERIFY(!table.setEntries({ entry("1"), entry("2", QString(), "Ωmega") }));
        QCOMPARE(reset.size(), 1);
        QCOMPARE(table.rowCount(), 2);
    }

    // The table never holds more entries than its file may carry: inserting
    // stops at the bound, and a larger register is refused whole.
    void entriesStopAtTheBound()
    {
        ClientDataSet table;
        QList<RegisterEntry> full(RegisterLimits::kMaxEntries, entry("1", "2100", "x", "1"));
        QVERIFY(table.setEntries(full));
        QVERIFY(!table.insert());
        QCOMPARE(table.state(), DataSet::State::Browse);
        QCOMPARE(table.rowCount(), RegisterLimits::kMaxEntries);

        // One deleted, one may come in.
        QVERIFY(table.deleteCurrent());
        QVERIFY(table.insert());
        QCOMPARE(table.state(), DataSet::State::Insert);
        QVERIFY(table.setFieldText("ID_ESTAB", "2"));
        QVERIFY(table.post());
        QVERIFY(!table.insert());
        QCOMPARE(table.entries().size(), RegisterLimits::kMaxEntries);

        full.append(entry("3"));
        ClientDataSet other;
        QVERIFY(!other.setEntries(full));
        QVERIFY(other.isEmpty());
    }
};

class TestCalcFields : public QObject
{
    Q_OBJECT

private slots:
    void txDadosFmt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three lines") << "ACME LTDA\r\nRua A, 1\r\n(11) 5555-0000"
                                     << "ACME LTDA";
        QTest::newRow("long first line") << "COMERCIO DE ALIMENTOS BOM PRECO\r\nRua"
                                         << "COMERCIO DE ALIMENTO";
        QTest::newRow("no line break") << "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                       << "ABCDEFGHIJKLMNOPQRST";
        QTest::newRow("starts with a break") << "\r\nsegunda"
                                             << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("a bare carriage return ends the line") << "ab\rcd"
                                                              << "ab";
    }
    void txDadosFmt()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(PrimeiraLinhaDados(text), expected);
    }

    void tableWorksThemOutForEveryRow()
    {
        ClientDataSet table;
        RegisterEntry a;
        a.idEstab = "12345678901";
        a.tpMat = "2";
        a.txDadosContrib = "JOSE DA SILVA\r\nRua B";
        RegisterEntry b;
        b.idEstab = "123456789012";
        b.tpMat = "3";
        QVERIFY(table.setEntries({ a, b }));
        QCOMPARE(table.fieldText(0, "ID_ESTAB_FMT"), QString("1.234.567.890-1"));
        QCOMPARE(table.fieldText(0, "TX_DADOS_FMT"), QString("JOSE DA SILVA"));
        QCOMPARE(table.fieldText(1, "ID_ESTAB_FMT"), QString("12.345.67890/12"));
        // A pending change shows at once.
        QVERIFY(table.edit());
        QVERIFY(table.setFieldText("TP_MAT", "1"));
        QCOMPARE(table.displayText("ID_ESTAB_FMT"), QString("12.345.678/901 -  "));
    }
};

int main(int argc, char** argv)
{
    int status = 0;
    {
        TestClientDataSet t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestCalcFields t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}

#include "tst_clientdataset.moc"
