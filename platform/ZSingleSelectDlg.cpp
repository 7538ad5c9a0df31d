#include "ZSingleSelectDlg.h"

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
    m_list->setUniformItemSizes(true);
    // Paths that begin alike (the folder history) differ at their end.
    m_list->setTextElideMode(Qt::ElideMiddle);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &ZSingleSelectDlg::accept);
    new ZRowEnds(m_list, [list = m_list](ZRowEnds::End end) {
        if (list->count() > 0)
            list->setCurrentRow(end == ZRowEnds::First ? 0 : list->count() - 1);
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

void ZSingleSelectDlg::addItemsList(const QStringList &items)
{
    // One line each, every character visible: a name's line break or bidi
    // control shows as a mark instead of turning the row round.
    for (const QString &item : items)
        m_list->addItem(ZOneLine::shown(item));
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
    if (row < 0)
        return;
    m_checked = row;
    done(1);
}

void ZSingleSelectDlg::showEvent(QShowEvent *event)
{
    m_checked = -1;
    ZModalDialog::showEvent(event);
    m_list->setFocus();
}
