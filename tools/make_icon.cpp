// Draws quillvane.ico: the "QV" badge (violet diagonal gradient, white letters) at the usual
// icon sizes, each stored as a PNG entry of the ICO file.
//   QT_QPA_PLATFORM=offscreen make_icon <output.ico>
#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>
#include <cstdio>
#include <vector>

namespace {

QImage badge(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRectF box(0, 0, size, size);
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0.0, QColor(0x5b, 0x1f, 0xcc));
    gradient.setColorAt(1.0, QColor(0x9b, 0x40, 0xf0));
    QPainterPath shape;
    const double radius = size * 0.22;
    shape.addRoundedRect(box, radius, radius);
    painter.fillPath(shape, gradient);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setWeight(QFont::ExtraBold);
    font.setPixelSize(qMax(7, qRound(size * 0.44)));
    font.setLetterSpacing(QFont::AbsoluteSpacing, size >= 48 ? size * 0.01 : 0);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, QStringLiteral("QV"));
    return image;
}

QByteArray png_bytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void put16(QByteArray& out, quint16 value) {
    const quint16 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), 2);
}

void put32(QByteArray& out, quint32 value) {
    const quint32 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

// ICONDIR, one ICONDIRENTRY per image, then the PNG streams.
QByteArray ico(const std::vector<int>& sizes) {
    std::vector<QByteArray> images;
    for (int size : sizes)
        images.push_back(png_bytes(badge(size)));
    QByteArray out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<quint16>(sizes.size()));
    quint32 offset = 6 + 16 * static_cast<quint32>(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const char side = static_cast<char>(sizes[i] >= 256 ? 0 : sizes[i]);
        out.append(side).append(side).append('\0').append('\0');
        put16(out, 1);
        put16(out, 32);
        put32(out, static_cast<quint32>(images[i].size()));
        put32(out, offset);
        offset += static_cast<quint32>(images[i].size());
    }
    for (const QByteArray& image : images)
        out.append(image);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: make_icon <output.ico>\n", stderr);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(ico({16, 24, 32, 48, 64, 128, 256})) < 0) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
