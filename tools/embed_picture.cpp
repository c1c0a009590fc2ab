// Build step: draws an SVG picture at a fixed size and writes it out as a C++
// source holding its pixels, so the program can show the picture without
// drawing it at start-up.
//
//   embed_picture <picture.svg> <width> <height> <name> <out.cpp>
//
// The source defines `const unsigned char <name>[]` and `const int <name>Size`:
// the pixels (premultiplied 32-bit ARGB, rows one after the other) packed
// with qCompress, and `const int <name>Width` and `<name>Height`. Unpacking
// them takes no image reader and no thread.

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: embed_picture <picture.svg> <width> <height> <name> <out.cpp>\n");
        return 2;
    }
    // No display at build time; fonts come from the same font configuration.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QString svg = QString::fromLocal8Bit(argv[1]);
    const QSize size(QByteArray(argv[2]).toInt(), QByteArray(argv[3]).toInt());
    const QByteArray name(argv[4]);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid() || size.isEmpty()) {
        std::fprintf(stderr, "embed_picture: cannot draw %s\n", argv[1]);
        return 1;
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    const QByteArray packed
        = qCompress(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()), 9);

    QByteArray out = "// Drawn from " + QFileInfo(svg).fileName().toUtf8() + " at build time.\n";
    out += "extern const unsigned char " + name + "[];\n";
    out += "extern const int " + name + "Size;\n";
    out += "extern const int " + name + "Width;\n";
    out += "extern const int " + name + "Height;\n";
    out += "const int " + name + "Width = " + QByteArray::number(size.width()) + ";\n";
    out += "const int " + name + "Height = " + QByteArray::number(size.height()) + ";\n";
    out += "const unsigned char " + name + "[] = {";
    for (qsizetype i = 0; i < packed.size(); ++i) {
        out += i % 16 == 0 ? "\n    " : " ";
        out += QByteArray::number(uchar(packed.at(i))) + ',';
    }
    out += "\n};\n";
    out += "const int " + name + "Size = " + QByteArray::number(packed.size()) + ";\n";

    QFile file(QString::fromLocal8Bit(argv[5]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.flush()) {
        std::fprintf(stderr, "embed_picture: cannot write %s\n", argv[5]);
        return 1;
    }
    return 0;
}
