/*
 * Shows the rows of a ZListBoxModel in a QListView and keeps cursor, row height, marquee and find
 * in step as rows come and go. Appended items wait in the model until publish() hands them to the
 * view, so the cursor code calls it before reading view rows. Two numberings are in play: list
 * rows, used by callers and signals, and view rows, which are fewer while a find narrows the list;
 * rowOf() and viewRowOf() convert between them. While m_quiet is set, a cursor change made by the
 * code itself does not emit highlighted().
 */
#include "ZListBox.h"

#include "ZListBoxDelegate.h"
#include "ZListBoxItem.h"
#include "ZListBoxModel.h"
#include "ZListBoxSource.h"
#include "ZFindLine.h"
#include "ZListFind.h"
#include "ZOneLine.h"
#include "ZRowEnds.h"
#include "ZScrollBar.h"

#include <QFontMetrics>
#include <QHash>
#include <QKeyEvent>
#include <QTimer>

namespace {
constexpr int MarqueeIntervalMs = 300;
// Ticks let pass at each end of a scrolled line: 4 x 300 ms, or 1.2 seconds.
constexpr int MarqueePauseTicks = 4;
// Whole passes over a long name before the marquee rests; the next key starts
// it again. A resting list wakes the program not at all.
constexpr int MarqueePasses = 3;
}

ZListBox::ZListBox(const QString &itemType, QWidget *parent, Qt::WindowFlags flags, int widgetClass)
    : QListView(parent)
    , m_itemType(itemType)
    , m_model(new ZListBoxModel(this))
    , m_delegate(new ZListBoxDelegate(this))
    , m_marqueeTimer(new QTimer(this))
    , m_rowEnds(new ZRowEnds(this, [this](ZRowEnds::End end) {
        // Published first so that n counts the waiting rows too; a move by n in either direction
        // is then bounded to the last or first row.
        publish();
        const int n = m_model->rowCount();
        moveBy(end == ZRowEnds::First ? -n : n);
    }))
{
    Q_UNUSED(flags);
    Q_UNUSED(widgetClass);
    qRegisterMetaType<ZListBoxItem *>();
    // Filled region by region, state by state, because the metrics are looked up at region *
    // States + state: region 2, state 1 is entry 9 of 12.
    for (auto &region : m_fonts) {
        for (QFont &font : region) {
            font = QListView::font();
            m_metrics.append(QFontMetrics(font));
        }
    }
    setModel(m_model);
    setItemDelegate(m_delegate);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBar(new ZScrollBar(this));
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setFocusPolicy(Qt::StrongFocus);
    setTabKeyNavigation(false);
    // Names that begin alike (a series of photos) differ at their end.
    setTextElideMode(Qt::ElideMiddle);
    m_marqueeTimer->setInterval(MarqueeIntervalMs);
    connect(m_marqueeTimer, &QTimer::timeout, this, &ZListBox::marqueeStep);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && index == currentIndex())
            selectCurrent();
    });
}

ZListBox::~ZListBox()
{
    // The find acts on this list as the list is hidden: not while it goes.
    delete m_find;
}

// Takes ownership of an item that is in no list yet; null or an item already listed is ignored, so
// no item is held twice. The find is closed before the insert because a new row shifts the row
// numbers it works with.
void ZListBox::insertItem(ZListBoxItem *item, int index, bool autoUpdate)
{
    Q_UNUSED(autoUpdate);
    if (!item || item->m_inList)
        return;
    item->m_listBox = this;
    item->m_inList = true;
    closeFind();
    if (index < 0 || index >= m_model->count()) {
        // A run of appends shares one queued publish(): 1,000 items added in one go queue a single
        // call, which runs when control returns to the event loop.
        if (m_model->append(item) && !m_publishQueued) {
            m_publishQueued = true;
            QMetaObject::invokeMethod(this, [this] { publish(); }, Qt::QueuedConnection);
        }
    } else {
        // currentItem() also publishes waiting appends, so the insert below starts from a model
        // that has handed over its rows.
        const int current = currentItem();
        m_model->insert(index, item);
        // With no cursor before the insert, publish() puts one on the first row shown.
        if (current < 0)
            publish();
    }
    linesChanged(item->subItemCount(item->textCell()));
    pictureChanged(item);
}

