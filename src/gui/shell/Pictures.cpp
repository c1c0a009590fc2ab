#include "gui/shell/Pictures.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include <cstring>

// Drawn from splash.svg at build time: its pixels, packed.
extern const unsigned char kSplashPicture[];
extern const int kSplashPictureSize;
extern const int kSplashPictureWidth;
extern const int kSplashPictureHeight;

// Outside any namespace: the macro declares the resource's init function.
static void initShellResources()
{
    Q_INIT_RESOURCE(shell);
}

namespace {
void initResources()
{
    static const bool done = [] {
        initShellResources();
        return true;
    }();
    Q_UNUSED(done);
}

// An image rather than a pixmap, so that any thread may draw it. At the
// given ratio it has that many device pixels to each of the size's.
QImage renderImage(const QString& path, const QSize& size, qreal ratio = 1.0)
{
    QSvgRenderer renderer(path);
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// The densest screen's: a picture drawn for it is sharp there and only
// scaled down on the others.
qreal screenRatio()
{
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

QPixmap render(const QString& path, const QSize& size, qreal ratio = 1.0)
{
    initResources();
    return QPixmap::fromImage(renderImage(path, size, ratio));
}

const QString kSplashPath = QStringLiteral(":/shell/pictures/splash.svg");

const QHash<int, QString>& iconFiles()
{
    static const QHash<int, QString> files {
        { 0, QStringLiteral("00-inserir") },
        { 1, QStringLiteral("01-excluir") },
        { 2, QStringLiteral("02-imprimir") },
        { 3, QStringLiteral("03-editar") },
        { 4, QStringLiteral("04-sair") },
        { 5, QStringLiteral("05-selecionar") },
        { 9, QStringLiteral("09-sobre") },
        { 10, QStringLiteral("10-gerar") },
        { 11, QStringLiteral("11-pg100") },
        { 12, QStringLiteral("12-lgpagina") },
        { 14, QStringLiteral("14-retrair") },
        { 15, QStringLiteral("15-expandir") },
        { 16, QStringLiteral("16-calculadora") },
        { 17, QStringLiteral("17-salvarpdf") },
        { 18, QStringLiteral("18-email") },
    };
    return files;
}
} // namespace

namespace Pictures {

QIcon imlMain(int index)
{
    const auto it = iconFiles().constFind(index);
    if (it == iconFiles().constEnd())
        return QIcon();
    const QString path = QStringLiteral(":/shell/pictures/%1.svg").arg(*it);
    // A toolbar asks for 24 points at its screen's ratio: the pixels for
    // one, two and three device pixels to the point.
    QIcon icon;
    for (const int size : { 24, 48, 72 })
        icon.addPixmap(render(path, QSize(size, size)));
    return icon;
}

QPixmap logo()
{
    return render(QStringLiteral(":/shell/pictures/logo.svg"), QSize(48, 36), screenRatio());
}

QPixmap splash(const QSize& size)
{
    // The picture drawn at build time is for one device pixel to the point;
    // a denser screen waits for its own.
    const qreal ratio = screenRatio();
    if (ratio == 1.0 && size == builtSplashSize()) {
        const QImage built = builtSplash();
        if (!built.isNull())
            return QPixmap::fromImage(built);
    }
    return render(kSplashPath, size, ratio);
}

QSize builtSplashSize()
{
    return QSize(kSplashPictureWidth, kSplashPictureHeight);
}

QImage builtSplash()
{
    const QSize size = builtSplashSize();
    const QByteArray pixels = qUncompress(kSplashPicture, kSplashPictureSize);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (pixels.size() != image.sizeInBytes())
        return QImage();
    std::memcpy(image.bits(), pixels.constData(), size_t(pixels.size()));
    return image;
}

QPixmap entrar()
{
    return render(QStringLiteral(":/shell/pictures/entrar.svg"), QSize(92, 37), screenRatio());
}

} // namespace Pictures
