#pragma once

#include "ZListBoxItem.h"

#include <QStyledItemDelegate>

class ZListBox;

// Draws the rows of a ZListBox straight from its items: check box, picture and
// text lines in the order of the row's layout, the row under the cursor in the
// highlight colours. Every row has the list's one row height.
class ZListBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // The least width of the picture cell; pictures are drawn at their own size.
    static constexpr int IconSize = 16;
    // The room between the cells of a row, and after a line's own picture.
    static constexpr int CellGap = 3;

    explicit ZListBoxDelegate(ZListBox *list);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Width left for the text lines of a row of the given layout.
    int textWidth(int rowWidth, bool withCheckBox, bool withPixmap) const;

    // text cut to width with ellipsis where it had to be cut: at the end, or in
    // the middle (the start and the end with the extension kept); empty when
    // not even one letter and the ellipsis fit.
    static QString elide(const QFontMetrics &metrics, const QString &text, int width, const QString &ellipsis,
                         Qt::TextElideMode mode = Qt::ElideRight);

    // The text colour of a disabled list (the inactive panel): lighter than the
    // text of an enabled one, yet at least MinContrast : 1 against the base.
    static constexpr double MinContrast = 4.5;
    // The smallest font, against the row's own, that keeps a priority part whole.
    static constexpr qreal MinScale = 0.6;
    static QColor inactiveText(const QPalette &palette);
    // The cursor row's fill in a disabled list: its text stands at least
    // MinContrast : 1 against it.
    static QColor inactiveHighlight(const QPalette &palette);
    // The WCAG contrast ratio of two colours.
    static double contrast(const QColor &a, const QColor &b);

    // Where the two parts of a two-part line go in rect (see drawLine): each
    // part is its whole text, drawn in its font within its rectangle, or empty.
    struct TwoPart
    {
        QString left;
        QString right;
        QRect leftRect;
        QRect rightRect;
        QFont leftFont;
        QFont rightFont;
    };
    static TwoPart layOutTwoPart(const ZListBoxItem::SubLine &sub, QRect rect, int roomLeft, const QFont &font,
                                 QPaintDevice *device);

private:
    // One text line in rect, cut as mode says; marquee: characters scrolled off
    // its start. A two-part line whose priority part does not fit may start
    // further left, at roomLeft (under the picture), and draw that part in a
    // smaller font.
    static void drawLine(QPainter *painter, const ZListBoxItem::SubLine &sub, QRect rect, int roomLeft,
                         const QFontMetrics &metrics, const QString &ellipsis, int marquee, Qt::TextElideMode mode);
    static bool hasTwoPartLine(const ZListBoxItem *item);

    ZListBox *m_list;
};