// Const because readers such as currentItem() have to call it; the cast is confined to this
// method.
void ZListBox::publish() const
{
    auto *self = const_cast<ZListBox *>(this);
    // Cleared even when a reader gets here ahead of the queued call, so that the next append can
    // queue its own.
    m_publishQueued = false;
    self->m_model->publish();
    if (!currentIndex().isValid() && m_model->rowCount() > 0) {
        self->m_quiet = true;
        self->setCurrentIndex(m_model->index(0));
        self->m_quiet = false;
    }
}

void ZListBox::setSource(std::unique_ptr<ZListBoxSource> source)
{
    clear(); // closes the find
    // Read before the move below, which leaves source empty. Without a source the rows count as
    // one line high.
    const int lines = source ? source->lineCount() : 1;
    m_model->setSource(std::move(source));
    linesChanged(lines);
    if (m_model->rowCount() > 0) {
        m_quiet = true;
        setCurrentIndex(m_model->index(0));
        m_quiet = false;
    }
}

ZListBoxSource *ZListBox::source() const
{
    return m_model->source();
}

// Ties an item to this list without inserting a row. The tick is written straight to the field and
// dropped when the item has no check box; the picture may still raise the row height.
void ZListBox::adopt(ZListBoxItem *item, bool checked)
{
    item->m_listBox = this;
    item->m_inList = true;
    item->m_checked = checked && item->hasCheckBox();
    pictureChanged(item);
}

ZListBoxItem *ZListBox::item(int index) const
{
    return m_model->at(index);
}

int ZListBox::count() const
{
    return m_model->count();
}

void ZListBox::clear()
{
    closeFind();
    // Emptying the model may move the cursor, which must not be reported as a highlight.
    m_quiet = true;
    m_model->clear();
    m_quiet = false;
    m_marqueeTimer->stop();
    m_marqueeOffset = 0;
    // Line count and largest picture only grow while rows are held, so this is where the row
    // height can shrink again. A new layout is needed only if either had grown.
    if (m_maxLines != 1 || !m_largestPicture.isEmpty()) {
        m_maxLines = 1;
        m_largestPicture = QSize();
        scheduleDelayedItemsLayout();
    }
}

void ZListBox::removeItem(int index)
{
    if (index < 0 || index >= count())
        return;
    closeFind();
    m_model->remove(index);
}

int ZListBox::currentItem() const
{
    publish();
    const QModelIndex at = currentIndex();
    return at.isValid() ? rowOf(at) : -1;
}

int ZListBox::rowOf(const QModelIndex &index) const
{
    return index.isValid() ? m_model->rowAt(index.row()) : -1;
}

void ZListBox::setCurrentItem(int index, bool highlight)
{
    publish();
    if (index < 0 || index >= count())
        return;
    // A row that a narrowed list leaves out is not reached.
    setViewRow(m_model->viewRowOf(index), highlight);
}

// Takes a view row, not a list row, and ignores one out of range.
void ZListBox::setViewRow(int viewRow, bool highlight)
{
    if (viewRow < 0 || viewRow >= m_model->rowCount())
        return;
    const QModelIndex at = m_model->index(viewRow);
    // currentChanged() is silenced and the signal sent by hand below, so highlighted() goes out
    // once at most, and after the scrolling.
    m_quiet = true;
    setCurrentIndex(at);
    m_quiet = false;
    scrollTo(at);
    restartMarquee();
    if (highlight)
        emit highlighted(m_model->rowAt(viewRow));
}

void ZListBox::checkItem(int index, bool checked)
{
    const ZListBoxSource *rows = m_model->source();
    // The tick of a source row whose item is not made yet is kept in the model, so checking many
    // rows does not build their items. Rows without a check box and unchanged ticks are passed
    // over.
    if (rows && !m_model->made(index)) {
        if (index >= 0 && index < count() && rows->hasCheckBox(index)
            && m_model->pendingCheck(index) != checked) {
            m_model->setPendingCheck(index, checked);
            viewport()->update();
        }
        return;
    }
    if (ZListBoxItem *it = item(index))
        it->setChecked(checked);
}

