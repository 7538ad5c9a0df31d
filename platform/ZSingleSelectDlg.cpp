/*
 * Runs a single-choice list whose result is a row index kept in m_checked. Both soft keys and a
 * double click end in accept() or reject(), and accept() records the current row before it ends
 * the run with 1. The find works through the private find...() methods: it reads the row texts,
 * says which rows to show and sets the current row. Rows are hidden and not removed, so a row
 * number means the same entry whether or not the list is narrowed.
 */
#include "ZSingleSelectDlg.h"

#include "ZFindLine.h"
#include "ZListFind.h"
#include "ZMainWidget.h"
#include "ZOneLine.h"
#include "ZRowEnds.h"
#include "ZSoftKey.h"
#include "ZSoftKeyTexts.h"
#include "ZWrapLabel.h"

#include <QListWidget>
#include <QVBoxLayout>

ZSingleSelectDlg::ZSingleSelectDlg(const QString &title, const QString &text, QWidget *parent,
                                   const char *name, bool modal, Qt::WindowFlags flags, int reserved)
    : ZModalDialog(parent, name)
    , m_title(new ZWrapLabel(title, this))
    , m_prompt(new ZWrapLabel(text, this))
    , m_list(new QListWidget(this))
{
    Q_UNUSED(modal);
    Q_UNUSED(flags);
    Q_UNUSED(reserved);
    setWindowTitle(title);

    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_prompt->setWordWrap(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // One height for all rows spares the list from measuring each of them.
    m_list->setUniformItemSizes(true);
    // Paths that begin alike (the folder history) differ at their end.
    m_list->setTextElideMode(Qt::ElideMiddle);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &ZSingleSelectDlg::accept);
    new ZRowEnds(m_list, [this](ZRowEnds::End end) {
        const int row = endRow(end == ZRowEnds::Last);
        // With every row hidden endRow() gives -1, and the highlight stays as it is.
        if (row >= 0)
            m_list->setCurrentRow(row);
    });

    auto *keys = new ZSoftKey(nullptr, this, this);
    keys->setText(ZSoftKey::LEFT, ZSoftKeyTexts::text(ZSoftKeyTexts::Select));
    keys->setText(ZSoftKey::RIGHT, ZSoftKeyTexts::text(ZSoftKeyTexts::Cancel));
    keys->setClickedSlot(ZSoftKey::LEFT, this, &ZSingleSelectDlg::accept);
    keys->setClickedSlot(ZSoftKey::RIGHT, this, &ZSingleSelectDlg::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(2);
    layout->addWidget(m_title);
    layout->addWidget(m_prompt);
    layout->addWidget(m_list, 1);
    layout->addWidget(keys);
    setFixedWidth(ZMainWidget::ScreenWidth);
    setMaximumHeight(ZMainWidget::ScreenHeight);
    m_list->setFocus();
}

ZSingleSelectDlg::~ZSingleSelectDlg()
{
    // The find acts on the list as it is hidden: not while the dialog goes.
    delete m_find;
}

void ZSingleSelectDlg::addItemsList(const QStringList &items)
{
    if (m_find)
        m_find->reset();
    // One line each, every character visible: a name's line break or bidi
    // control shows as a mark instead of turning the row round.
    for (const QString &item : items)
        m_list->addItem(ZOneLine::shown(item));
    // A highlight that is already set survives a second call, which only appends.
    if (m_list->currentRow() < 0 && m_list->count() > 0)
        m_list->setCurrentRow(0);
}

int ZSingleSelectDlg::getCheckedItemIndex() const
{
    return m_checked;
}

QListWidget *ZSingleSelectDlg::getListBox() const
{
    return m_list;
}

void ZSingleSelectDlg::accept()
{
    const int row = m_list->currentRow();
    // With no current row, as in an empty list, the dialog stays open.
    if (row < 0)
        return;
    m_checked = row;
    done(1);
}

void ZSingleSelectDlg::showEvent(QShowEvent *event)
{
    // Cleared at each show, so a run that is cancelled after an earlier choice reports -1 and not
    // the old row.
    m_checked = -1;
    ZModalDialog::showEvent(event);
    m_list->setFocus();
}

void ZSingleSelectDlg::setFindByTyping(bool on)
{
    // Asking for the state already in force changes nothing, so there is at most one find on the
    // list.
    if (on && !m_find) {
        m_find = new ZListFind(m_list, this);
    } else if (!on && m_find) {
        m_find->reset();
        delete m_find;
        m_find = nullptr;
    }
}

int ZSingleSelectDlg::endRow(bool last) const
{
    const int n = m_list->count();
    for (int i = 0; i < n; ++i) {
        // Walks from the wanted end to the first row not hidden. With 5 rows and last set, i = 0
        // looks at row 4 and i = 1 at row 3.
        const int row = last ? n - 1 - i : i;
        if (!m_list->isRowHidden(row))
            return row;
    }
    return -1;
}

int ZSingleSelectDlg::findRowCount() const
{
    return m_list->count();
}

QString ZSingleSelectDlg::findRowText(int row) const
{
    const QListWidgetItem *item = m_list->item(row);
    return item ? item->text() : QString();
}

void ZSingleSelectDlg::findShowRows(const std::vector<int> *rows)
{
    // Only the rows whose state changes are told: a narrower text hides a few
    // more, and the list's own bookkeeping of hidden rows stays small work.
    const int n = m_list->count();
    // Rows added since the last call come in as false, which is how the list shows a new row.
    m_hidden.resize(size_t(n), false);
    // A null rows shows everything, while an empty vector hides everything. The numbers must be in
    // ascending order, because shown only moves forward. With 5 rows and {1, 3}, row 0 is hidden,
    // row 1 matches, row 2 moves shown on to 3 and is hidden, row 3 matches, and row 4 finds the
    // end and is hidden.
    auto shown = rows ? rows->cbegin() : std::vector<int>::const_iterator();
    for (int row = 0; row < n; ++row) {
        bool hide = false;
        if (rows) {
            while (shown != rows->cend() && *shown < row)
                ++shown;
            hide = shown == rows->cend() || *shown != row;
        }
        if (m_hidden[size_t(row)] != hide) {
            m_hidden[size_t(row)] = hide;
            m_list->setRowHidden(row, hide);
        }
    }
}

int ZSingleSelectDlg::findCurrentRow() const
{
    return m_list->currentRow();
}

void ZSingleSelectDlg::findSetCurrentRow(int row)
{
    m_list->setCurrentRow(row);
    m_list->scrollToItem(m_list->item(row));
}

bool ZSingleSelectDlg::findMoveKey(QKeyEvent *event)
{
    // The list itself moves among the rows it shows.
    Q_UNUSED(event);
    return false;
}

void ZSingleSelectDlg::findLineShown(ZFindLine *line, bool shown)
{
    Q_UNUSED(shown);
    auto *box = static_cast<QVBoxLayout *>(layout());
    // Inserted the first time only; later calls leave the line in its place. The title, prompt and
    // list are items 0 to 2, so the line becomes item 3 and the soft keys move down to 4.
    if (box->indexOf(line) < 0)
        box->insertWidget(box->indexOf(m_list) + 1, line);
}
