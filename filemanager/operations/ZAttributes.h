#pragma once

#include <QString>

class QWidget;
class ZOperationObserver;

// The permission bits (number picker) and the properties notice of the entry
// under the cursor.
class ZAttributes
{
public:
    // entry: the full path of the entry under the cursor; dialogParent: the
    // parent of the properties notice; observer, if any, shows the progress
    // box (with Stop) while a folder gets its mode.
    ZAttributes(const QString &entry, QWidget *dialogParent, ZOperationObserver *observer = nullptr);

    void attrs();
    void properties();

    // The properties text: path, size, date, kind, owner, group, then the rights.
    static QString propertiesText(const QString &path);
    // The size as the properties show it: bytes, then Kb, then Mb.
    static QString sizeText(qint64 bytes);
    // "drwx r-x r-x" and the like.
    static QString rightsText(const QString &path);

private:
    QString target() const;

    QString m_entry;
    QWidget *m_dialogParent;
    ZOperationObserver *m_observer;
};
