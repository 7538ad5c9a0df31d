#pragma once

#include <QHash>
#include <QLabel>

#include <functional>

class QTextLayout;

// A label of plain text that always fits its width: lines wrap between words,
// and a word longer than the line (a path, a long file name) wraps anywhere, so
// its height grows with the text instead of its width.
class ZWrapLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ZWrapLabel(const QString &text = QString(), QWidget *parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The height of one line, the step by which a box scrolls the text.
    int lineHeight() const;

    // Lays text out in lines of width the way the label does (line breaks kept);
    // returns the height used.
    static int layOut(QTextLayout *layout, const QString &text, const QFont &font, int width,
                      Qt::Alignment alignment = Qt::AlignLeft);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int textWidth(int width) const;
    // The height the text takes at a width in the current font, laid out once:
    // a box fits a long text by asking many times for the same ones.
    int cached(int width, const std::function<int()> &measure) const;

    mutable QString m_measuredText;
    mutable QHash<QString, int> m_measured; // by font, width and alignment
};
