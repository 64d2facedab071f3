// Draws the "QV" badge (violet diagonal gradient, white letters), the one source of every icon of
// the program: quillvane.ico with a PNG entry at each usual size, and the hicolor icon theme's
// PNGs and scalable SVG for a Linux desktop. The letters are outlines of DejaVu Sans Bold in both,
// so the SVG needs no font.
//   QT_QPA_PLATFORM=offscreen make_icon <output.ico>
//   QT_QPA_PLATFORM=offscreen make_icon --hicolor <theme folder> <icon name>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <QtEndian>
#include <cstdio>
#include <vector>

namespace {

// The drawing's own square; every size is this one scaled.
constexpr double DESIGN = 256.0;
constexpr double CORNER = DESIGN * 0.22;
const QColor TOP_LEFT(0x5b, 0x1f, 0xcc);
const QColor BOTTOM_RIGHT(0x9b, 0x40, 0xf0);
const std::vector<int> ICO_SIZES{16, 24, 32, 48, 64, 128, 256};
const std::vector<int> THEME_SIZES{16, 22, 24, 32, 48, 64, 128, 256};

QFont letter_font() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setWeight(QFont::ExtraBold);
    font.setPixelSize(qRound(DESIGN * 0.44));
    font.setLetterSpacing(QFont::AbsoluteSpacing, DESIGN * 0.01);
    return font;
}

// The letters' outlines, centred on the square.
QPainterPath letters() {
    QPainterPath path;
    path.addText(0, 0, letter_font(), QStringLiteral("QV"));
    return path.translated(QPointF(DESIGN / 2, DESIGN / 2) - path.boundingRect().center());
}

QImage badge(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing);
    painter.scale(size / DESIGN, size / DESIGN);
    const QRectF box(0, 0, DESIGN, DESIGN);
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0.0, TOP_LEFT);
    gradient.setColorAt(1.0, BOTTOM_RIGHT);
    QPainterPath shape;
    shape.addRoundedRect(box, CORNER, CORNER);
    painter.fillPath(shape, gradient);
    painter.fillPath(letters(), Qt::white);
    return image;
}

QString number(double value) {
    return QString::number(value, 'f', 2);
}

// SVG path data of a path made of moves, lines and cubic curves (what glyph outlines become).
QString path_data(const QPainterPath& path) {
    QStringList parts;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const QString point = number(element.x) + QLatin1Char(' ') + number(element.y);
        if (element.isMoveTo()) {
            if (i > 0)
                parts << QStringLiteral("Z");
            parts << QStringLiteral("M") + point;
        } else if (element.isLineTo()) {
            parts << QStringLiteral("L") + point;
        } else if (element.isCurveTo()) {
            parts << QStringLiteral("C") + point;
        } else {
            parts.last() += QLatin1Char(' ') + point; // the curve's further points
        }
    }
    parts << QStringLiteral("Z");
    return parts.join(QLatin1Char(' '));
}

QByteArray svg() {
    const QPainterPath outline = letters();
    const QString rule =
        outline.fillRule() == Qt::WindingFill ? QStringLiteral("nonzero") : QStringLiteral("evenodd");
    QString text;
    QTextStream out(&text);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
        << "  <defs>\n"
        << "    <linearGradient id=\"badge\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"256\" "
           "y2=\"256\">\n"
        << "      <stop offset=\"0\" stop-color=\"" << TOP_LEFT.name() << "\"/>\n"
        << "      <stop offset=\"1\" stop-color=\"" << BOTTOM_RIGHT.name() << "\"/>\n"
        << "    </linearGradient>\n"
        << "  </defs>\n"
        << "  <rect width=\"256\" height=\"256\" rx=\"" << number(CORNER) << "\" fill=\"url(#badge)\"/>\n"
        << "  <path fill=\"#ffffff\" fill-rule=\"" << rule << "\" d=\"" << path_data(outline) << "\"/>\n"
        << "</svg>\n";
    return text.toUtf8();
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

bool write_file(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    std::fprintf(stderr, "make_icon: cannot write %s\n", qPrintable(path));
    return false;
}

// theme/<n>x<n>/apps/<name>.png for every size and theme/scalable/apps/<name>.svg.
bool write_theme(const QString& theme, const QString& name) {
    const QDir folder(theme);
    for (int size : THEME_SIZES)
        if (!write_file(folder.filePath(QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(name)),
                        png_bytes(badge(size))))
            return false;
    return write_file(folder.filePath(QStringLiteral("scalable/apps/%1.svg").arg(name)), svg());
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    const bool theme = arguments.size() == 4 && arguments.at(1) == QLatin1String("--hicolor");
    if (arguments.size() != 2 && !theme) {
        std::fputs("usage: make_icon <output.ico> | make_icon --hicolor <theme folder> <icon name>\n",
                   stderr);
        return 2;
    }
    // Another font would draw another icon without a word; it must be there.
    const QString family = QFontInfo(letter_font()).family();
    if (family != QLatin1String("DejaVu Sans")) {
        std::fprintf(stderr, "make_icon: the font DejaVu Sans is missing (found %s)\n", qPrintable(family));
        return 1;
    }
    if (theme)
        return write_theme(arguments.at(2), arguments.at(3)) ? 0 : 1;
    return write_file(arguments.at(1), ico(ICO_SIZES)) ? 0 : 1;
}
