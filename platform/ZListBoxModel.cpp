#include "ZListBoxModel.h"

#include "ZListBoxItem.h"

ZListBoxModel::ZListBoxModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

ZListBoxModel::~ZListBoxModel()
{
    qDeleteAll(m_items);
}

int ZListBoxModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_published;
}

QVariant ZListBoxModel::data(const QModelIndex &index, int role) const
{
    // The delegate reads the rows directly; the text is offered for tools and
    // accessibility only.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_published)
        return {};
    const ZListBoxItem *item = m_items.at(index.row());
    return item->getSubItemText(item->textCell(), 0);
}

bool ZListBoxModel::append(ZListBoxItem *item)
{
    m_items.append(item);
    return m_items.size() == m_published + 1;
}

void ZListBoxModel::insert(int row, ZListBoxItem *item)
{
    publish();
    row = qBound(0, row, int(m_items.size()));
    beginInsertRows(QModelIndex(), row, row);
    m_items.insert(row, item);
    m_published = int(m_items.size());
    endInsertRows();
}

void ZListBoxModel::remove(int row)
{
    publish();
    if (row < 0 || row >= m_items.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    ZListBoxItem *item = m_items.takeAt(row);
    m_published = int(m_items.size());
    endRemoveRows();
    delete item;
}

void ZListBoxModel::clear()
{
    beginResetModel();
    qDeleteAll(m_items);
    m_items.clear();
    m_items.squeeze();
    m_published = 0;
    endResetModel();
}

void ZListBoxModel::publish()
{
    if (m_published >= m_items.size())
        return;
    beginInsertRows(QModelIndex(), m_published, int(m_items.size()) - 1);
    m_published = int(m_items.size());
    endInsertRows();
}
