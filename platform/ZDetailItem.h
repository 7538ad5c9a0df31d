#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;
class ZDetailView;

// One read-only row of a ZDetailView: a title (label) and a text, optionally
// with a picture. The type says how it is drawn: Header, Separator, or a
// labelled value (any other type).
class ZDetailItem : public QWidget
{
    Q_OBJECT
public:
    enum Type { Separator = 0, Icon = 1, Value = 2, Structured = 5, Header = 10 };

    // The character was a handset layout hint and is ignored; a view given here
    // gets the row appended.
    ZDetailItem(int type, const QString &title, QChar layout = QChar(), ZDetailView *view = nullptr);

    void appendTextIconRow(const QString &text, const QPixmap &picture = QPixmap(), bool pictureFirst = false);
    // Accepted for the handset's sake: the text is always shown exactly as
    // given (wrapped anywhere), never as markup.
    void enableStructureDataParse(bool on);

    int type() const { return m_type; }
    QString title() const;
    QString text() const;
    bool hasPicture() const;

    void setTitleFont(const QFont &font);
    void setTextFont(const QFont &font);

private:
    int m_type;
    QLabel *m_title = nullptr;
    QLabel *m_picture = nullptr;
    QLabel *m_text = nullptr;
};