bool ZListBox::itemChecked(int index) const
{
    // The counterpart of checkItem(): a row not made yet answers from its pending tick.
    if (m_model->source() && !m_model->made(index))
        return m_model->pendingCheck(index);
    const ZListBoxItem *it = item(index);
    return it && it->isChecked();
}

QString ZListBox::getSubItemText(int index, int cell, int line) const
{
    const ZListBoxItem *it = item(index);
    return it ? it->getSubItemText(cell, line) : QString();
}

int ZListBox::topItem() const
{
    publish();
    if (m_model->rowCount() == 0)
        return -1;
    const QModelIndex at = indexAt(QPoint(1, 1));
    // Where no row lies under the probed pixel, the first row shown stands in.
    return m_model->rowAt(at.isValid() ? at.row() : 0);
}

int ZListBox::bottomItem() const
{
    // topItem() also publishes waiting rows, so the row count used below is up to date.
    if (topItem() < 0)
        return -1;
    const QModelIndex at = indexAt(QPoint(1, 1));
    const int top = at.isValid() ? at.row() : 0;
    // Only whole rows count, but at least one: a viewport 200 high with rows of 22 holds 9, so
    // from view row 5 the bottom is 13, or the last row if that comes sooner.
    const int rows = qMax(1, viewport()->height() / qMax(1, rowHeight()));
    return m_model->rowAt(qMin(top + rows - 1, m_model->rowCount() - 1));
}

bool ZListBox::itemVisible(int index) const
{
    // The view row is checked as well, since a row left out by a find can have a number between
    // the top and bottom ones.
    return index >= 0 && m_model->viewRowOf(index) >= 0 && index >= topItem() && index <= bottomItem();
}

void ZListBox::setBottomItem(int index)
{
    publish();
    const int viewRow = index >= 0 && index < count() ? m_model->viewRowOf(index) : -1;
    if (viewRow >= 0)
        scrollTo(m_model->index(viewRow), QAbstractItemView::PositionAtBottom);
}

void ZListBox::setItemFont(int region, int state, const QFont &font)
{
    if (region < 0 || region >= Regions || state < 0 || state >= States)
        return;
    // Font and metrics have to change together: the delegate draws with one and measures with the
    // other.
    m_fonts[region][state] = font;
    m_metrics[region * States + state] = QFontMetrics(font);
    scheduleDelayedItemsLayout();
    viewport()->update();
}

QFont ZListBox::itemFont(int region, int state) const
{
    region = qBound(0, region, Regions - 1);
    state = qBound(0, state, States - 1);
    return m_fonts[region][state];
}

const QFontMetrics &ZListBox::itemFontMetrics(int region, int state) const
{
    region = qBound(0, region, Regions - 1);
    state = qBound(0, state, States - 1);
    return m_metrics.at(region * States + state);
}

void ZListBox::setMarquee(int region, bool on)
{
    if (region < 0 || region >= Regions)
        return;
    m_marquee[region] = on;
    restartMarquee();
}

bool ZListBox::marquee(int region) const
{
    return region >= 0 && region < Regions && m_marquee[region];
}

void ZListBox::setEllipsis(int region, const QString &ellipsis)
{
    if (region >= 0 && region < Regions)
        m_ellipsis[region] = ellipsis;
    viewport()->update();
}

QString ZListBox::ellipsis(int region) const
{
    if (region < 0 || region >= Regions)
        return QString();
    // A null string means never set and gives three dots; a string that is empty but not null is
    // returned as it is.
    return m_ellipsis[region].isNull() ? QStringLiteral("...") : m_ellipsis[region];
}

void ZListBox::setVScrollBarMode(int mode)
{
    static const QHash<int, Qt::ScrollBarPolicy> policies = {
        {Auto, Qt::ScrollBarAsNeeded}, {AlwaysOff, Qt::ScrollBarAlwaysOff}, {AlwaysOn, Qt::ScrollBarAlwaysOn}};
    // An unknown mode is stored as Auto, so vScrollBarMode() reports the policy really in use.
    m_vScrollBarMode = policies.contains(mode) ? mode : int(Auto);
    setVerticalScrollBarPolicy(policies.value(m_vScrollBarMode));
}

