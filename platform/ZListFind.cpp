/*
 * Runs find-by-typing on an item view: event filters catch the view's keys, the typed text picks
 * the matching rows, and the target is told which rows to show and where to put the cursor. A
 * search starts in open(), passes through setTyped() for each change of the text, and ends in
 * reset(), reached through accept() or cancel() by way of close(). m_rows holds the matches in
 * ascending order as row numbers of the full list, which both the narrowing and the cursor choice
 * rely on.
 */
#include "ZListFind.h"

#include "ZFindLine.h"
#include "ZFindPattern.h"
#include "ZFindTarget.h"
#include "ZKeyCode.h"

#include <QAbstractItemView>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>
#include <numeric>

namespace {
bool printable(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
}

bool modifierKey(int key)
{
    static const QSet<int> keys = {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt,      Qt::Key_AltGr,
                                   Qt::Key_Meta,  Qt::Key_CapsLock, Qt::Key_NumLock, Qt::Key_Super_L,
                                   Qt::Key_Super_R};
    return keys.contains(key);
}
}

ZListFind::ZListFind(QAbstractItemView *view, ZFindTarget *target)
    : QObject(view)
    , m_view(view)
    , m_target(target)
    , m_line(new ZFindLine(view))
    , m_noMatch(new QLabel(view->viewport()))
{
    m_line->hide();
    m_noMatch->setObjectName(QStringLiteral("findNoMatch"));
    m_noMatch->setWordWrap(true);
    m_noMatch->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_noMatch->hide();
    // The view's filter sees keys and hiding; the viewport's is there for resizing, which changes
    // the room for the no-match label.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
}

ZListFind::~ZListFind() = default;

bool ZListFind::nothingFound() const
{
    return m_open && m_rows.empty();
}

void ZListFind::open(const QString &typed)
{
    if (m_open) {
        setTyped(m_typed + typed);
        return;
    }
    m_open = true;
    // Remembered before setTyped() can move the cursor, so that cancel() can go back to it.
    m_rowBefore = m_target->findCurrentRow();
    // An empty m_typed makes the first setTyped() read every row instead of narrowing an old
    // result.
    m_typed.clear();
    m_rows.clear();
    m_line->setFont(m_view->font());
    m_line->setTyped(QString());
    m_target->findLineShown(m_line, true);
    m_line->show();
    setTyped(typed);
}

void ZListFind::accept()
{
    // With no match there is no found row to keep, so the cursor returns to where it was before
    // the search.
    if (m_open)
        close(m_rows.empty() ? m_rowBefore : m_target->findCurrentRow());
}

void ZListFind::cancel()
{
    if (m_open)
        close(m_rowBefore);
}

void ZListFind::reset()
{
    if (!m_open)
        return;
    m_open = false;
    m_typed.clear();
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_usedPresses.clear();
    m_noMatch->hide();
    m_line->hide();
    m_target->findShowRows(nullptr);
    m_target->findLineShown(m_line, false);
}

void ZListFind::close(int row)
{
    // The full list must be back before the cursor is set, as row may be one that the search had
    // hidden. The argument was read before this, so clearing the state does not affect it.
    reset();
    if (row >= 0 && row < m_target->findRowCount())
        m_target->findSetCurrentRow(row);
}

void ZListFind::setTyped(const QString &typed)
{
    // Must be worked out before m_typed is overwritten. Going from "ab" to "abc" is narrower and
    // reads only m_rows; going back to "ab" reads the full list, since dropped rows may match
    // again.
    const bool narrower = !m_typed.isEmpty() && typed.startsWith(m_typed);
    // Read before the shown rows change, so the choice below rests on the row the user was on.
    const int current = m_target->findCurrentRow();
    m_typed = typed;
    m_line->setTyped(typed);
    if (typed.isEmpty()) {
        m_rows.resize(size_t(m_target->findRowCount()));
        std::iota(m_rows.begin(), m_rows.end(), 0);
        m_target->findShowRows(nullptr);
    } else {
        // A longer text only drops rows: only the rows shown are read again.
        std::vector<int> from;
        if (!narrower) {
            from.resize(size_t(m_target->findRowCount()));
            std::iota(from.begin(), from.end(), 0);
        }
        const std::vector<int> &candidates = narrower ? m_rows : from;
        const ZFindPattern pattern(typed);
        // Matches are gathered apart because candidates may refer to m_rows itself, which must not
        // change during the loop. They stay in ascending order, as the candidates are.
        std::vector<int> found;
        for (const int row : candidates) {
            if (pattern.foundIn(m_target->findRowText(row)))
                found.push_back(row);
        }
        m_rows.swap(found);
        m_target->findShowRows(&m_rows);
    }
    // The row under the cursor stays when it still matches, else the first one does.
    if (!m_rows.empty()) {
        // With the cursor on row 5, matches {5, 9} leave it there, while {2, 9} move it to row 2.
        const bool stays = std::binary_search(m_rows.cbegin(), m_rows.cend(), current);
        m_target->findSetCurrentRow(stays ? current : m_rows.front());
    }
    placeNoMatch();
}

