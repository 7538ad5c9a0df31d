#pragma once

#include <QHash>
#include <QPixmap>
#include <QWidget>

class QLabel;

// The title bar's status line: numbered areas of text and pictures, each added
// with a tag, plus the storage icon at the right end. Area 1 holds the main
// text, area 3 the picture in front of it.
class ZAppInfoArea : public QWidget
{
    Q_OBJECT
public:
    explicit ZAppInfoArea(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {},
                          int widgetClass = 0);

    // The handset animated some modes; any mode shows the same line here.
    void setActivityMode(int mode);

    void appendText(int area, const QString &text, const QString &tag = QString());
    void removeText(int area);
    QString text(int area) const;
    QString textTag(int area) const;

    void appendIcon(int area, const QPixmap &pixmap, const QString &tag = QString());
    QPixmap icon(int area) const;

    void setStorageIcon(const QPixmap &pixmap);
    QPixmap storageIcon() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();

    struct Entry
    {
        QString text;
        QPixmap pixmap;
        QString tag;
    };
    QHash<int, Entry> m_texts;
    QHash<int, Entry> m_icons;
    QPixmap m_storage;
    QLabel *m_iconLabel;
    QLabel *m_textLabel;
    QLabel *m_storageLabel;
};
