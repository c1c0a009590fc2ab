#include "gui/components/DataSource.h"
#include "gui/components/TDBComboBox.h"
#include "support/FakeDataSet.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

const QString kField = QStringLiteral("CS_CODPAG");

QList<TDBComboBox::Item> items(const QStringList& codes)
{
    QList<TDBComboBox::Item> list;
    for (const QString& code : codes)
        list.append({ code + QStringLiteral(" ITEM ") + code, code });
    return list;
}

struct Form
{
    Form()
        : dataSet({ kField })
    {
        source.setDataSet(&dataSet);
        auto* layout = new QVBoxLayout(&window);
        combo = new TDBComboBox(&window);
        other = new QLineEdit(&window);
        layout->addWidget(combo);
        layout->addWidget(other);
        combo->setItems(items({ "1007", "2003", "2100" }));
        combo->setDataSource(&source);
        combo->setDataField(kField);
    }

    bool enter()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        combo->setFocus(Qt::MouseFocusReason);
        return combo->hasFocus();
    }

    FakeDataSet dataSet;
    DataSource source;
    QWidget window;
    TDBComboBox* combo = nullptr;
    QLineEdit* other = nullptr;
};

} // namespace

class TestDBComboBox : public QObject
{
    Q_OBJECT

private slots:
    void followsTheField_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("index");
        QTest::newRow("an item's value") << "2003" << 1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("a value no item has") << "2208" << -1;
    }
    void followsTheField()
    {
        QFETCH(QString, stored);
        QFETCH(int, index);
        Form form;
        form.dataSet.store(kField, QStringLiteral("2100"));
        QSignalSpy changed(form.combo, &TDBComboBox::valueChanged);
        form.dataSet.store(kField, stored);
        QCOMPARE(form.combo->value(), stored);
        QCOMPARE(form.combo->currentIndex(), index);
        QCOMPARE(changed.count(), 1);
        // Re-reading the same value is no change.
        form.dataSet.store(kField, stored);
        QCOMPARE(changed.count(), 1);
        QVERIFY(form.dataSet.writes.isEmpty());
    }

    void pickingWritesTheField()
    {
        Form form;
        form.dataSet.store(kField, QStringLiteral("2003"));
        QVERIFY(form.enter());
        QSignalSpy changed(form.combo, &TDBComboBox::valueChanged);
        QTest::keyClick(form.combo, Qt::Key_Down);
        QCOMPARE(form.combo->value(), QStringLiteral("2100"));
        QCOMPARE(form.dataSet.value(kField), QStringLiteral("2100"));
        QCOMPARE(form.dataSet.state(), DataSet::State::Edit);
        QCOMPARE(form.dataSet.writes, QStringList { "CS_CODPAG=2100" });
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toString(), QStringLiteral("2100"));
    }

    void pickingWhenTheTableCannotBeEdited()
    {
        Form form;
        form.dataSet.modifiable = false;
        form.dataSet.store(kField, QStringLiteral("2003"));
        QVERIFY(form.enter());
        QSignalSpy changed(form.combo, &TDBComboBox::valueChanged);
        QTest::keyClick(form.combo, Qt::Key_Down);
        QCOMPARE(form.combo->value(), QStringLiteral("2003"));
        QCOMPARE(form.combo->currentIndex(), 1);
        QVERIFY(form.dataSet.writes.isEmpty());
        QCOMPARE(changed.count(), 0);
    }

    void newItemsKeepTheValue()
    {
        Form form;
        form.dataSet.store(kField, QStringLiteral("2100"));
        QSignalSpy changed(form.combo, &TDBComboBox::valueChanged);
        form.combo->setItems(items({ "2100", "2119" }));
        QCOMPARE(form.combo->value(), QStringLiteral("2100"));
        QCOMPARE(form.combo->currentIndex(), 0);
        form.combo->setItems(items({ "1007" }));
        QCOMPARE(form.combo->value(), QStringLiteral("2100"));
        QCOMPARE(form.combo->currentIndex(), -1);
        QCOMPARE(changed.count(), 0);
    }

    void wheelOnlyWithTheFocus()
    {
        Form form;
        form.dataSet.store(kField, QStringLiteral("2003"));
        QVERIFY(form.enter());
        form.other->setFocus();
        const QPoint centre = form.combo->rect().center();
        QWheelEvent wheel(centre, form.combo->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(form.combo, &wheel);
        QCOMPARE(form.combo->value(), QStringLiteral("2003"));
        QVERIFY(form.dataSet.writes.isEmpty());
    }

    void exited()
    {
        Form form;
        QVERIFY(form.enter());
        QSignalSpy exits(form.combo, &TDBComboBox::exited);
        form.other->setFocus(Qt::TabFocusReason);
        QCOMPARE(exits.count(), 1);
    }
};

QTEST_MAIN(TestDBComboBox)
#include "tst_dbcombobox.moc"
