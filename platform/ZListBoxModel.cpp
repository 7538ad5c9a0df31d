/*
 * Holds the row items and maps between three views of them: the rows held, the leading m_published
 * rows announced to the view, and the subset in m_shown while the list is narrowed. Appended rows
 * wait until publish() moves m_published up to the item count. Insert and remove first widen the
 * view and publish, so that view rows and item rows agree when the change is announced. With a
 * source, m_items starts out as null pointers that at() fills on demand.
 */
#include "ZListBoxModel.h"

#include "ZListBox.h"
#include "ZListBoxItem.h"
#include "ZListBoxSource.h"

#include <algorithm>

ZListBoxModel::ZListBoxModel(ZListBox *list)
    : QAbstractListModel(list)
    , m_list(list)
{
}

ZListBoxModel::~ZListBoxModel()
{
    qDeleteAll(m_items);
}

int ZListBoxModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_narrowed ? int(m_shown.size()) : m_published;
}

int ZListBoxModel::rowAt(int viewRow) const
{
    if (!m_narrowed)
        return viewRow;
    return viewRow >= 0 && size_t(viewRow) < m_shown.size() ? m_shown[size_t(viewRow)] : -1;
}

int ZListBoxModel::viewRowOf(int row) const
{
    if (!m_narrowed)
        return row;
    // The binary search needs m_shown in ascending order. With m_shown {2, 5, 9}, row 5 gives view
    // row 1 and row 6 gives -1.
    const auto at = std::lower_bound(m_shown.cbegin(), m_shown.cend(), row);
    return at != m_shown.cend() && *at == row ? int(at - m_shown.cbegin()) : -1;
}

void ZListBoxModel::showOnly(const std::vector<int> *rows)
{
    if (!rows && !m_narrowed)
        return;
    publish();
    beginResetModel();
    m_narrowed = rows != nullptr;
    if (rows)
        m_shown = *rows;
    else
        std::vector<int>().swap(m_shown);
    endResetModel();
}

QVariant ZListBoxModel::data(const QModelIndex &index, int role) const
{
    // The delegate reads the rows directly; the text is offered for tools and
    // accessibility only.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    const ZListBoxItem *item = at(rowAt(index.row()));
    return item->getSubItemText(item->textCell(), 0);
}

ZListBoxItem *ZListBoxModel::at(int row) const
{
    if (row < 0 || row >= m_items.size())
        return nullptr;
    // A reference into m_items, so the new item is stored there and later calls return the same
    // one.
    ZListBoxItem *&item = m_items[row];
    if (!item && m_source) {
        item = m_source->makeItem(row);
        m_list->adopt(item, pendingCheck(row));
    }
    return item;
}

void ZListBoxModel::setPendingCheck(int row, bool checked)
{
    if (row < 0 || row >= m_items.size())
        return;
    if (m_checks.empty())
        m_checks.resize(size_t(m_items.size()));
    m_checks[size_t(row)] = checked;
}

bool ZListBoxModel::append(ZListBoxItem *item)
{
    detachSource();
    m_items.append(item);
    // With 10 rows published, the append that makes 11 returns true and the one that makes 12
    // returns false.
    return m_items.size() == m_published + 1;
}

void ZListBoxModel::insert(int row, ZListBoxItem *item)
{
    showOnly(nullptr);
    // Needed besides showOnly(), which returns before publishing when the list is not narrowed.
    publish();
    detachSource();
    row = qBound(0, row, int(m_items.size()));
    beginInsertRows(QModelIndex(), row, row);
    m_items.insert(row, item);
    m_published = int(m_items.size());
    endInsertRows();
}

void ZListBoxModel::remove(int row)
{
    showOnly(nullptr);
    publish();
    if (row < 0 || row >= m_items.size())
        return;
    // Items must be made while their row numbers still match the source's. The range check comes
    // first, so a bad row does not cause every item to be made.
    detachSource();
    beginRemoveRows(QModelIndex(), row, row);
    ZListBoxItem *item = m_items.takeAt(row);
    m_published = int(m_items.size());
    endRemoveRows();
    // Deleted only after the view has been told that the row is gone.
    delete item;
}

void ZListBoxModel::clear()
{
    beginResetModel();
    qDeleteAll(m_items);
    m_items.clear();
    m_items.squeeze();
    m_source.reset();
    m_checks.clear();
    m_checks.shrink_to_fit();
    m_published = 0;
    m_narrowed = false;
    std::vector<int>().swap(m_shown);
    endResetModel();
}

void ZListBoxModel::setSource(std::unique_ptr<ZListBoxSource> source)
{
    beginResetModel();
    qDeleteAll(m_items);
    m_items.clear();
    m_checks.clear();
    m_source = std::move(source);
    m_narrowed = false;
    std::vector<int>().swap(m_shown);
    if (m_source)
        m_items.fill(nullptr, m_source->count());
    m_items.squeeze();
    m_published = int(m_items.size());
    endResetModel();
}

void ZListBoxModel::detachSource()
{
    if (!m_source)
        return;
    for (int row = 0; row < m_items.size(); ++row)
        at(row);
    m_source.reset();
    m_checks.clear();
}

void ZListBoxModel::publish()
{
    if (m_published >= m_items.size())
        return;
    // While narrowed, rowCount() comes from m_shown, so announcing an insert would contradict it;
    // only the count moves.
    if (m_narrowed) {
        // Rows added meanwhile show once the view shows every row again.
        m_published = int(m_items.size());
        return;
    }
    // With 10 rows published and 15 held, this announces rows 10 to 14.
    beginInsertRows(QModelIndex(), m_published, int(m_items.size()) - 1);
    m_published = int(m_items.size());
    endInsertRows();
}
