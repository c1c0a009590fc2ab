#include "gui/shell/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A window that records the keys reaching it after its children ignored them.
class Window : public QWidget
{
public:
    QList<int> reached;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        reached << event->key();
        event->ignore();
    }
};

} // namespace

class TestKeyPreview : public QObject
{
    Q_OBJECT

private slots:
    void eachPressOnceAndDeliveredAsBefore()
    {
        Window window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new QLineEdit(&window);
        layout->addWidget(field);
        KeyPreview preview(&window);
        QList<int> previewed;
        connect(&preview, &KeyPreview::keyPressed, this, [&](QKeyEvent* e) { previewed << e->key(); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The field takes a letter; it ignores Enter, which climbs to the window.
        QTest::keyClick(field, Qt::Key_A);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(field->text(), QStringLiteral("a"));
        QCOMPARE(previewed, QList<int>({ Qt::Key_A, Qt::Key_Return }));
        QCOMPARE(window.reached, QList<int>({ Qt::Key_Return }));
    }

    void pressesAtOneAddressAreEachSeen()
    {
        Window window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new QLineEdit(&window);
        layout->addWidget(field);
        KeyPreview preview(&window);
        QSignalSpy seen(&preview, &KeyPreview::keyPressed);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The same stack slot each time; the second goes to the first's parent.
        const auto press = [](QWidget* target, int key) {
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        };
        press(field, Qt::Key_Return);
        press(&window, Qt::Key_Return);
        press(&window, Qt::Key_F5);
        QCOMPARE(seen.size(), 3);
        QCOMPARE(window.reached, QList<int>({ Qt::Key_Return, Qt::Key_Return, Qt::Key_F5 }));
    }

    void otherWindowsAreLeftAlone()
    {
        Window window;
        QLineEdit other;
        KeyPreview preview(&window);
        QSignalSpy seen(&preview, &KeyPreview::keyPressed);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QTest::keyClicks(&other, QStringLiteral("xy"));
        QCOMPARE(other.text(), QStringLiteral("xy"));
        QCOMPARE(seen.size(), 0);
    }
};

QTEST_MAIN(TestKeyPreview)
#include "tst_keypreview.moc"
