// Draws the file manager's pictures: img/*.png (panel entries, menu items, the
// two panel tabs), img/theme/*.png (themed pictures for RES_ICON_Reader) and
// Orvane.png (the about picture) below a program folder.
// Usage: drawicons <program-folder>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Every picture is drawn on a 16 x 16 grid and scaled to its size.
using Draw = std::function<void(QPainter &)>;

const QColor Ink(0x33, 0x33, 0x33);
const QColor Paper(0xfb, 0xfb, 0xf6);
const QColor FolderYellow(0xf2, 0xc1, 0x4e);
const QColor FolderDark(0xc9, 0x93, 0x1e);
const QColor Green(0x3a, 0xa0, 0x4a);
const QColor Red(0xd2, 0x3b, 0x2e);
const QColor Blue(0x2f, 0x6f, 0xc9);
const QColor Ribbon(0xe0, 0x4e, 0x6b);

// Widths are in grid units, as the painter is scaled: 0.8 is 0.8 pixels at size 16 and 2.4 at 48.
// The round cap also makes drawPoint() leave a round dot, which the signs with a dot rely on.
QPen pen(const QColor &c, qreal w = 1.0)
{
    QPen p(c, w);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// The corner cut and its fold are 3.5 units whatever the page's size, so w and h must be larger
// than that. The paper is opaque, so a page drawn later covers the one before.
void page(QPainter &p, qreal x = 3, qreal y = 1, qreal w = 10, qreal h = 14)
{
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x + w - 3.5, y);
    path.lineTo(x + w, y + 3.5);
    path.lineTo(x + w, y + h);
    path.lineTo(x, y + h);
    path.closeSubpath();
    p.setPen(pen(Ink, 0.8));
    p.setBrush(Paper);
    p.drawPath(path);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(x + w - 3.5, y), QPointF(x + w - 3.5, y + 3.5), QPointF(x + w, y + 3.5)}));
}

// Lines are 5 long and 2 apart: four from y = 7 end at y = 13, inside the default page, which
// reaches down to 15.
void textLines(QPainter &p, qreal x, qreal y, int n)
{
    p.setPen(pen(QColor(0x99, 0x99, 0x99), 0.8));
    for (int i = 0; i < n; ++i)
        p.drawLine(QPointF(x, y + 2 * i), QPointF(x + 5, y + 2 * i));
}

// The body is drawn over the lower half of the dark tab: with y = 3 the tab covers 3 to 6 and the
// body 4.5 to 14.5. The yellow brush is still set on return.
void folder(QPainter &p, qreal y = 3)
{
    p.setPen(pen(FolderDark, 0.8));
    p.setBrush(FolderDark);
    p.drawRoundedRect(QRectF(1, y, 6, 3), 1, 1);
    p.setBrush(FolderYellow);
    p.drawRoundedRect(QRectF(1, y + 1.5, 14, 10), 1.2, 1.2);
}

void arrow(QPainter &p, QPointF from, QPointF to, const QColor &c, qreal w = 1.6)
{
    p.setPen(pen(c, w));
    p.drawLine(from, to);
    // The head's strokes run back from the tip, 0.75 radians (about 43 degrees) to either side of
    // the shaft. For the arrow from (8, 12) to (8, 6) they end near (5.8, 8.3) and (10.2, 8.3).
    // Their length is fixed, so a short arrow keeps a full head.
    const qreal a = std::atan2(to.y() - from.y(), to.x() - from.x());
    const qreal len = 3.2;
    for (qreal d : {2.5, -2.5})
        p.drawLine(to, to - QPointF(std::cos(a + d * 0.3) * len, std::sin(a + d * 0.3) * len));
}

// The horizontal stroke is drawn in every case, so plus = false alone gives a minus; minus counts
// only together with plus, which it overrides. Drawn last, the disc covers the lower right corner
// of the picture below it.
void badge(QPainter &p, const QColor &c, bool plus, bool minus = false)
{
    p.setPen(pen(Qt::white, 0.8));
    p.setBrush(c);
    p.drawEllipse(QPointF(12, 12), 3.6, 3.6);
    p.setPen(pen(Qt::white, 1.4));
    p.drawLine(QPointF(10.2, 12), QPointF(13.8, 12));
    if (plus && !minus)
        p.drawLine(QPointF(12, 10.2), QPointF(12, 13.8));
}

// The points are offsets up and to the right of the tip, by at most 8.3: a tip at (7, 15) lets the
// pencil reach x = 15.3 and y = 6.7, still on the grid.
void pencil(QPainter &p, QPointF tip)
{
    p.setPen(pen(Ink, 0.7));
    p.setBrush(QColor(0xf0, 0xa0, 0x30));
    QPolygonF body({tip, tip + QPointF(1.2, -3), tip + QPointF(6.5, -8.3), tip + QPointF(8.3, -6.5), tip + QPointF(3, -1.2)});
    p.drawPolygon(body);
}

