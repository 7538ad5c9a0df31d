#pragma once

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

    explicit ZListBoxDelegate(ZListBox *list);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Width left for the text lines of a row of the given layout.
    int textWidth(int rowWidth, bool withCheckBox, bool withPixmap) const;

    // text cut to width, ended with ellipsis when it had to be cut.
    static QString elide(const QFontMetrics &metrics, const QString &text, int width, const QString &ellipsis);

private:
    ZListBox *m_list;
};
