#include "gui/platform/Notices.h"
#include "gui/windows/NoticePlacement.h"
#include "gui/windows/TAboutBox.h"
#include "gui/windows/TfrmCalculadora.h"

#include "gui/platform/TituloPrincipal.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QtTest>

namespace {

const QString kCaption = QStringLiteral("Emissor de GPS - v" GPS_VERSION);

QList<TAboutBox*> openBoxes()
{
    QList<TAboutBox*> boxes;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (auto* box = qobject_cast<TAboutBox*>(w); box && box->isVisible())
            boxes << box;
    }
    return boxes;
}

// The newest window: the one made last.
TAboutBox* newest(const QList<TAboutBox*>& before)
{
    const QList<TAboutBox*> now = openBoxes();
    for (TAboutBox* box : now) {
        if (!before.contains(box))
            return box;
    }
    return nullptr;
}

// What the window's own timer does when its ten seconds are up.
void timeUp(TAboutBox* box)
{
    QTimer* timer = box->findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer);
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
}

void processDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QColor paletteColor(QWidget* w, QPalette::ColorRole role)
{
    return w->palette().color(role);
}

QRect onScreen(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// A window with one field, being typed in.
struct Form
{
    explicit Form(const QPoint& fieldAt = QPoint(200, 200))
    {
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        window.setGeometry(QRect(fieldAt - QPoint(10, 10), QSize(160, 42)));
        field = new QLineEdit(&window);
        field->setGeometry(10, 10, 140, 22);
    }
    bool show()
    {
        window.show();
        window.activateWindow();
        field->setFocus();
        return QTest::qWaitForWindowActive(&window);
    }
    QWidget window;
    QLineEdit* field;
};

// Keys as the desktop hands them out: to whatever has the keyboard now.
void type(const QString& text)
{
    for (const QChar c : text) {
        QCoreApplication::processEvents();
        QWidget* target
            = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        QVERIFY2(target, "nothing has the keyboard");
        QTest::keyClick(target, c.toLatin1());
    }
}

void pressEscape()
{
    QCoreApplication::processEvents();
    QWidget* target
        = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    QVERIFY2(target, "nothing has the keyboard");
    QTest::keyClick(target, Qt::Key_Escape);
}

} // namespace

class TestAboutBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void notice_data();
    void notice();
    void about();
    void gradient_data();
    void gradient();
    void pictures();
    void twoNoticesCloseOnTheirOwnTimers();
    void noticeClosedByHandLeavesNoTimer();
    void aboutLeavesAnOpenNoticeAlone();

    void noticeStandsBesideItsField_data();
    void noticeStandsBesideItsField();
    void noticeStandsClearOfTheCalculator();
    void digitsTypedWhileANoticeShowsReachTheField();
    void escapeClosesTheNewestNotice();
    void clickClosesANotice();
    void escapeClosesTheAboutBoxAndGivesTheKeyboardBack();
};

void TestAboutBox::initTestCase()
{
    setTituloPrincipal(kCaption);
    installNoticeWindow();
}

void TestAboutBox::cleanup()
{
    const QList<TAboutBox*> boxes = openBoxes();
    for (TAboutBox* box : boxes)
        box->close();
    processDeletes();
    QVERIFY(openBoxes().isEmpty());
}

void TestAboutBox::notice_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("carriage return") << QStringLiteral(
        "Para CÓDIGO DE PAGAMENTO = 2100\rO campo 6 deve ser preenchido")
                                     << QStringLiteral(
                                            "Para CÓDIGO DE PAGAMENTO = 2100\nO campo 6 deve ser preenchido");
    QTest::newRow("carriage return and line feed") << QStringLiteral("Linha um\r\nLinha dois\rLinha três")
                                                   << QStringLiteral("Linha um\nLinha dois\nLinha três");
    QTest::newRow("one line") << QStringLiteral("Competência inválida")
                              << QStringLiteral("Competência inválida");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("markup is text") << QStringLiteral("<b>1 < 2</b>") << QStringLiteral("<b>1 < 2</b>");
}

