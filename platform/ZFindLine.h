#pragma once

#include <QWidget>

// The line under a list while find by typing is open: the prompt and the text
// typed so far, its end kept in view when it is longer than the line. Its
// texts start in English; a program with a language of its own tells them at
// start, before any list is shown.
class ZFindLine : public QWidget
{
    Q_OBJECT
public:
    enum Text { Prompt, NoMatch, Count };
    static QString text(Text which);
    // An empty text keeps the one set before.
    static void setText(Text which, const QString &text);

    explicit ZFindLine(QWidget *parent = nullptr);

    void setTyped(const QString &typed);
    QString typed() const { return m_typed; }
    // What the line shows: the prompt, the text and a cursor mark.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_typed;
};