// The notch ends at y = 11 in the middle of the width; callers pass a narrower w to leave room for
// a second sign.
void ribbon(QPainter &p, qreal x = 4, qreal w = 8)
{
    QPolygonF shape({QPointF(x, 1), QPointF(x + w, 1), QPointF(x + w, 15), QPointF(x + w / 2, 11), QPointF(x, 15)});
    p.setPen(pen(Ink, 0.8));
    p.setBrush(Ribbon);
    p.drawPolygon(shape);
}

void circle(QPainter &p, const QColor &c)
{
    p.setPen(pen(c.darker(130), 0.8));
    p.setBrush(c);
    p.drawEllipse(QPointF(8, 8), 7, 7);
}

// Sixteen points, alternating between 0.72 r and r, give eight teeth. The small circle in the same
// path is left open by the odd-even rule, so what lies below shows through: the page in exec.png,
// nothing in control.png.
void gear(QPainter &p, QPointF c, qreal r, const QColor &color)
{
    QPainterPath path;
    for (int i = 0; i < 16; ++i) {
        const qreal a = i * M_PI / 8;
        const qreal rr = (i % 2) ? r : r * 0.72;
        const QPointF pt = c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
        // A path starts at (0, 0), so the first point must be a move, or a line from the corner
        // would appear.
        i == 0 ? path.moveTo(pt) : path.lineTo(pt);
    }
    path.closeSubpath();
    path.addEllipse(c, r * 0.3, r * 0.3);
    path.setFillRule(Qt::OddEvenFill);
    p.setPen(pen(color.darker(140), 0.6));
    p.setBrush(color);
    p.drawPath(path);
}

void panels(QPainter &p, int active)
{
    for (int i = 0; i < 2; ++i) {
        const QRectF r(1 + i * 7.5, 2, 6.5, 12);
        p.setPen(pen(Ink, 0.8));
        p.setBrush(i + 1 == active ? Blue : QColor(0xdd, 0xdd, 0xdd));
        p.drawRect(r);
        p.setPen(pen(i + 1 == active ? Qt::white : QColor(0x88, 0x88, 0x88), 0.8));
        for (int l = 0; l < 4; ++l)
            p.drawLine(QPointF(r.left() + 1.2, r.top() + 2.5 + 2.5 * l), QPointF(r.right() - 1.2, r.top() + 2.5 + 2.5 * l));
    }
}

struct Picture
{
    // Path below the program folder; save() makes the folders in it.
    const char *name;
    // Side in pixels; the drawing itself stays on the 16-unit grid.
    int size;
    Draw draw;
};

