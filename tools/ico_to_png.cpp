// Writes the largest picture of an .ico file as a 256 x 256 PNG: the icon of the Linux menu entry.
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <cstdio>

namespace {
constexpr int MENU_ICON_SIZE = 256;
}

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv); // image format plugins (the .ico reader)
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: ico_to_png ICON.ico OUT.png\n", stderr);
        return 2;
    }
    QImageReader reader(arguments.at(1));
    QImage largest;
    for (int index = 0; index < qMax(1, reader.imageCount()); ++index) {
        reader.jumpToImage(index);
        const QImage image = reader.read();
        if (image.width() * image.height() > largest.width() * largest.height())
            largest = image;
    }
    if (largest.isNull()) {
        std::fprintf(stderr, "ico_to_png: cannot read %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    const QImage icon =
        largest.size() == QSize(MENU_ICON_SIZE, MENU_ICON_SIZE)
            ? largest
            : largest.scaled(MENU_ICON_SIZE, MENU_ICON_SIZE, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (!icon.save(arguments.at(2), "PNG")) {
        std::fprintf(stderr, "ico_to_png: cannot write %s\n", qPrintable(arguments.at(2)));
        return 1;
    }
    return 0;
}
