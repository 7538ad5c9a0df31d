#pragma once

#include <QScrollArea>

class QVBoxLayout;

// A scrolling column of child widgets; up / down (and the page keys) scroll it
// from the keypad.
class ZFormContainer : public QScrollArea
{
    Q_OBJECT
public:
    // flags and classId were the handset's skin choice; they are ignored.
    explicit ZFormContainer(QWidget *parent = nullptr, Qt::WindowFlags flags = {}, int classId = 0);
    ~ZFormContainer() override;

    // The container takes the child over; the flag (the handset's focus chain hint) is ignored.
    void addChild(QWidget *child, bool inFocusChain = true);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Scrolls the field that holds the focus widget into view.
    void showWhole(QWidget *focused);

    QVBoxLayout *m_column;
    QMetaObject::Connection m_focusWatch;
};
