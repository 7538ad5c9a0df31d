#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <vector>

class QAbstractItemView;
class QKeyEvent;
class QLabel;
class ZFindLine;
class ZFindTarget;

// Find by typing in a list: key 4, or a letter typed on a keyboard (one that
// stands for no handset key), opens a line under the list, and every character
// typed then narrows the list to the rows whose text holds what was typed
// (ZFindPattern: any letter case; a digit also stands for the letters of its
// keypad key). While it is open:
// - digits and every other printable character are typed;
// - Backspace or C (F3) takes back the last character; on an empty text it
//   closes the line as Escape does;
// - Up and Down move among the rows shown, and so do the page keys, Home and
//   End;
// - Return (or keypad Enter) closes the line and leaves the cursor on the row
//   chosen; Escape or the close key (F2) closes it and puts the cursor back
//   where it was before it opened;
// - any other key closes it as Return does, and then does what it always does.
// When nothing matches, the empty list says so. Watches the list's key events
// before the list and its subclasses see them.
class ZListFind : public QObject
{
    Q_OBJECT
public:
    ZListFind(QAbstractItemView *view, ZFindTarget *target);
    ~ZListFind() override;

    bool isOpen() const { return m_open; }
    QString typed() const { return m_typed; }
    // The rows shown while open (ascending); every row when nothing is typed.
    const std::vector<int> &shownRows() const { return m_rows; }
    bool nothingFound() const;
    ZFindLine *line() const { return m_line; }

    void open(const QString &typed = QString());
    // Close, leaving the cursor on the row chosen.
    void accept();
    // Close, putting the cursor back where it was before the line opened.
    void cancel();
    // The list got new rows: the line closes, nothing of the old rows is kept.
    void reset();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyPress(QKeyEvent *event);
    void setTyped(const QString &typed);
    void close(int row);
    void placeNoMatch();

    QPointer<QAbstractItemView> m_view;
    ZFindTarget *m_target;
    ZFindLine *m_line;
    QLabel *m_noMatch;
    bool m_open = false;
    QString m_typed;
    int m_rowBefore = -1;
    std::vector<int> m_rows;
    QSet<int> m_usedPresses; // keys whose release the line takes too
};