void TestAboutBox::notice()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    MostrarAviso(message);
    const QList<TAboutBox*> boxes = openBoxes();
    QCOMPARE(boxes.size(), 1);
    TAboutBox* box = boxes.first();

    QCOMPARE(box->windowTitle(), kCaption);
    QCOMPARE(box->size(), QSize(304, 160));
    QCOMPARE(box->minimumSize(), box->maximumSize());
    QVERIFY(box->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!box->isModal());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QVERIFY(qAbs(box->geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(box->geometry().center().y() - screen.center().y()) <= 1);

    QCOMPARE(box->accentColor(), QColor(0xBE, 0x07, 0x00));
    auto* title = box->findChild<QLabel*>(QStringLiteral("lblTitulo"));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Atenção"));
    QCOMPARE(title->font().pointSize(), 16);
    QVERIFY(title->font().bold() && title->font().italic());
    QCOMPARE(paletteColor(title, QPalette::WindowText), QColor(0xBE, 0x07, 0x00));
    auto* line = box->findChild<QFrame*>(QStringLiteral("shpLinha"));
    QVERIFY(line);
    QCOMPARE(paletteColor(line, QPalette::Window), QColor(0xBE, 0x07, 0x00));

    auto* text = box->findChild<QLabel*>(QStringLiteral("lblTexto1"));
    QVERIFY(text);
    QCOMPARE(text->text(), shown);
    QCOMPARE(text->textFormat(), Qt::PlainText);
    QVERIFY(text->font().bold());
    QVERIFY(text->wordWrap());
    QVERIFY(text->alignment() & Qt::AlignHCenter);
    QCOMPARE(text->geometry(), QRect(3, 56, 298, 90));

    QVERIFY(box->findChild<QLabel*>(QStringLiteral("lblCopyright"))->isHidden());

    auto* image = box->findChild<QLabel*>(QStringLiteral("Image1"));
    QVERIFY(image);
    QCOMPARE(image->geometry(), QRect(8, 4, 32, 32));
    QCOMPARE(image->pixmap().toImage(), TAboutBox::ImageList1(1).toImage());

    QTimer* timer = box->findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 10000);
}

void TestAboutBox::about()
{
    MostrarSobre();
    const QList<TAboutBox*> boxes = openBoxes();
    QCOMPARE(boxes.size(), 1);
    TAboutBox* box = boxes.first();

    QCOMPARE(box->windowTitle(), kCaption);
    QCOMPARE(box->accentColor(), QColor(0x00, 0x53, 0xA6));
    QCOMPARE(box->lblTitulo()->text(), QStringLiteral("Sobre o GPS"));
    QCOMPARE(box->lblTitulo()->font().pointSize(), 12);
    QCOMPARE(paletteColor(box->lblTitulo(), QPalette::WindowText), QColor(0x00, 0x53, 0xA6));
    QCOMPARE(paletteColor(box->shpLinha(), QPalette::Window), QColor(0x00, 0x53, 0xA6));
    QCOMPARE(box->lblTexto1()->text(),
        QStringLiteral("Este aplicativo tem como objetivo, permitir a geração e impressão da GPS "
                       "(Guia da Previdência Social)."));
    QVERIFY(!box->lblTexto1()->font().bold());

    QLabel* maker = box->lblCopyright();
    QVERIFY(maker->isVisible());
    QVERIFY(!maker->text().isEmpty());
    QVERIFY(maker->font().bold());
    QCOMPARE(paletteColor(maker, QPalette::WindowText), QColor(0xFF, 0xE9, 0xA4));
    // Behind the other controls.
    QCOMPARE(box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).first(), maker);

    QCOMPARE(box->Image1()->geometry(), QRect(8, 4, 48, 36));
    QCOMPARE(box->Image1()->pixmap().toImage(), TAboutBox::emblema().toImage());
    QVERIFY(box->Timer1()->isActive());
}

void TestAboutBox::gradient_data()
{
    QTest::addColumn<bool>("notice");
    QTest::addColumn<QColor>("accent");
    QTest::newRow("notice") << true << QColor(0xBE, 0x07, 0x00);
    QTest::newRow("about") << false << QColor(0x00, 0x53, 0xA6);
}

void TestAboutBox::gradient()
{
    QFETCH(bool, notice);
    QFETCH(QColor, accent);
    notice ? MostrarAviso(QStringLiteral("x")) : MostrarSobre();
    TAboutBox* box = openBoxes().value(0);
    QVERIFY(box);
    const QImage image = box->grab().toImage();
    QCOMPARE(image.size(), QSize(304, 160));

    // Column 1 has no control over it: only the background.
    QCOMPARE(image.pixelColor(1, 0), QColor(Qt::white));
    QCOMPARE(image.pixelColor(1, 159), accent);
    QList<QRgb> bands;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb rgb = image.pixel(1, y);
        if (bands.isEmpty() || bands.last() != rgb)
            bands << rgb;
        QCOMPARE(image.pixel(302, y), rgb);
    }
    QCOMPARE(bands.size(), TAboutBox::kGradientSteps);
    for (int i = 1; i < bands.size(); ++i)
        QVERIFY(qGray(bands[i]) < qGray(bands[i - 1]));
}

