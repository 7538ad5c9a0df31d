// Draws the demo phone tree's pictures, so the demo has real photos to open
// without shipping any: a sunrise, the sea and a garden, each 240 x 320.
// Usage: demofiles <folder>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr int Width = 240;
constexpr int Height = 320;

// Leaves everything below the horizon unpainted. The images start without defined pixels, so each
// picture must fill the rest itself.
void sky(QPainter &p, const QColor &top, const QColor &bottom, int horizon)
{
    QLinearGradient g(0, 0, 0, horizon);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(0, 0, Width, horizon, g);
}

void sunrise(QPainter &p)
{
    sky(p, QColor(0x2b, 0x3a, 0x7a), QColor(0xf6, 0xa3, 0x5c), 220);
    // The glow fades to alpha 0 at radius 60. Its centre lies on the horizon, and the ground
    // painted afterwards hides the lower half.
    QRadialGradient sun(120, 220, 60);
    sun.setColorAt(0, QColor(0xff, 0xf1, 0xa8));
    sun.setColorAt(1, QColor(0xff, 0xb3, 0x47, 0));
    p.setBrush(sun);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(120, 220), 60, 60);
    p.fillRect(0, 220, Width, Height - 220, QColor(0x3d, 0x2b, 0x1f));
}

void sea(QPainter &p)
{
    sky(p, QColor(0x7c, 0xc4, 0xf2), QColor(0xdd, 0xf1, 0xfb), 150);
    QLinearGradient water(0, 150, 0, Height);
    water.setColorAt(0, QColor(0x1f, 0x77, 0xb4));
    water.setColorAt(1, QColor(0x0b, 0x2e, 0x59));
    p.fillRect(0, 150, Width, Height - 150, water);
    p.setPen(QPen(QColor(255, 255, 255, 120), 2));
    // Rows are shifted by half the spacing of 40: y = 170 gives 170 / 22 = 7, odd, so x starts at
    // 20, and y = 192 gives 8, so 0. Arc angles count in sixteenths of a degree.
    for (int y = 170; y < Height; y += 22)
        for (int x = (y / 22 % 2) * 20; x < Width; x += 40)
            p.drawArc(x, y, 24, 8, 0, 180 * 16);
}

void garden(QPainter &p)
{
    sky(p, QColor(0xa8, 0xd8, 0xff), QColor(0xe8, 0xf6, 0xff), 120);
    p.fillRect(0, 120, Width, Height - 120, QColor(0x4c, 0x9a, 0x3b));
    p.setPen(Qt::NoPen);
    const QColor petals[] = {QColor(0xe8, 0x4a, 0x5f), QColor(0xf6, 0xd1, 0x3a), QColor(0xb0, 0x6a, 0xd9)};
    for (int i = 0; i < 18; ++i) {
        // Scatters without random numbers, so each run draws the same flowers: i = 4 gives x = 20
        // + 212 % 200 = 32 and y = 150 + 148 = 298. Centres stay within 20 to 219 and 150 to 299,
        // so the 12 pixels around each fit the image.
        const QPointF at(20 + (i * 53) % 200, 150 + (i * 37) % 150);
        p.setBrush(petals[i % 3]);
        // 1.2566 is a fifth of a full turn in radians.
        for (int k = 0; k < 5; ++k)
            p.drawEllipse(at + QPointF(7 * std::cos(k * 1.2566), 7 * std::sin(k * 1.2566)), 5, 5);
        p.setBrush(QColor(0xff, 0xf3, 0xb0));
        p.drawEllipse(at, 3, 3);
    }
}

}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: demofiles <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    const struct {
        const char *name;
        std::function<void(QPainter &)> draw;
    } pictures[] = {{"Sunrise.jpg", sunrise}, {"Sea.jpg", sea}, {"Garden.png", garden}};
    for (const auto &picture : pictures) {
        QImage image(Width, Height, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        picture.draw(painter);
        painter.end();
        const QString path = folder + QLatin1Char('/') + QLatin1String(picture.name);
        // The file format follows from the suffix. A folder that could not be made shows up here,
        // too.
        if (!image.save(path)) {
            std::fprintf(stderr, "demofiles: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