int ZListBox::rowHeight() const
{
    // Measured with the plain state's fonts for every row, as uniform item sizes require. Two
    // lines of 16 and 14 give 30 + 4 = 34; a picture cell 48 high raises that to 52.
    int height = itemFontMetrics(0, 0).height();
    for (int line = 1; line < m_maxLines; ++line)
        height += itemFontMetrics(line, 0).height();
    return qMax(height + 4, pictureCell().height() + 4);
}

QSize ZListBox::pictureCell() const
{
    const QSize least(ZListBoxDelegate::IconSize, ZListBoxDelegate::IconSize);
    // Width and height are bounded separately: a largest picture of 120 x 100 gives a cell of 96 x
    // 96.
    return m_largestPicture.expandedTo(least).boundedTo(QSize(MaxPictureSize, MaxPictureSize));
}

int ZListBox::marqueeOffset(int row, int line) const
{
    return row == currentItem() && line == qMax(0, m_marqueeLine) ? m_marqueeOffset : 0;
}

void ZListBox::keyPressEvent(QKeyEvent *event)
{
    using Action = void (*)(ZListBox *);
    static const QHash<int, Action> keys = {
        {Qt::Key_Up, [](ZListBox *l) { l->moveBy(-1); }},
        {Qt::Key_Down, [](ZListBox *l) { l->moveBy(1); }},
        {Qt::Key_PageUp, [](ZListBox *l) { l->pageBy(-1); }},
        {Qt::Key_PageDown, [](ZListBox *l) { l->pageBy(1); }},
        {rowEndKey(Qt::Key_Up), [](ZListBox *l) { l->moveBy(-l->m_model->rowCount()); }},
        {rowEndKey(Qt::Key_Down), [](ZListBox *l) { l->moveBy(l->m_model->rowCount()); }},
        {Qt::Key_Return, [](ZListBox *l) { l->selectCurrent(); }},
        {Qt::Key_Select, [](ZListBox *l) { l->selectCurrent(); }},
    };
    const Action action = keys.value(event->key());
    // Keys not in the table yield a null action. They are ignored here, not passed to QListView,
    // so they reach the parent widgets and the view's own keyboard handling never sees them.
    if (!action || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        event->ignore();
        return;
    }
    publish();
    action(this);
    event->accept();
}

int ZListBox::rowEndKey(int heldKey)
{
    return heldKey == Qt::Key_Up ? Qt::Key_Home : heldKey == Qt::Key_Down ? Qt::Key_End : 0;
}

void ZListBox::setHoldTime(int ms)
{
    m_rowEnds->setHoldTime(ms);
}

void ZListBox::moveBy(int rows)
{
    publish();
    const int n = m_model->rowCount();
    if (n == 0)
        return;
    const int current = currentIndex().isValid() ? currentIndex().row() : 0;
    // With 10 rows and the cursor on 7, a move by 10 gives 17, bounded to 9, and by -10 gives -3,
    // bounded to 0. At an end nothing changes and no signal is sent.
    const int next = qBound(0, current + rows, n - 1);
    if (next != current)
        setViewRow(next, true);
}

void ZListBox::pageBy(int direction)
{
    // Counted in the rows shown, so that a narrowed list pages as a whole one.
    const QModelIndex at = indexAt(QPoint(1, 1));
    const int top = at.isValid() ? at.row() : 0;
    const int rows = qMax(1, viewport()->height() / qMax(1, rowHeight()));
    const int bottom = qMin(top + rows - 1, m_model->rowCount() - 1);
    // One less than the rows in view: with rows 5 to 13 showing, the cursor moves by 8. Near the
    // end of the list the step shrinks, but never below 1.
    moveBy(direction * qMax(1, bottom - top));
}

void ZListBox::selectCurrent()
{
    const int row = currentItem();
    ZListBoxItem *it = item(row);
    if (!it)
        return;
    // The tick flips before selected() goes out, so slots read the new state.
    if (it->hasCheckBox())
        it->setChecked(!it->isChecked());
    emit selected(row);
    // A slot on selected() may have removed the row or cleared the list, so the old pointer is
    // only compared, not followed, before it is passed on.
    if (item(row) == it)
        emit returnPressed(it);
}

void ZListBox::showEvent(QShowEvent *event)
{
    publish();
    QListView::showEvent(event);
}

