#include "cadastro/ClientDataSet.h"
#include "cadastro/RegisterOperations.h"
#include "gui/components/DataSource.h"
#include "gui/components/TDBMatricula.h"
#include "gui/components/TDBMemo.h"

#include <QLineEdit>
#include <QtTest>

namespace {
// keyClicks handles only ASCII.
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}
} // namespace

// The register table behind the entry page's real bound fields.
class TestRegisterBinding : public QObject
{
    Q_OBJECT

private:
    ClientDataSet* m_table = nullptr;
    DataSource* m_source = nullptr;
    QWidget* m_page = nullptr;
    TDBMemo* m_edt1 = nullptr;
    TDBMatricula* m_edt5 = nullptr;
    QLineEdit* m_other = nullptr;

private slots:
    void init()
    {
        m_table = new ClientDataSet(this);
        m_source = new DataSource(this);
        m_source->setDataSet(m_table);
        m_page = new QWidget;
        m_edt1 = new TDBMemo(m_page);
        m_edt1->setDataSource(m_source);
        m_edt1->setDataField("TX_DADOSCONTRIB");
        m_edt1->setMaxLength(200);
        m_edt5 = new TDBMatricula(m_page);
        m_edt5->setDataSource(m_source);
        m_edt5->setDataField("ID_ESTAB");
        m_edt5->move(0, 120);
        m_other = new QLineEdit(m_page);
        m_other->move(0, 160);
        m_page->resize(300, 200);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page));
        QApplication::setActiveWindow(m_page);
    }
    void cleanup()
    {
        delete m_page;
        delete m_table;
    }

    void typingIntoAnEmptyRegisterStartsANewEntry()
    {
        m_edt1->setFocus();
        QTRY_VERIFY(m_edt1->hasFocus());
        QTest::keyClicks(m_edt1, "ACME");
        QCOMPARE(m_table->state(), DataSet::State::Insert);
        QTest::keyClick(m_edt1, Qt::Key_Return);
        typeText(m_edt1, "Rua São João");
        QCOMPARE(m_table->displayText("TX_DADOSCONTRIB"), QString("ACME\r\nRua São João"));
        QCOMPARE(m_table->displayText("TX_DADOS_FMT"), QString("ACME"));

        m_edt5->setFocus();
        QTRY_VERIFY(m_edt5->hasFocus());
        QTest::keyClicks(m_edt5, "11222333000181");
        m_other->setFocus();
        QTRY_VERIFY(m_other->hasFocus());
        QVERIFY2(m_edt5->Mensagem().isEmpty(), qPrintable(m_edt5->Mensagem()));
        QCOMPARE(m_table->displayText("ID_ESTAB"), QString("11222333000181"));

        RegisterOperations ops(m_table);
        // The field's kind is CNPJ, whose code the main window hands over.
        QCOMPARE(m_edt5->TpMatricula(), TTipo::CNPJ);
        connect(m_table, &ClientDataSet::beforePost, this, [&] { ops.ClientDataSetBeforePost("1"); });
        QVERIFY(ops.post());
        QCOMPARE(m_table->entries().size(), 1);
        QCOMPARE(m_table->entries().first().tpMat, QString("1"));
        QCOMPARE(m_table->displayText("ID_ESTAB_FMT"), QString("11.222.333/0001-81"));
    }

    void typingIntoAnEntryEditsItAndDiscardingRestoresIt()
    {
        QVERIFY(m_table->setEntries({ { "11222333000181", "2100", "VELHO", "1" } }));
        QCOMPARE(m_edt1->toPlainText(), QString("VELHO"));
        m_edt1->setFocus();
        QTRY_VERIFY(m_edt1->hasFocus());
        m_edt1->moveCursor(QTextCursor::End);
        QTest::keyClicks(m_edt1, " NOVO");
        QCOMPARE(m_table->state(), DataSet::State::Edit);
        QVERIFY(m_table->isModified());
        QCOMPARE(m_table->displayText("TX_DADOSCONTRIB"), QString("VELHO NOVO"));

        RegisterOperations(m_table).sair();
        QCOMPARE(m_table->state(), DataSet::State::Browse);
        QCOMPARE(m_edt1->toPlainText(), QString("VELHO"));
    }

    void characterOutsideTheCodePageIsRefused()
    {
        QVERIFY(m_table->setEntries({ { "1", "", "ab", "" } }));
        m_edt1->setFocus();
        QTRY_VERIFY(m_edt1->hasFocus());
        m_edt1->moveCursor(QTextCursor::End);
        typeText(m_edt1, QString::fromUtf8("Ω€"));
        QCOMPARE(m_table->displayText("TX_DADOSCONTRIB"), QString("ab€"));
        QCOMPARE(m_edt1->toPlainText(), QString("ab€"));
    }
};

QTEST_MAIN(TestRegisterBinding)
#include "tst_registerbinding.moc"
