#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QVector>
#include <QListView>

#include "ZFindTarget.h"

#include <memory>

class QTimer;
class ZListBoxDelegate;
class ZListBoxItem;
class ZListBoxModel;
class ZRowEnds;
class ZListBoxSource;
class ZListFind;

// The handset's list box: rows of ZListBoxItem drawn by one delegate in a list
// view of uniform row height, so that lists of 100,000 rows stay smooth. The
// list box owns its items. Up and Down move the cursor, Page Up / Page Down by
// a page, the select key (Return) checks or unchecks a row that has a check box
// and reports the row; every other key is left to the parent widgets.
// With find by typing on, key 4 or a typed letter narrows the rows shown
// (ZListFind); row numbers stay those of all rows meanwhile.
class ZListBox : public QListView, private ZFindTarget
{
    Q_OBJECT
public:
    enum ScrollBarMode { Auto = 0, AlwaysOff = 1, AlwaysOn = 2 };
    // Item regions: region r is the font, marquee and ellipsis of text line r;
    // the last region also serves every later line. Selection states: 0 a plain
    // row, 1 the row under the cursor; 2 and 3 are accepted and kept.
    static constexpr int Regions = 3;
    static constexpr int States = 4;

    // itemType is the layout of the rows the list creates itself; the widget
    // class id and the flags only meant something to the handset.
    explicit ZListBox(const QString &itemType = QStringLiteral("%I%M"), QWidget *parent = nullptr,
                      Qt::WindowFlags flags = {}, int widgetClass = 0);
    ~ZListBox() override;

    QString itemType() const { return m_itemType; }

    // Takes the item over; index -1 (or past the end) appends. autoUpdate is
    // accepted for the handset's sake: appends are always drawn in one batch.
    void insertItem(ZListBoxItem *item, int index = -1, bool autoUpdate = true);
    // Replaces every row by the rows of source, whose items are made when first
    // needed; the first row becomes current silently. Inserting or removing a
    // row later makes every item.
    void setSource(std::unique_ptr<ZListBoxSource> source);
    ZListBoxSource *source() const;
    ZListBoxItem *item(int index) const;
    int count() const;
    void clear();
    void removeItem(int index);

    // -1 when the list is empty.
    int currentItem() const;
    // Makes index current, scrolls to it and, when highlight is true, reports it
    // through highlighted() even when it was current already.
    void setCurrentItem(int index, bool highlight = true);

    void checkItem(int index, bool checked);
    bool itemChecked(int index) const;
    QString getSubItemText(int index, int cell, int line) const;

    // The first and the last row wholly in view (-1 when empty).
    int topItem() const;
    int bottomItem() const;
    bool itemVisible(int index) const;
    void setBottomItem(int index);

    void setItemFont(int region, int state, const QFont &font);
    QFont itemFont(int region, int state) const;
    const QFontMetrics &itemFontMetrics(int region, int state) const;
    void setMarquee(int region, bool on);
    bool marquee(int region) const;
    void setEllipsis(int region, const QString &ellipsis);
    QString ellipsis(int region) const;
    void setVScrollBarMode(int mode);
    // How long Up or Down is held to reach the first or the last row (Home and
    // End reach them at once).
    void setHoldTime(int ms);
    int vScrollBarMode() const { return m_vScrollBarMode; }

    // Find by typing (ZListFind), off at first: the rows shown narrow to those
    // whose first text line contains what is typed. New rows close it.
    void setFindByTyping(bool on);
    ZListFind *find() const { return m_find; }
    bool isFindOpen() const;
    // The row (as item() counts) that an index of the view stands for.
    int rowOf(const QModelIndex &index) const;

    int rowHeight() const;
    // The picture cell of every row: as wide and as high as the largest picture
    // the list has held since it was last cleared (pictures are drawn at their
    // own size), at least ZListBoxDelegate::IconSize and at most MaxPictureSize.
    QSize pictureCell() const;
    static constexpr int MaxPictureSize = 96;
    // The desktop key that jumps where key held does (Home for Up, End for
    // Down), 0 for a key whose hold does nothing here.
    static int rowEndKey(int heldKey);
    // Characters of a text line of the current row scrolled away by the
    // marquee: the first line too long for the row whose region has the
    // marquee on. The marquee runs a few passes over it, and not while the
    // window is inactive; any key starts it again.
    int marqueeOffset(int row, int line = 0) const;

signals:
    void highlighted(int index);
    void selected(int index);
    void returnPressed(ZListBoxItem *item);
    // Find by typing narrowed the rows shown, or showed every row again.
    void shownRowsChanged();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    friend class ZListBoxItem;
    friend class ZListBoxModel;
    // ZFindTarget
    int findRowCount() const override;
    QString findRowText(int row) const override;
    void findShowRows(const std::vector<int> *rows) override;
    int findCurrentRow() const override;
    void findSetCurrentRow(int row) override;
    bool findMoveKey(QKeyEvent *event) override;
    void findLineShown(ZFindLine *line, bool shown) override;
    void placeFindLine();
    void closeFind();
    void setViewRow(int viewRow, bool highlight);

    void adopt(ZListBoxItem *item, bool checked);
    void itemChanged(ZListBoxItem *item);
    void publish() const;
    void moveBy(int rows);
    void pageBy(int direction);
    void selectCurrent();
    void marqueeStep();
    int marqueeLine(const ZListBoxItem *item) const;
    int lineWidth(const ZListBoxItem *item, int line) const;
    void restartMarquee();
    void stopMarquee();
    void linesChanged(int lines);
    void pictureChanged(const ZListBoxItem *item);

    QString m_itemType;
    ZListBoxModel *m_model;
    ZListBoxDelegate *m_delegate;
    QTimer *m_marqueeTimer;
    ZRowEnds *m_rowEnds;
    ZListFind *m_find = nullptr;
    QFont m_fonts[Regions][States];
    QVector<QFontMetrics> m_metrics; // Regions x States, in step with m_fonts
    bool m_marquee[Regions] = {false, false, false};
    QString m_ellipsis[Regions];
    int m_vScrollBarMode = Auto;
    int m_maxLines = 1;
    QSize m_largestPicture;
    int m_marqueeOffset = 0;
    int m_marqueeLine = -1; // the line the marquee scrolls, -1 until one is found
    int m_marqueePause = 0;
    int m_marqueePasses = 0;
    bool m_quiet = false;
    mutable bool m_publishQueued = false;
};