void ZListFind::placeNoMatch()
{
    if (!nothingFound()) {
        m_noMatch->hide();
        return;
    }
    m_noMatch->setFont(m_view->font());
    m_noMatch->setText(ZFindLine::text(ZFindLine::NoMatch));
    // Leaves 2 pixels free on each side; the height then follows from how the text wraps at that
    // width, so a resize has to come through here again.
    const QRect room = m_view->viewport()->rect().adjusted(2, 2, -2, -2);
    m_noMatch->setGeometry(room.x(), room.y(), room.width(), m_noMatch->heightForWidth(room.width()));
    m_noMatch->show();
}

bool ZListFind::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view) {
        switch (event->type()) {
        case QEvent::KeyPress:
            return keyPress(static_cast<QKeyEvent *>(event));
        case QEvent::KeyRelease:
            // Eats the release of a key still noted as used, so the view does not see a release
            // without its press. While the search is open, the releases that key repeat produces
            // are eaten too.
            return m_usedPresses.remove(static_cast<QKeyEvent *>(event)->key())
                || (m_open && static_cast<QKeyEvent *>(event)->isAutoRepeat());
        case QEvent::Hide:
            // Hiding the view ends the search but does not consume the event, which goes on to the
            // view.
            accept();
            break;
        default:
            break;
        }
    } else if (event->type() == QEvent::Resize && m_view && watched == m_view->viewport()) {
        placeNoMatch();
    }
    return QObject::eventFilter(watched, event);
}

namespace {
// What a key types: its text, or for the keypad's keys that a keymap may
// leave without one (digits, star, hash) their character.
QString typedText(const QKeyEvent *event)
{
    const int key = event->key();
    const bool keypad = (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Asterisk || key == Qt::Key_NumberSign;
    // A 5 key that arrives without text has key code Qt::Key_5, which equals the character code of
    // '5', so it types "5".
    return event->text().isEmpty() && keypad ? QString(QChar(key)) : event->text();
}
}

bool ZListFind::keyPress(QKeyEvent *event)
{
    const int key = event->key();
    const QString text = typedText(event);
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!m_open) {
        // A letter that stands for a handset key (M: mute) stays that key.
        const bool letter = text.size() == 1 && text.front().isLetter() && handsetKey(key) == key;
        // The 4 key opens an empty search and is not typed itself; a letter opens the search and
        // becomes its first character.
        if (command || !(key == Qt::Key_4 || letter))
            return false;
        m_usedPresses.insert(key);
        open(key == Qt::Key_4 ? QString() : text);
        return true;
    }
    using Action = void (*)(ZListFind *);
    // Deleting takes "ab" to "a", then to the empty text, which shows every row; one more press
    // cancels the search.
    static const QHash<int, Action> keys = {
        {Qt::Key_Backspace, [](ZListFind *f) { f->m_typed.isEmpty() ? f->cancel() : f->setTyped(f->m_typed.chopped(1)); }},
        {Qt::Key_F3, [](ZListFind *f) { f->m_typed.isEmpty() ? f->cancel() : f->setTyped(f->m_typed.chopped(1)); }},
        {Qt::Key_Escape, [](ZListFind *f) { f->cancel(); }},
        {Qt::Key_F2, [](ZListFind *f) { f->cancel(); }},
        {Qt::Key_Return, [](ZListFind *f) { f->accept(); }},
        {Qt::Key_Enter, [](ZListFind *f) { f->accept(); }},
        {Qt::Key_Select, [](ZListFind *f) { f->accept(); }},
    };
    static const QSet<int> moves = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home,
                                    Qt::Key_End};
    // Without this, pressing Shift for a capital letter would fall through to accept() below and
    // end the search.
    if (modifierKey(key))
        return false;
    // The target moves the cursor and its result decides whether the key is eaten; the search
    // stays open.
    if (moves.contains(key) && !command)
        return m_target->findMoveKey(event);
    if (const Action action = command ? nullptr : keys.value(key)) {
        m_usedPresses.insert(key);
        action(this);
        return true;
    }
    if (!command && printable(text)) {
        m_usedPresses.insert(key);
        setTyped(m_typed + text);
        return true;
    }
    // Other keys, shortcuts included, end the search with the cursor kept on its match and then
    // reach the view as usual.
    accept();
    return false;
}
