#pragma once

#include <QWidget>

class QBoxLayout;
class ZWrapLabel;
class QLineEdit;

// The handset's titled text field: a title and a one-line edit. The joystick's
// Up and Down move to the previous and next field of the form; the soft keys and
// Return go on to the window that holds the field.
class ZLineEdit : public QWidget
{
    Q_OBJECT
public:
    // Where the title sits: above the edit (the handset's default) or left of it.
    enum TitlePosition { TitleTop = 0, TitleLeft = 1 };

    // The handset's widget class id is accepted and ignored.
    explicit ZLineEdit(QWidget *parent = nullptr, const char *name = nullptr, int widgetClass = 0);
    ZLineEdit(const QString &text, QWidget *parent, const char *name = nullptr, int widgetClass = 0);

    void setTitle(const QString &title);
    QString title() const;
    void setTitlePosition(int position);

    void setText(const QString &text);
    QString text() const;

    // With auto-resize on, the field asks for the width its text needs (within one
    // screen) instead of a fixed default.
    void setAutoResize(bool on);

    QLineEdit *lineEdit() const;

    QSize sizeHint() const override;

signals:
    void textChanged(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QBoxLayout *m_layout;
    ZWrapLabel *m_title;
    QLineEdit *m_edit;
    bool m_autoResize = false;
};