void TestAboutBox::pictures()
{
    const QImage info = TAboutBox::ImageList1(0).toImage();
    const QImage error = TAboutBox::ImageList1(1).toImage();
    QCOMPARE(TAboutBox::ImageList1(0).size(), QSize(32, 32));
    QCOMPARE(TAboutBox::ImageList1(1).size(), QSize(32, 32));
    QVERIFY(TAboutBox::ImageList1(2).isNull());
    QVERIFY(info != error);

    // Error sign: a red disc with a white cross through its centre, nothing
    // in the corners.
    const qreal r = error.devicePixelRatio();
    const auto at
        = [&](const QImage& image, int x, int y) { return image.pixelColor(int(x * r), int(y * r)); };
    QCOMPARE(at(error, 0, 0).alpha(), 0);
    QCOMPARE(at(error, 16, 16), QColor(Qt::white));
    const QColor disc = at(error, 16, 5);
    QVERIFY(disc.red() > 150 && disc.green() < 80 && disc.blue() < 80);

    // Information sign: blue "i" on a light bubble.
    const QColor dot = at(info, 16, 8);
    QVERIFY(dot.blue() > 120 && dot.red() < 40);
    QVERIFY(at(info, 8, 14).lightness() > 200);

    QCOMPARE(TAboutBox::emblema().size(), QSize(48, 36));
}

