#include "gui/windows/TAboutBox.h"

#include "gui/platform/Notices.h"
#include "gui/platform/TituloPrincipal.h"
#include "gui/windows/NoticePlacement.h"
#include "gui/windows/TfrmCalculadora.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QSvgRenderer>
#include <QTimer>

#include <algorithm>

// Resources of a static library need registering by hand, from outside any
// namespace.
static void initAboutBoxResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(aboutbox);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

const QColor kCopyrightColor(0xFF, 0xE9, 0xA4);

QString makerLine()
{
    return QStringLiteral("Projeto GPS Linux - software livre");
}

QString descricao()
{
    return QStringLiteral("Este aplicativo tem como objetivo, permitir a geração e impressão da GPS "
                          "(Guia da Previdência Social).");
}

QPixmap renderSvg(const QString& path, const QSize& size)
{
    initAboutBoxResources();
    const qreal ratio = qApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

// The window's fonts stand in for Verdana and MS Sans Serif; where those are
// missing, DejaVu Sans is the closer match to the first and Liberation Sans
// (Arial's metrics) to the second.
QFont verdana(int pointSize)
{
    QFont font;
    font.setFamilies({ QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans") });
    font.setPointSize(pointSize);
    return font;
}

QFont msSansSerif(int pointSize)
{
    QFont font;
    font.setFamilies(
        { QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial") });
    font.setPointSize(pointSize);
    return font;
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// The open windows, oldest first.
QList<QPointer<TAboutBox>>& openBoxes()
{
    static QList<QPointer<TAboutBox>> boxes;
    return boxes;
}

// Esc closes the newest notice or about window, wherever the keyboard is:
// a notice never has it. An open list or a modal box takes its own Esc.
class EscapeClosesNewest : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
            return false;
        QList<QPointer<TAboutBox>>& boxes = openBoxes();
        boxes.removeAll(nullptr);
        for (auto box = boxes.crbegin(); box != boxes.crend(); ++box) {
            if ((*box)->isVisible()) {
                (*box)->close();
                return true;
            }
        }
        return false;
    }
};

// The window role a screen reader goes by: an alert is read out as it
// appears, whatever has the keyboard.
class AboutBoxAccessible : public QAccessibleWidget
{
public:
    explicit AboutBoxAccessible(TAboutBox* box)
        : QAccessibleWidget(box, QAccessible::Dialog)
    {
    }
    QAccessible::Role role() const override
    {
        return static_cast<const TAboutBox*>(widget())->isNotice() ? QAccessible::AlertMessage
                                                                   : QAccessible::Dialog;
    }
};

QAccessibleInterface* aboutBoxFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("TAboutBox") && object && object->isWidgetType())
        return new AboutBoxAccessible(static_cast<TAboutBox*>(object));
    return nullptr;
}

void installOnce()
{
    static const bool done = [] {
        QAccessible::installFactory(aboutBoxFactory);
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installEventFilter(new EscapeClosesNewest(app));
        return true;
    }();
    Q_UNUSED(done);
}

void showInFront(TAboutBox* box)
{
    box->show();
    box->raise();
    if (!box->isNotice())
        box->activateWindow();
}

} // namespace

const QColor TAboutBox::kAzul(0x00, 0x53, 0xA6);
const QColor TAboutBox::kVermelho(0xBE, 0x07, 0x00);

TAboutBox::TAboutBox(QWidget* parent)
    : QWidget(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint)
    , m_accent(kAzul)
{
    installOnce();
    openBoxes().append(this);
    setObjectName(QStringLiteral("AboutBox"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Open notices must not keep the program running once its main window
    // has closed; the program's end still destroys them.
    setAttribute(Qt::WA_QuitOnClose, false);
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &QObject::deleteLater);

    setWindowTitle(TituloPrincipal());
    setFont(msSansSerif(8));
    setFixedSize(304, 160);
    centreOnScreen();

    m_image1 = new QLabel(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setAlignment(Qt::AlignCenter);
    m_image1->setPixmap(emblema());
    m_image1->setGeometry(8, 4, 48, 36);
    m_image1->setAccessibleName(QStringLiteral("Emblema da Previdência Social"));

    m_lblTitulo = new QLabel(QStringLiteral("Título"), this);
    m_lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont titleFont = verdana(16);
    titleFont.setBold(true);
    titleFont.setItalic(true);
    m_lblTitulo->setFont(titleFont);
    m_lblTitulo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_lblTitulo->setGeometry(63, 10, 229, 25);

    m_shpLinha = new QFrame(this);
    m_shpLinha->setObjectName(QStringLiteral("shpLinha"));
    m_shpLinha->setAutoFillBackground(true);
    m_shpLinha->setGeometry(4, 45, 295, 2);

    m_lblTexto1 = new QLabel(descricao(), this);
    m_lblTexto1->setObjectName(QStringLiteral("lblTexto1"));
    m_lblTexto1->setTextFormat(Qt::PlainText);
    m_lblTexto1->setFont(msSansSerif(10));
    setTextColor(m_lblTexto1, Qt::black);
    m_lblTexto1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_lblTexto1->setWordWrap(true);
    m_lblTexto1->setGeometry(3, 56, 298, 90);

    m_lblCopyright = new QLabel(this);
    m_lblCopyright->setObjectName(QStringLiteral("lblCopyright"));
    QFont copyrightFont = msSansSerif(8);
    copyrightFont.setBold(true);
    m_lblCopyright->setFont(copyrightFont);
    setTextColor(m_lblCopyright, kCopyrightColor);
    m_lblCopyright->setAlignment(Qt::AlignCenter);
    m_lblCopyright->setGeometry(33, 139, 235, 13);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(kCloseAfterMs);
    m_timer1->setSingleShot(true);
    connect(m_timer1, &QTimer::timeout, this, &QWidget::close);

    setAccentColor(kAzul);
}

void TAboutBox::setNotice(QWidget* field)
{
    m_notice = true;
    setAttribute(Qt::WA_ShowWithoutActivating);
    // New flags make a new window, placed anew.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    if (field)
        placeBeside(field);
    else
        centreOnScreen();
}

void TAboutBox::centreOnScreen()
{
    // The client area is centred; the frame is not known before the window
    // manager has framed it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area(QPoint(0, 0), size());
        area.moveCenter(screen->geometry().center());
        setGeometry(area);
    }
}

QMargins TAboutBox::assumedFrame()
{
    // A title bar and thin borders, as openbox and most desktops draw them;
    // a thinner frame only leaves a wider gap.
    return QMargins(6, 30, 6, 6);
}

void TAboutBox::placeBeside(QWidget* field)
{
    const QScreen* screen = field->screen();
    if (!screen)
        return;
    const QRect fieldArea(field->mapToGlobal(QPoint(0, 0)), field->size());
    // The calculator, over every window, and the field being typed in stay
    // in sight where they can.
    QList<QRect> avoid;
    if (const TfrmCalculadora* calculadora = TfrmCalculadora::instancia();
        calculadora && calculadora->isVisible())
        avoid << calculadora->frameGeometry();
    if (const QWidget* typing = QApplication::focusWidget();
        typing && typing != field && typing->isVisible() && typing->focusPolicy() != Qt::NoFocus)
        avoid << QRect(typing->mapToGlobal(QPoint(0, 0)), typing->size());
    const QRect place = NoticePlacement::beside(
        fieldArea, size().grownBy(assumedFrame()), screen->availableGeometry(), avoid);
    // The position of a window not yet shown is its frame's.
    move(place.topLeft());
}

bool TAboutBox::event(QEvent* event)
{
    // Given the keyboard all the same: straight back to where it was.
    if (m_notice && event->type() == QEvent::WindowActivate && m_previousWindow
        && m_previousWindow->isVisible())
        m_previousWindow->activateWindow();
    return QWidget::event(event);
}

void TAboutBox::keyPressEvent(QKeyEvent* event)
{
    // Typed while the notice had the keyboard: the key was meant for the
    // field.
    QWidget* field = m_previousWindow ? m_previousWindow->focusWidget() : nullptr;
    if (m_notice && field) {
        QCoreApplication::sendEvent(field, event);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TAboutBox::mousePressEvent(QMouseEvent* event)
{
    if (m_notice) {
        close();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TAboutBox::setAccentColor(const QColor& color)
{
    m_accent = color;
    QPalette line = m_shpLinha->palette();
    line.setColor(QPalette::Window, color);
    m_shpLinha->setPalette(line);
    setTextColor(m_lblTitulo, color);
    update();
}

QPixmap TAboutBox::ImageList1(int index)
{
    switch (index) {
    case 0:
        return renderSvg(QStringLiteral(":/aboutbox/informacao.svg"), QSize(32, 32));
    case 1:
        return renderSvg(QStringLiteral(":/aboutbox/erro.svg"), QSize(32, 32));
    default:
        return QPixmap();
    }
}

QPixmap TAboutBox::emblema()
{
    return renderSvg(QStringLiteral(":/aboutbox/emblema.svg"), QSize(48, 36));
}

QColor TAboutBox::corDegrade(const QColor& accent, int step)
{
    const int last = kGradientSteps - 1;
    step = std::clamp(step, 0, last);
    const auto channel = [&](int to) { return 255 + (to - 255) * step / last; };
    return QColor(channel(accent.red()), channel(accent.green()), channel(accent.blue()));
}

void TAboutBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int h = height();
    for (int step = 0; step < kGradientSteps; ++step) {
        const int top = step * h / kGradientSteps;
        const int bottom = (step + 1) * h / kGradientSteps;
        painter.fillRect(0, top, width(), bottom - top, corDegrade(m_accent, step));
    }
}

void TAboutBox::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Coming back from minimised does not restart the ten seconds.
    if (!event->spontaneous()) {
        m_timer1->start();
        if (QApplication::activeWindow() != this)
            m_previousWindow = QApplication::activeWindow();
    }
}

void TAboutBox::closeEvent(QCloseEvent* event)
{
    m_timer1->stop();
    // The keyboard goes back to the window that had it, not to nowhere.
    if (isActiveWindow() && m_previousWindow && m_previousWindow->isVisible())
        m_previousWindow->activateWindow();
    QWidget::closeEvent(event);
}

void showNoticeWindow(const QString& mensagem, QWidget* campo)
{
    auto* box = new TAboutBox;
    box->setNotice(campo);
    box->Image1()->clear();
    box->Image1()->setPixmap(TAboutBox::ImageList1(1));
    box->Image1()->resize(32, 32);
    box->Image1()->setAccessibleName(QStringLiteral("Sinal de erro"));
    box->setAccentColor(TAboutBox::kVermelho);
    box->lblTitulo()->setText(QStringLiteral("Atenção"));

    QFont bold = box->lblTexto1()->font();
    bold.setBold(true);
    box->lblTexto1()->setFont(bold);
    QString texto = mensagem;
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box->lblTexto1()->setText(texto);
    // A screen reader says the window's title and then its message.
    box->setAccessibleName(box->lblTitulo()->text());
    box->setAccessibleDescription(texto.simplified());

    box->lblCopyright()->hide();
    showInFront(box);
    QAccessibleEvent alert(box, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void installNoticeWindow()
{
    Notices::setPresenter(showNoticeWindow);
}

void MostrarSobre()
{
    auto* box = new TAboutBox;
    box->setAccentColor(TAboutBox::kAzul);
    QFont titleFont = box->lblTitulo()->font();
    titleFont.setPointSize(12);
    box->lblTitulo()->setFont(titleFont);
    box->lblTitulo()->setText(QStringLiteral("Sobre o GPS"));

    QFont regular = box->lblTexto1()->font();
    regular.setBold(false);
    box->lblTexto1()->setFont(regular);
    box->lblTexto1()->setText(descricao());

    box->lblCopyright()->setText(makerLine());
    box->lblCopyright()->setCursor(Qt::ArrowCursor);
    box->lblCopyright()->lower();
    box->setAccessibleName(box->lblTitulo()->text());
    box->setAccessibleDescription(descricao());
    showInFront(box);
}
