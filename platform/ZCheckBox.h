#pragma once

#include <QCheckBox>

// The handset's check box. The select key (Return) toggles it as Space does, and
// the joystick's Up and Down move to the previous and next field of the form.
// A label longer than the box is wide wraps onto more lines.
class ZCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    // The handset's widget class id is accepted and ignored.
    explicit ZCheckBox(const QString &text, QWidget *parent = nullptr, const char *name = nullptr,
                       int widgetClass = 0);

    // The handset's button states: 0 off, 1 no change, 2 on.
    enum State { Off = 0, NoChange = 1, On = 2 };
    void setState(int state);
    int state() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    // Where the label starts, right of the indicator.
    int textLeft() const;
    int textHeight(int width) const;
};
