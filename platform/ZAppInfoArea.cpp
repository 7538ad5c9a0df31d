/*
 * Keeps the texts, icons and storage picture as the widget's state and derives the three labels
 * from it. A change to any of them ends in refresh(), which rebuilds the whole line; a resize does
 * the same, since the shortening depends on the label's width. The getters read the stored values,
 * so they return full texts, not shortened ones.
 */
#include "ZAppInfoArea.h"

#include "ZOneLine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QList>

#include <algorithm>

namespace {
// Only the icon of this area is drawn; icons of other areas are just stored and can be read back
// with icon().
constexpr int IconArea = 3;
}

ZAppInfoArea::ZAppInfoArea(QWidget *parent, const char *name, Qt::WindowFlags flags, int widgetClass)
    : QWidget(parent, flags)
    , m_iconLabel(new QLabel(this))
    , m_textLabel(new QLabel(this))
    , m_storageLabel(new QLabel(this))
{
    Q_UNUSED(widgetClass);
    if (name)
        setObjectName(QString::fromUtf8(name));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 1, 3, 1);
    layout->setSpacing(3);
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setMinimumWidth(0);
    // Ignored keeps a long line from widening the window: the label takes the width left over and
    // refresh() shortens the text to fit it.
    m_textLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_iconLabel);
    layout->addWidget(m_textLabel, 1);
    layout->addWidget(m_storageLabel);
    setFocusPolicy(Qt::NoFocus);
}

void ZAppInfoArea::setActivityMode(int mode)
{
    Q_UNUSED(mode);
}

void ZAppInfoArea::appendText(int area, const QString &text, const QString &tag)
{
    // An area holds one entry, so a second text for it replaces the first, tag included.
    m_texts.insert(area, Entry{text, QPixmap(), tag});
    refresh();
}

void ZAppInfoArea::removeText(int area)
{
    m_texts.remove(area);
    refresh();
}

QString ZAppInfoArea::text(int area) const
{
    return m_texts.value(area).text;
}

QString ZAppInfoArea::textTag(int area) const
{
    return m_texts.value(area).tag;
}

void ZAppInfoArea::appendIcon(int area, const QPixmap &pixmap, const QString &tag)
{
    m_icons.insert(area, Entry{QString(), pixmap, tag});
    refresh();
}

QPixmap ZAppInfoArea::icon(int area) const
{
    return m_icons.value(area).pixmap;
}

void ZAppInfoArea::setStorageIcon(const QPixmap &pixmap)
{
    m_storage = pixmap;
    refresh();
}

QPixmap ZAppInfoArea::storageIcon() const
{
    return m_storage;
}

void ZAppInfoArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refresh();
}

void ZAppInfoArea::refresh()
{
    m_iconLabel->setPixmap(m_icons.value(IconArea).pixmap);
    m_iconLabel->setVisible(m_icons.contains(IconArea));
    QList<int> areas = m_texts.keys();
    // QHash gives its keys in no set order; sorting puts area 1 before area 5 whichever was added
    // first.
    std::sort(areas.begin(), areas.end());
    QStringList parts;
    for (int area : areas)
        parts << m_texts.value(area).text;
    const QString line = ZOneLine::shown(parts.join(QLatin1Char(' ')));
    // A long path keeps its end, the folder the user is in.
    m_textLabel->setText(fontMetrics().elidedText(line, Qt::ElideLeft, qMax(0, m_textLabel->width())));
    m_textLabel->setToolTip(line);
    m_storageLabel->setPixmap(m_storage);
    m_storageLabel->setVisible(!m_storage.isNull());
}