bool ZListBox::event(QEvent *event)
{
    // Caught here rather than in keyPressEvent(), so that keys the list ignores or a subclass
    // handles itself also restart the marquee.
    if (event->type() == QEvent::KeyPress)
        restartMarquee();
    return QListView::event(event);
}

void ZListBox::changeEvent(QEvent *event)
{
    QListView::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && m_marqueeTimer->isActive())
        stopMarquee();
}

void ZListBox::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QListView::currentChanged(current, previous);
    restartMarquee();
    // Reported as a list row, which stays the same whether or not a find is narrowing the view.
    if (!m_quiet && current.isValid())
        emit highlighted(rowOf(current));
}

void ZListBox::itemChanged(ZListBoxItem *changed)
{
    linesChanged(changed->subItemCount(changed->textCell()));
    pictureChanged(changed);
    viewport()->update();
}

// Width and height grow independently: pictures of 40 x 20 and 20 x 60 together ask for a cell of
// 40 x 60. A picture that fits the present size costs no layout.
void ZListBox::pictureChanged(const ZListBoxItem *item)
{
    const QSize size = item->pixmap(item->pixmapCell()).size();
    if (size.isEmpty() || m_largestPicture.expandedTo(size) == m_largestPicture)
        return;
    m_largestPicture = m_largestPicture.expandedTo(size);
    scheduleDelayedItemsLayout();
}

void ZListBox::linesChanged(int lines)
{
    if (lines <= m_maxLines)
        return;
    m_maxLines = lines;
    scheduleDelayedItemsLayout();
}

// Puts the line back to its start and forgets which line was scrolling, so that marqueeStep()
// searches the current row afresh. The timer runs only if some region has the marquee on and there
// is a current row.
void ZListBox::restartMarquee()
{
    m_marqueeOffset = 0;
    m_marqueeLine = -1;
    m_marqueePause = MarqueePauseTicks;
    m_marqueePasses = 0;
    if ((m_marquee[0] || m_marquee[1] || m_marquee[2]) && currentIndex().isValid())
        m_marqueeTimer->start();
    else
        m_marqueeTimer->stop();
}

// One timer tick: sit out a pause, find the line to scroll, then move it by one character or bring
// it back to its start. Each way of having nothing to do stops the timer.
void ZListBox::marqueeStep()
{
    const int viewRow = currentIndex().row();
    const ZListBoxItem *it = item(rowOf(currentIndex()));
    if (!it || !isVisible()) {
        m_marqueeTimer->stop();
        return;
    }
    if (m_marqueePause > 0) {
        --m_marqueePause;
        return;
    }
    // Searched only after the opening pause, so a cursor moving quickly down the list does not
    // have every row measured.
    if (m_marqueeLine < 0)
        m_marqueeLine = marqueeLine(it);
    if (m_marqueeLine < 0) {
        m_marqueeTimer->stop();
        return;
    }
    const QString text = ZOneLine::shown(it->getSubItemText(it->textCell(), m_marqueeLine));
    const int width = lineWidth(it, m_marqueeLine);
    const QFontMetrics &metrics = itemFontMetrics(qMin(m_marqueeLine, Regions - 1), 1);
    // If the rest of a text first fits at offset 6, six ticks scroll it there, a pause holds the
    // end, and the next moving tick returns to 0 and counts one pass.
    if (metrics.horizontalAdvance(text.mid(m_marqueeOffset)) > width) {
        ++m_marqueeOffset;
        // The end, once reached, stays as long as the start did.
        if (metrics.horizontalAdvance(text.mid(m_marqueeOffset)) <= width)
            m_marqueePause = MarqueePauseTicks;
    } else if (m_marqueeOffset > 0) {
        m_marqueeOffset = 0;
        m_marqueePause = MarqueePauseTicks;
        if (++m_marqueePasses >= MarqueePasses)
            m_marqueeTimer->stop();
    } else {
        // The whole line fits after all, for instance because the list was widened since the line
        // was chosen.
        m_marqueeTimer->stop();
        return;
    }
    // Also reached when the last pass has just stopped the timer, so the resting row is redrawn
    // from its start.
    viewport()->update(visualRect(m_model->index(viewRow)));
}