// Written in this order. A new picture needs just a row here, since main() goes through the whole
// table.
const Picture Pictures[] = {
    // Panel entries.
    {"img/back.png", 16, [](QPainter &p) { folder(p); arrow(p, QPointF(8, 12), QPointF(8, 6), Blue); }},
    {"img/folder.png", 16, [](QPainter &p) { folder(p); }},
    {"img/link.png", 16, [](QPainter &p) {
         folder(p);
         p.setPen(pen(Blue, 1.4));
         QPainterPath path(QPointF(4, 12));
         path.cubicTo(QPointF(4, 8), QPointF(7, 7), QPointF(11, 7));
         // folder() left its yellow brush set, and drawPath() fills an open path as if it were
         // closed.
         p.setBrush(Qt::NoBrush);
         p.drawPath(path);
         // The shaft is shorter than the head's strokes, so this is in effect the arrowhead of the
         // curve.
         arrow(p, QPointF(9, 7), QPointF(11.5, 7), Blue, 1.4);
     }},
    {"img/file.png", 16, [](QPainter &p) { page(p); textLines(p, 5, 7, 4); }},
    {"img/exec.png", 16, [](QPainter &p) { page(p); gear(p, QPointF(8, 9.5), 4, Green); }},
    // Menu items.
    {"img/copy.png", 16, [](QPainter &p) { page(p, 1, 1, 9, 11); page(p, 6, 4, 9, 11); }},
    {"img/cut.png", 16, [](QPainter &p) { page(p, 1, 1, 9, 12); arrow(p, QPointF(6, 12), QPointF(14.5, 12), Blue); }},
    {"img/remove.png", 16, [](QPainter &p) {
         p.setPen(pen(Red, 2.6));
         p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
         p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
     }},
    {"img/rename.png", 16, [](QPainter &p) {
         p.setPen(pen(Ink, 0.8));
         p.setBrush(Paper);
         p.drawRect(QRectF(1, 5, 14, 6));
         p.setPen(pen(Blue, 1.2));
         p.drawLine(QPointF(10, 3.5), QPointF(10, 12.5));
         textLines(p, 3, 8, 1);
     }},
    {"img/mkdir.png", 16, [](QPainter &p) { folder(p, 2); badge(p, Green, true); }},
    {"img/attr.png", 16, [](QPainter &p) {
         // Squares with an odd sum of row and column are green, 4 of the 9; the last one ends at
         // 1.5 + 9 + 3.6 = 14.1.
         for (int r = 0; r < 3; ++r)
             for (int c = 0; c < 3; ++c) {
                 p.setPen(pen(Ink, 0.6));
                 p.setBrush((r + c) % 2 ? Green : QColor(0xdd, 0xdd, 0xdd));
                 p.drawRect(QRectF(1.5 + c * 4.5, 1.5 + r * 4.5, 3.6, 3.6));
             }
     }},
    {"img/properties.png", 16, [](QPainter &p) {
         page(p);
         p.setPen(pen(Blue, 1.6));
         p.drawPoint(QPointF(8, 5.5));
         p.drawLine(QPointF(8, 8), QPointF(8, 12.5));
     }},
    {"img/fs.png", 16, [](QPainter &p) {
         p.setPen(pen(Ink, 0.8));
         p.setBrush(QColor(0xb8, 0xc4, 0xd0));
         p.drawRoundedRect(QRectF(1, 4, 14, 8), 1.5, 1.5);
         p.setBrush(Green);
         p.drawEllipse(QPointF(12, 9.5), 1, 1);
         p.setPen(pen(Ink, 0.6));
         p.drawLine(QPointF(2, 7), QPointF(14, 7));
     }},
    {"img/bookmarks.png", 16, [](QPainter &p) { ribbon(p); }},
    {"img/bookmark_open.png", 16, [](QPainter &p) { ribbon(p, 1, 7); arrow(p, QPointF(8, 8), QPointF(15, 8), Blue); }},
    {"img/bookmark_add.png", 16, [](QPainter &p) { ribbon(p, 1, 8); badge(p, Green, true); }},
    {"img/bookmark_del.png", 16, [](QPainter &p) { ribbon(p, 1, 8); badge(p, Red, false, true); }},
    {"img/bookmark_edit.png", 16, [](QPainter &p) { ribbon(p, 1, 8); pencil(p, QPointF(7, 15)); }},
    {"img/history.png", 16, [](QPainter &p) {
         circle(p, Paper);
         p.setPen(pen(Ink, 1.3));
         p.drawLine(QPointF(8, 8), QPointF(8, 3.8));
         p.drawLine(QPointF(8, 8), QPointF(11, 10));
     }},
    {"img/sort.png", 16, [](QPainter &p) {
         p.setPen(pen(Ink, 1.4));
         // Bars of 3, 5.5 and 8 units, growing downwards.
         for (int i = 0; i < 3; ++i)
             p.drawLine(QPointF(1.5, 3.5 + i * 4.5), QPointF(4.5 + i * 2.5, 3.5 + i * 4.5));
         arrow(p, QPointF(12.5, 2), QPointF(12.5, 14), Blue);
     }},
    {"img/control.png", 16, [](QPainter &p) { gear(p, QPointF(8, 8), 7, QColor(0x8a, 0x95, 0xa5)); }},
    {"img/options.png", 16, [](QPainter &p) {
         for (int i = 0; i < 3; ++i) {
             const qreal y = 3.5 + i * 4.5;
             p.setPen(pen(Ink, 1.0));
             p.drawLine(QPointF(2, y), QPointF(14, y));
             p.setPen(pen(Ink, 0.7));
             p.setBrush(Blue);
             p.drawEllipse(QPointF(4 + i * 3.5, y), 1.7, 1.7);
         }
     }},
    {"img/help.png", 16, [](QPainter &p) {
         circle(p, Blue);
         p.setPen(pen(Qt::white, 1.7));
         QPainterPath path(QPointF(5.6, 6));
         path.cubicTo(QPointF(5.6, 2.8), QPointF(10.6, 2.8), QPointF(10.4, 6));
         path.cubicTo(QPointF(10.2, 8), QPointF(8, 8), QPointF(8, 10));
         p.setBrush(Qt::NoBrush);
         p.drawPath(path);
         p.drawPoint(QPointF(8, 12.6));
     }},
    {"img/about.png", 16, [](QPainter &p) {
         circle(p, Green);
         p.setPen(pen(Qt::white, 1.8));
         p.drawPoint(QPointF(8, 4.6));
         p.drawLine(QPointF(8, 7.2), QPointF(8, 12));
     }},
    {"img/exit.png", 16, [](QPainter &p) {
         p.setPen(pen(Ink, 0.8));
         p.setBrush(QColor(0xa0, 0x6a, 0x3c));
         p.drawRect(QRectF(2, 1, 8, 14));
         arrow(p, QPointF(7, 8), QPointF(15, 8), Red);
     }},
    {"img/fullscreen.png", 16, [](QPainter &p) {
         p.setPen(pen(Ink, 1.5));
         for (const QPointF &c : {QPointF(2, 2), QPointF(14, 2), QPointF(14, 14), QPointF(2, 14)}) {
             // Both strokes point from the corner towards the middle: (14, 2) gives dx = -4 and dy
             // = 4.
             const qreal dx = c.x() < 8 ? 4 : -4, dy = c.y() < 8 ? 4 : -4;
             p.drawLine(c, c + QPointF(dx, 0));
             p.drawLine(c, c + QPointF(0, dy));
         }
     }},
    {"img/hideapp.png", 16, [](QPainter &p) {
         p.setPen(pen(Ink, 0.8));
         p.setBrush(Paper);
         p.drawRect(QRectF(1.5, 1.5, 13, 10));
         arrow(p, QPointF(8, 3.5), QPointF(8, 10), Blue);
         p.setPen(pen(Ink, 1.6));
         p.drawLine(QPointF(3, 14.2), QPointF(13, 14.2));
     }},
    // The themed pictures the desktop's icon theme may lack (RES_ICON_Reader):
    // the bookmark rows' memory card and phone memory.
    {"img/theme/fm_memory_card_small.png", 16, [](QPainter &p) {
         QPainterPath card;
         card.moveTo(3, 1.5);
         card.lineTo(10, 1.5);
         card.lineTo(13, 4.5);
         card.lineTo(13, 14.5);
         card.lineTo(3, 14.5);
         card.closeSubpath();
         p.setPen(pen(Ink, 0.8));
         p.setBrush(Blue);
         p.drawPath(card);
         p.setPen(pen(FolderYellow, 1.0));
         // The last contact is at x = 11, where the cut corner's edge is at y = 2.5, so a start at
         // 2.8 keeps it on the card.
         for (int i = 0; i < 4; ++i)
             p.drawLine(QPointF(5 + 2 * i, 2.8), QPointF(5 + 2 * i, 5.2));
         p.setPen(Qt::NoPen);
         p.setBrush(Paper);
         p.drawRect(QRectF(5, 8.5, 6, 4));
     }},
    {"img/theme/fm_phone_mem_small.png", 16, [](QPainter &p) {
         p.setPen(pen(Ink, 0.8));
         p.setBrush(QColor(0x55, 0x5f, 0x6d));
         p.drawRoundedRect(QRectF(4, 1, 8, 14), 1.5, 1.5);
         p.setBrush(QColor(0xb8, 0xd8, 0xf0));
         p.drawRect(QRectF(5.3, 2.5, 5.4, 5));
         p.setPen(Qt::NoPen);
         p.setBrush(Paper);
         for (int r = 0; r < 2; ++r)
             for (int c = 0; c < 3; ++c)
                 p.drawRect(QRectF(5.3 + c * 2, 9 + r * 2.2, 1.3, 1.3));
     }},
    // The information area's sign of the active panel.
    {"img/tab01.png", 16, [](QPainter &p) { panels(p, 1); }},
    {"img/tab02.png", 16, [](QPainter &p) { panels(p, 2); }},
    // The about dialog.
    {"Orvane.png", 48, [](QPainter &p) {
         p.setPen(pen(Ink, 0.4));
         p.setBrush(QColor(0x22, 0x3a, 0x5e));
         p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
         // These add to the scaling done in save(). The translation comes first, so it counts in
         // whole units: the 16 units of panels() become 13, from 1.5 to 14.5, inside the rounded
         // tile.
         p.translate(1.5, 1.5);
         p.scale(13.0 / 16, 13.0 / 16);
         panels(p, 1);
     }},
};

bool save(const QString &folder, const Picture &picture)
{
    QImage image(picture.size, picture.size, QImage::Format_ARGB32_Premultiplied);
    // A new image has undefined pixels, and the pictures leave parts of the grid unpainted.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(picture.size / 16.0, picture.size / 16.0);
    picture.draw(p);
    // The painter must be done with the image before the image is saved.
    p.end();
    const QString path = folder + QLatin1Char('/') + QLatin1String(picture.name);
    // mkpath() also succeeds when the folder is there, so it can run for every picture; if it
    // fails, no file is written.
    return QDir().mkpath(QFileInfo(path).path()) && image.save(path, "PNG");
}

} // namespace

int main(int argc, char **argv)
{
    // Built before argc is checked, because it takes Qt's own options, such as -platform, out of
    // the arguments.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawicons <program-folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (const Picture &picture : Pictures) {
        // The first failure ends the run; pictures written before it stay.
        if (!save(folder, picture)) {
            std::fprintf(stderr, "drawicons: cannot write %s\n", picture.name);
            return 1;
        }
    }
    return 0;
}
