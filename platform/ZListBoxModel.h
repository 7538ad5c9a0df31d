#pragma once

#include <QAbstractListModel>
#include <QVector>

#include <memory>
#include <vector>

class ZListBox;
class ZListBoxItem;
class ZListBoxSource;

// The rows of a ZListBox. Appends are only collected and announced to the view
// in one batch (publish()), so filling a list costs no view work per row; every
// other change publishes first and is announced at once. Rows of a source
// (setSource) are announced at once and get their item when first asked for.
class ZListBoxModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit ZListBoxModel(ZListBox *list);
    ~ZListBoxModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int count() const { return int(m_items.size()); }
    // Makes the item of a source row the first time it is asked for.
    ZListBoxItem *at(int row) const;
    bool made(int row) const { return row >= 0 && row < m_items.size() && m_items.at(row); }

    // Returns true when this append is the first one waiting to be published.
    bool append(ZListBoxItem *item);
    void insert(int row, ZListBoxItem *item);
    void remove(int row);
    void clear();
    void publish();

    // The view shows only rows (ascending), or every row again when rows is
    // null. Row numbers of everything but the view's indexes stay those of all
    // rows: rowAt and viewRowOf turn one into the other.
    void showOnly(const std::vector<int> *rows);
    bool narrowed() const { return m_narrowed; }
    int rowAt(int viewRow) const;
    // -1 for a row not shown.
    int viewRowOf(int row) const;

    void setSource(std::unique_ptr<ZListBoxSource> source);
    ZListBoxSource *source() const { return m_source.get(); }
    // The check marks of source rows whose item is not made yet.
    bool pendingCheck(int row) const { return row >= 0 && size_t(row) < m_checks.size() && m_checks[size_t(row)]; }
    void setPendingCheck(int row, bool checked);

private:
    // Makes every item and forgets the source: rows are inserted or removed.
    void detachSource();

    ZListBox *m_list;
    mutable QVector<ZListBoxItem *> m_items;
    std::unique_ptr<ZListBoxSource> m_source;
    std::vector<bool> m_checks;
    int m_published = 0;
    std::vector<int> m_shown;
    bool m_narrowed = false;
};