int ZListBox::lineWidth(const ZListBoxItem *item, int line) const
{
    // Has to agree with the room the delegate gives the text when painting, or the marquee would
    // end too early or too late. State 1 is used below because only the row under the cursor
    // scrolls.
    int width = m_delegate->textWidth(viewport()->width(), item->hasCheckBox(), item->pixmapCell() >= 0);
    const QPixmap picture = item->subLine(item->textCell(), line).pixmap;
    if (!picture.isNull()) {
        // A line's own picture is limited to a square as high as the font, as in the delegate's
        // paint().
        const int side = itemFontMetrics(qMin(line, Regions - 1), 1).height();
        width -= picture.size().boundedTo(QSize(side, side)).width() + ZListBoxDelegate::CellGap;
    }
    return width;
}

int ZListBox::marqueeLine(const ZListBoxItem *item) const
{
    for (int line = 0; line < item->subItemCount(item->textCell()); ++line) {
        const int region = qMin(line, Regions - 1);
        const ZListBoxItem::SubLine sub = item->subLine(item->textCell(), line);
        // Two-part lines are skipped: the delegate fits them by its own rules and takes no marquee
        // offset for them.
        if (m_marquee[region] && !sub.twoPart
            && itemFontMetrics(region, 1).horizontalAdvance(ZOneLine::shown(sub.left)) > lineWidth(item, line))
            return line;
    }
    return -1;
}

void ZListBox::stopMarquee()
{
    m_marqueeTimer->stop();
    // A line already at its start looks the same at rest, so no repaint is needed.
    if (m_marqueeOffset == 0)
        return;
    m_marqueeOffset = 0;
    if (const int row = currentIndex().row(); row >= 0)
        viewport()->update(visualRect(m_model->index(row)));
}

void ZListBox::setFindByTyping(bool on)
{
    if (on && !m_find) {
        m_find = new ZListFind(this, this);
    } else if (!on && m_find) {
        closeFind();
        delete m_find;
        m_find = nullptr;
    }
}

bool ZListBox::isFindOpen() const
{
    return m_find && m_find->isOpen();
}

void ZListBox::closeFind()
{
    if (m_find)
        m_find->reset();
}

int ZListBox::findRowCount() const
{
    // Counts all rows, not just those shown, since the find works in list rows.
    return count();
}

QString ZListBox::findRowText(int row) const
{
    // A source row not made yet is asked for its first line directly, which spares building an
    // item for each row searched. If the source returns no text, the item is used instead.
    if (const ZListBoxSource *rows = m_model->source(); rows && !m_model->made(row)) {
        if (std::optional<QString> text = rows->firstLine(row))
            return *text;
    }
    const ZListBoxItem *it = item(row);
    return it ? it->getSubItemText(it->textCell(), 0) : QString();
}

void ZListBox::findShowRows(const std::vector<int> *rows)
{
    // Narrowing can move the cursor, and that is not a choice by the user to report.
    m_quiet = true;
    m_model->showOnly(rows);
    m_quiet = false;
    viewport()->update();
    emit shownRowsChanged();
}

int ZListBox::findCurrentRow() const
{
    return currentItem();
}

void ZListBox::findSetCurrentRow(int row)
{
    setCurrentItem(row, true);
}

bool ZListBox::findMoveKey(QKeyEvent *event)
{
    // The page keys may be a subclass's own, which count all rows: among the
    // rows shown they page here. Up, Down, Home and End go on to the list.
    if (event->key() != Qt::Key_PageUp && event->key() != Qt::Key_PageDown)
        return false;
    pageBy(event->key() == Qt::Key_PageUp ? -1 : 1);
    return true;
}

void ZListBox::findLineShown(ZFindLine *line, bool shown)
{
    // The font is set before the height is asked for, as the size hint depends on it.
    line->setFont(itemFont(0, 0));
    // The bottom margin shortens the viewport, so the last rows end above the find line instead of
    // beneath it.
    setViewportMargins(0, 0, 0, shown ? line->sizeHint().height() : 0);
    placeFindLine();
}

void ZListBox::placeFindLine()
{
    if (!m_find)
        return;
    ZFindLine *line = m_find->line();
    const int height = line->sizeHint().height();
    const QRect inside = contentsRect();
    line->setGeometry(inside.left(), inside.bottom() + 1 - height, inside.width(), height);
    line->raise();
}

void ZListBox::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    placeFindLine();
}
