/*
 * Paints widgets once more into a device that keeps text items instead of pixels, and judges each
 * item by where it lies. faults() picks the visible widgets of one window and hands each to
 * checkWidget(), which renders it alone and compares the recorded rectangles with the widget, with
 * the part its ancestors let show and with the screen. The rectangles start in the widget's
 * coordinates and are moved to the window's for the later comparisons. lines() uses the same
 * recording without judging it.
 */
#include "ZTextCheck.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTextItem>
#include <QWidget>

namespace {

// A text item as the engine received it, with both rectangles already mapped through the painter's
// transform so that they can be compared.
struct DrawnText
{
    QString text;
    QRectF rect; // in the widget
    QRectF clip; // null when the painter did not clip
};

// Records the text lines a widget draws; draws nothing.
class RecordingEngine : public QPaintEngine
{
public:
    RecordingEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
    }
    // Text that arrives as part of a picture leaves no record, since pixmaps and images are
    // dropped.
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawRects(const QRectF *, int) override {}
    void drawRects(const QRect *, int) override {}
    void drawLines(const QLineF *, int) override {}
    void drawLines(const QLine *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawPoints(const QPointF *, int) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        const QString text = item.text().trimmed();
        if (text.isEmpty())
            return;
        DrawnText drawn;
        drawn.text = text;
        // p is the left end of the baseline, so the box reaches up by the ascent and down by the
        // descent: a baseline at y 20 with ascent 12 and descent 4 gives 8 to 24.
        drawn.rect = m_transform.mapRect(QRectF(p.x(), p.y() - item.ascent(), item.width(),
                                                item.ascent() + item.descent()));
        // clipBoundingRect() is in the painter's logical coordinates, as p is, so it needs the
        // same mapping. Without clipping, clip stays null, which checkWidget() takes as no limit.
        if (painter() && painter()->hasClipping())
            drawn.clip = m_transform.mapRect(painter()->clipBoundingRect());
        texts.append(drawn);
    }
    Type type() const override { return QPaintEngine::User; }

    QList<DrawnText> texts;

private:
    QTransform m_transform;
};

// Takes its size and resolution from the widget, so that fonts and layouts measure as they do when
// the widget paints itself. The widget must outlive the device, which keeps only the pointer.
class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(const QWidget *widget)
        : m_widget(widget)
    {
    }

    QPaintEngine *paintEngine() const override { return &m_engine; }
    QList<DrawnText> texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_widget->width();
        case PdmHeight: return m_widget->height();
        case PdmWidthMM: return m_widget->widthMM();
        case PdmHeightMM: return m_widget->heightMM();
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX: return m_widget->logicalDpiX();
        case PdmDpiY: return m_widget->logicalDpiY();
        case PdmPhysicalDpiX: return m_widget->physicalDpiX();
        case PdmPhysicalDpiY: return m_widget->physicalDpiY();
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
        }
    }

private:
    const QWidget *m_widget;
    // Mutable because paintEngine() is const, yet the engine it hands out changes as it records.
    mutable RecordingEngine m_engine;
};

QString nameOf(const QWidget *w)
{
    const QString name = w->objectName();
    return QString::fromLatin1(w->metaObject()->className()) + (name.isEmpty() ? QString() : u'#' + name);
}

// Empty for other kinds of widget, so an ellipsis they draw outside a list counts as elided: there
// is no text to find it in.
QString ownText(const QWidget *w)
{
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    if (const auto *edit = qobject_cast<const QLineEdit *>(w))
        return edit->text();
    return QString();
}

// Lines of a list view (its cursor scrolls it) or of a form that has more
// than it shows and a scroll bar that says so scroll into sight; nothing else
// does.
bool scrolls(const QWidget *w, const QWidget *window)
{
    // Climbs from w until a step is the viewport of a scroll area; other children of the area,
    // such as its scroll bars, do not move with the content. A maximum of 0 means nothing to
    // scroll, and the climb goes on because an outer area may still scroll.
    for (const QWidget *p = w; p && p != window; p = p->parentWidget()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget());
        if (!area || area->viewport() != p || area->verticalScrollBar()->maximum() == 0)
            continue;
        if (qobject_cast<const QAbstractItemView *>(area) || area->verticalScrollBar()->isVisible())
            return true;
    }
    return false;
}

bool insideList(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w; p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(p))
            return true;
    }
    return false;
}

// The part of w that its ancestors up to the window let show, in window
// coordinates; the horizontal and the vertical extent each on its own, so a
// widget scrolled out of sight still has the horizontal one.
struct Extent
{
    qreal left, right, top, bottom;
};

// The window must be w or an ancestor of it, or the climb runs past the topmost parent. Each step
// narrows both spans: x from 10 to 110 in a parent spanning 0 to 80 becomes 10 to 80. When w is
// scrolled out of sight, top may end up beyond bottom while left and right still hold.
Extent visiblePart(const QWidget *w, const QWidget *window)
{
    const QPoint at = w->mapTo(window, QPoint(0, 0));
    Extent e{qreal(at.x()), qreal(at.x() + w->width()), qreal(at.y()), qreal(at.y() + w->height())};
    for (const QWidget *p = w; p != window; ) {
        p = p->parentWidget();
        const QPoint pat = p == window ? QPoint(0, 0) : p->mapTo(window, QPoint(0, 0));
        e.left = qMax(e.left, qreal(pat.x()));
        e.right = qMin(e.right, qreal(pat.x() + p->width()));
        e.top = qMax(e.top, qreal(pat.y()));
        e.bottom = qMin(e.bottom, qreal(pat.y() + p->height()));
    }
    return e;
}

