#pragma once

#include <QFont>
#include <QList>
#include <QMap>
#include <QWidget>

class QVBoxLayout;
class ZDetailItem;

// Read-only rows of label and text, shown in the order they were added.
class ZDetailView : public QWidget
{
    Q_OBJECT
public:
    // Font types: 0 for the row titles, 1 for their texts.
    enum FontType { TitleFont = 0, TextFont = 1 };

    // flags and classId were the handset's skin choice; they are ignored.
    explicit ZDetailView(QWidget *parent = nullptr, Qt::WindowFlags flags = {}, int classId = 0);

    // The view takes the item over.
    void addItem(ZDetailItem *item);
    int count() const;
    ZDetailItem *item(int index) const;

    void setFont(const QFont &font, int fontType);

private:
    void applyFonts(ZDetailItem *item) const;

    QVBoxLayout *m_rows;
    QList<ZDetailItem *> m_items;
    QMap<int, QFont> m_fonts;
};
