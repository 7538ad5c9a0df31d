#pragma once

#include <QMetaType>
#include <QPixmap>
#include <QString>

#include <memory>
#include <vector>

class ZListBox;

// One row of a ZListBox, built from a layout string of cells: "%C" a check box,
// "%I" a picture, "%M" the text lines. "%I%M" and "%C%I%M" are the layouts in use.
// Rows are plain data (no widget, no QObject) so that a list of 100,000 of them
// stays small; the first text line is kept inline, later lines only when set.
class ZListBoxItem
{
public:
    // A text line of the text cell. A two-part line shows left in widthPercent of
    // the row and right after it; the part named by priority (1 left, 2 right)
    // keeps its full text when both do not fit.
    struct SubLine
    {
        QString left;
        QString right;
        int widthPercent = 100;
        int priority = 1;
        bool twoPart = false;
        QPixmap pixmap; // drawn before the text
    };

    explicit ZListBoxItem(ZListBox *container = nullptr, const QString &itemType = QStringLiteral("%I%M"));
    ~ZListBoxItem();
    ZListBoxItem(const ZListBoxItem &) = delete;
    ZListBoxItem &operator=(const ZListBoxItem &) = delete;

    ZListBox *listBox() const { return m_listBox; }
    QString itemType() const;

    // Cell numbers count the layout's cells from 0; calls naming a cell of
    // another kind are ignored.
    int cellCount() const;
    int checkCell() const;
    int pixmapCell() const;
    int textCell() const;

    void setPixmap(int cell, const QPixmap &pixmap);
    QPixmap pixmap(int cell) const;

    // Appends a one-part text line to the text cell, with pixmap (if any) before
    // it. cut: end a text too long for the row with the list's ellipsis.
    void appendSubItem(int cell, const QString &text, bool cut = true, const QPixmap *pixmap = nullptr);
    // Appends a two-part text line (see SubLine).
    void appendSubItem(int cell, const QString &left, const QString &right, int widthPercent, int priority);

    // The text of a line (the left part of a two-part line); empty for a line
    // or cell that does not exist.
    QString getSubItemText(int cell, int line, bool plainText = true) const;
    SubLine subLine(int cell, int line) const;
    int subItemCount(int cell) const;

    bool hasCheckBox() const;
    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);

private:
    friend class ZListBox;
    struct Layout;
    static const Layout *layoutFor(const QString &itemType);
    void changed();

    ZListBox *m_listBox;
    const Layout *m_layout;
    QPixmap m_pixmap;
    QString m_first;
    bool m_hasFirst = false;
    bool m_checked = false;
    bool m_inList = false;
    std::unique_ptr<std::vector<SubLine>> m_more; // lines after the first
};

Q_DECLARE_METATYPE(ZListBoxItem *)