// Tolerance for text measured in fractions of a pixel: against a right edge of 100, 100.8 passes
// and 101.5 is beyond.
constexpr qreal Slack = 1.0;

bool beyondH(const QRectF &r, qreal left, qreal right)
{
    return r.left() < left - Slack || r.right() > right + Slack;
}

bool beyondV(const QRectF &r, qreal top, qreal bottom)
{
    return r.top() < top - Slack || r.bottom() > bottom + Slack;
}

bool beyondH(const QRectF &r, const QRectF &box)
{
    return beyondH(r, box.left(), box.right());
}

bool beyondV(const QRectF &r, const QRectF &box)
{
    return beyondV(r, box.top(), box.bottom());
}

bool endsElided(const QString &text)
{
    static const QString dots = QStringLiteral("...");
    return text.endsWith(QChar(0x2026)) || text.startsWith(QChar(0x2026)) || text.endsWith(dots);
}

// Adds at most one fault of position per text, the first that applies in the order cut, outside
// the window, outside the screen, and possibly one more for an ellipsis.
void checkWidget(QWidget *w, QWidget *window, const QRect &screen, QStringList *faults)
{
    RecordingDevice device(w);
    // Without render flags the children are left out; faults() hands them over one by one, so
    // their texts are not recorded twice.
    w->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    const bool scrolled = scrolls(w, window);
    const QPoint origin = w->mapTo(window, QPoint(0, 0));
    const Extent shown = visiblePart(w, window);
    // Moves the screen into window coordinates: a screen at 0, 0 and a window at 20, 10 give a
    // rectangle that starts at -20, -10.
    const QRectF onScreen = QRectF(screen.translated(-window->mapToGlobal(QPoint(0, 0))));
    const QString text = ownText(w);
    const bool list = insideList(w, window);
    // A line edit shows a long text in part and scrolls it with the cursor.
    const bool sideways = qobject_cast<const QLineEdit *>(w) != nullptr;
    for (const DrawnText &t : device.texts()) {
        const QString where = nameOf(window) + u' ' + nameOf(w) + QStringLiteral(": ") + t.text;
        const QRectF inWindow = t.rect.translated(origin);
        QRectF box = QRectF(w->rect());
        // The tighter limit counts: in a widget 100 wide, a text from x 50 to 70 is cut when its
        // clip ends at 60.
        if (!t.clip.isNull())
            box &= t.clip;
        if ((!sideways && beyondH(t.rect, box)) || (!scrolled && beyondV(t.rect, box))) {
            faults->append(QStringLiteral("cut: ") + where);
        } else if (sideways) {
            // Checked where it is shown: the edit itself must be inside the window.
            const QRectF edit = QRectF(w->rect()).translated(origin);
            if (beyondH(edit, shown.left, shown.right) || (!scrolled && beyondV(edit, shown.top, shown.bottom)))
                faults->append(QStringLiteral("outside the window: ") + where);
        } else if (beyondH(inWindow, shown.left, shown.right)
                 || (!scrolled && beyondV(inWindow, shown.top, shown.bottom)))
            faults->append(QStringLiteral("outside the window: ") + where);
        else if (beyondH(inWindow, onScreen) || (!scrolled && beyondV(inWindow, onScreen)))
            faults->append(QStringLiteral("outside the screen: ") + where);
        // Independent of the checks above, so one text can be both cut and elided. A button whose
        // text is "Open..." passes, because its own text holds the dots; a name shortened to fit
        // does not.
        if (!list && endsElided(t.text) && !text.contains(t.text))
            faults->append(QStringLiteral("elided: ") + where);
    }
}

} // namespace

QStringList ZTextCheck::faults(QWidget *window, const QRect &screen)
{
    QStringList found;
    if (!window || !window->isVisible())
        return found;
    QList<QWidget *> widgets{window};
    widgets += window->findChildren<QWidget *>();
    for (QWidget *w : std::as_const(widgets)) {
        // Dialogs that are children of the window are found too, but they are windows of their own
        // and are left out here; faultsOfAllWindows() meets them as top-level widgets. A window
        // argument that is not top-level gives no faults, since no widget's window() equals it.
        if (w->isVisible() && w->window() == window && !w->size().isEmpty())
            checkWidget(w, window, screen, &found);
    }
    return found;
}

QStringList ZTextCheck::lines(QWidget *widget)
{
    RecordingDevice device(widget);
    widget->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    QStringList texts;
    for (const DrawnText &t : device.texts())
        texts << t.text;
    return texts;
}

QStringList ZTextCheck::faultsOfAllWindows()
{
    QStringList found;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->windowType() == Qt::ToolTip)
            continue;
        const QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
        found += faults(w, screen ? screen->geometry() : QRect());
    }
    return found;
}
