#pragma once

#include <QStyledItemDelegate>

// Draws an options menu row as usual and, at the row's right end, the key that
// runs its command, so the menu teaches the keypad.
class ZMenuKeyDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // The item data role that holds the key's name; empty for no key.
    static constexpr int KeyRole = Qt::UserRole + 1;

    explicit ZMenuKeyDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    static constexpr int Gap = 12;
    static constexpr int Margin = 4;
};
