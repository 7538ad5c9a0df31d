#pragma once

#include <QAbstractListModel>
#include <QVector>

class ZListBoxItem;

// The rows of a ZListBox. Appends are only collected and announced to the view
// in one batch (publish()), so filling a list costs no view work per row; every
// other change publishes first and is announced at once.
class ZListBoxModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit ZListBoxModel(QObject *parent = nullptr);
    ~ZListBoxModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int count() const { return int(m_items.size()); }
    ZListBoxItem *at(int row) const { return row >= 0 && row < m_items.size() ? m_items.at(row) : nullptr; }

    // Returns true when this append is the first one waiting to be published.
    bool append(ZListBoxItem *item);
    void insert(int row, ZListBoxItem *item);
    void remove(int row);
    void clear();
    void publish();

private:
    QVector<ZListBoxItem *> m_items;
    int m_published = 0;
};