void TestAboutBox::twoNoticesCloseOnTheirOwnTimers()
{
    Form form;
    QVERIFY(form.show());
    MostrarAviso(QStringLiteral("primeiro"));
    TAboutBox* first = newest({});
    QVERIFY(first);
    MostrarAviso(QStringLiteral("segundo"));
    TAboutBox* second = newest({ first });
    QVERIFY(second);
    QCOMPARE(openBoxes().size(), 2);
    QCOMPARE(first->lblTexto1()->text(), QStringLiteral("primeiro"));
    QCOMPARE(second->lblTexto1()->text(), QStringLiteral("segundo"));
    QVERIFY(first->Timer1() != second->Timer1());
    QVERIFY(first->Timer1()->isActive() && second->Timer1()->isActive());
    // Both over every other window; the keyboard stays where it was.
    QVERIFY(first->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(second->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QTRY_COMPARE(QApplication::activeWindow(), &form.window);

    QPointer<TAboutBox> firstAlive(first);
    timeUp(first);
    QVERIFY(!first->isVisible());
    processDeletes();
    QVERIFY(firstAlive.isNull());
    QCOMPARE(openBoxes(), QList<TAboutBox*>({ second }));
    QVERIFY(second->Timer1()->isActive());

    QPointer<TAboutBox> secondAlive(second);
    timeUp(second);
    processDeletes();
    QVERIFY(secondAlive.isNull());
    QVERIFY(openBoxes().isEmpty());
}

void TestAboutBox::noticeClosedByHandLeavesNoTimer()
{
    MostrarAviso(QStringLiteral("fechar"));
    QPointer<TAboutBox> box(openBoxes().value(0));
    QVERIFY(box);
    QPointer<QTimer> timer(box->Timer1());
    QVERIFY(timer->isActive());

    QVERIFY(box->close());
    QVERIFY(!timer->isActive());
    QTRY_VERIFY(box.isNull());
    QVERIFY(timer.isNull());
    // Nothing left that could bring it back.
    QVERIFY(openBoxes().isEmpty());
    QCOMPARE(QApplication::topLevelWidgets().size(), 0);
}

void TestAboutBox::aboutLeavesAnOpenNoticeAlone()
{
    MostrarAviso(QStringLiteral("aviso"));
    QPointer<TAboutBox> notice(newest({}));
    QVERIFY(notice);
    MostrarSobre();
    QPointer<TAboutBox> about(newest({ notice }));
    QVERIFY(about);

    QCOMPARE(notice->lblTitulo()->text(), QStringLiteral("Atenção"));
    QCOMPARE(notice->accentColor(), QColor(0xBE, 0x07, 0x00));
    QCOMPARE(notice->lblTexto1()->text(), QStringLiteral("aviso"));
    QVERIFY(notice->Timer1()->isActive());

    timeUp(about);
    processDeletes();
    QVERIFY(about.isNull());
    QVERIFY(notice && notice->isVisible());
    QVERIFY(notice->Timer1()->isActive());

    timeUp(notice);
    processDeletes();
    QVERIFY(notice.isNull());
}

void TestAboutBox::noticeStandsBesideItsField_data()
{
    QTest::addColumn<QPoint>("fieldAt");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::newRow("middle of the screen") << screen.center() - QPoint(70, 11);
    QTest::newRow("at the right edge") << QPoint(screen.right() - 150, screen.center().y());
    QTest::newRow("at the left edge, near the foot") << QPoint(screen.left() + 5, screen.bottom() - 40);
    QTest::newRow("at the top") << QPoint(screen.center().x(), screen.top() + 5);
}

// Beside the field, whole on the screen, never over the field.
void TestAboutBox::noticeStandsBesideItsField()
{
    QFETCH(QPoint, fieldAt);
    Form form(fieldAt);
    QVERIFY(form.show());
    MostrarAviso(QStringLiteral("Mes inválido."), form.field);
    TAboutBox* box = newest({});
    QVERIFY(box);
    QVERIFY(box->isNotice());
    QTRY_VERIFY(box->isVisible());

    const QRect field = onScreen(form.field);
    const QRect notice = box->frameGeometry();
    QVERIFY2(!notice.intersects(field),
        qPrintable(QStringLiteral("notice %1,%2 %3x%4")
                       .arg(notice.x())
                       .arg(notice.y())
                       .arg(notice.width())
                       .arg(notice.height())));
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(notice));
    // Near: within the gap and a frame of the field.
    const QMargins frame = TAboutBox::assumedFrame();
    const int reach = NoticePlacement::kGap + qMax(frame.left(), frame.top()) + 1;
    QVERIFY(notice.marginsAdded(QMargins(reach, reach, reach, reach)).intersects(field));
}

// The calculator stays over every window: a notice beside it is not hidden
// under it, and does not hide it.
void TestAboutBox::noticeStandsClearOfTheCalculator()
{
    Form form;
    QVERIFY(form.show());
    double valor = 0;
    TfrmCalculadora* calculadora = TfrmCalculadora::Mostrar(&form.window, QStringLiteral("GPS"), &valor);
    QVERIFY(QTest::qWaitForWindowExposed(calculadora));
    // Down to the left of the centred calculator, where the notice's first
    // place, at the field's right, would lie over it.
    const QRect over = calculadora->frameGeometry();
    form.window.move(QPoint(over.left() - 230, over.bottom() + 40) - QPoint(10, 10));
    QTRY_COMPARE(onScreen(form.field).topLeft(), QPoint(over.left() - 230, over.bottom() + 40));
    const QRect field = onScreen(form.field);
    const QSize noticeSize = QSize(304, 160).grownBy(TAboutBox::assumedFrame());
    QVERIFY(
        QRect(QPoint(field.right() + 1 + NoticePlacement::kGap, field.center().y() - noticeSize.height() / 2),
            noticeSize)
            .intersects(over));

    MostrarAviso(QStringLiteral("O valor transportado é grande demais"), form.field);
    TAboutBox* box = newest({});
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    QVERIFY(!box->frameGeometry().intersects(calculadora->frameGeometry()));
    QVERIFY(!box->frameGeometry().intersects(field));
    QVERIFY(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    calculadora->close();
}

void TestAboutBox::digitsTypedWhileANoticeShowsReachTheField()
{
    Form form;
    QVERIFY(form.show());
    type(QStringLiteral("12"));
    MostrarAviso(QStringLiteral("IDENTIFICADOR inválido"), form.field);
    QPointer<TAboutBox> box(newest({}));
    QVERIFY(box);
    type(QStringLiteral("345"));
    QCOMPARE(form.field->text(), QStringLiteral("12345"));
    QVERIFY(box && box->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), &form.window);
    QCOMPARE(QApplication::focusWidget(), form.field);
    type(QStringLiteral("6"));
    QCOMPARE(form.field->text(), QStringLiteral("123456"));
}

void TestAboutBox::escapeClosesTheNewestNotice()
{
    Form form;
    QVERIFY(form.show());
    MostrarAviso(QStringLiteral("primeiro"), form.field);
    QPointer<TAboutBox> first(newest({}));
    MostrarAviso(QStringLiteral("segundo"), form.field);
    QPointer<TAboutBox> second(newest({ first }));
    QVERIFY(first && second);

    pressEscape();
    processDeletes();
    QVERIFY(second.isNull());
    QVERIFY(first && first->isVisible());
    pressEscape();
    processDeletes();
    QVERIFY(first.isNull());
    // Nothing left to close: the field keeps the keyboard and its text.
    type(QStringLiteral("7"));
    pressEscape();
    QTRY_COMPARE(QApplication::focusWidget(), form.field);
    QCOMPARE(form.field->text(), QStringLiteral("7"));
}

void TestAboutBox::clickClosesANotice()
{
    Form form;
    QVERIFY(form.show());
    MostrarAviso(QStringLiteral("clique"), form.field);
    QPointer<TAboutBox> box(newest({}));
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    QTest::mouseClick(box->lblTexto1(), Qt::LeftButton);
    processDeletes();
    QVERIFY(box.isNull());
}

void TestAboutBox::escapeClosesTheAboutBoxAndGivesTheKeyboardBack()
{
    Form form;
    QVERIFY(form.show());
    MostrarSobre();
    QPointer<TAboutBox> about(newest({}));
    QVERIFY(about);
    QVERIFY(!about->isNotice());
    QTRY_COMPARE(QApplication::activeWindow(), about.data());
    pressEscape();
    processDeletes();
    QVERIFY(about.isNull());
    QTRY_COMPARE(QApplication::activeWindow(), &form.window);
    QCOMPARE(QApplication::focusWidget(), form.field);
}

QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
