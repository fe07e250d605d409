// Draws an SVG picture as a square PNG, for the icon sizes of the desktop's icon theme.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

// Renders the SVG named first on the command line over a transparent background and saves it under
// the second name. It exits with 2 for a wrong number of arguments, 1 when the picture cannot be
// drawn or written, and 0 on success.
int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    QTextStream err(stderr);
    if (arguments.size() != 4) {
        err << "Usage: render_icon SVG PNG SIZE\n";
        return 2;
    }
    QSvgRenderer svg(arguments.at(1));
    // toInt() returns 0 for text that is not a number, so the check below refuses that too.
    const int size = arguments.at(3).toInt();
    if (!svg.isValid() || size <= 0) {
        err << "render_icon: cannot draw " << arguments.at(1) << "\n";
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    if (!image.save(arguments.at(2), "PNG")) {
        err << "render_icon: cannot write " << arguments.at(2) << "\n";
        return 1;
    }
    return 0;
}
