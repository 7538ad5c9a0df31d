#pragma once

#include <QWidget>

class QLabel;

// A field of a form that shows its value in one centred label and takes the
// keys itself: the focus comes by Up and Down between fields, and a frame in
// the highlight colour marks the field that has it.
class ZFormField : public QWidget
{
    Q_OBJECT
public:
    explicit ZFormField(QWidget *parent = nullptr, const char *name = nullptr);

protected:
    QLabel *display() const { return m_display; }

    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QLabel *m_display;
};
