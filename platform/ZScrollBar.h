#pragma once

#include <QScrollBar>

// The lists' scroll bar, drawn flat as the handset draws it: the groove and the
// handle are two filled rectangles in the palette's colours. The desktop
// style's bar (gradients, grip lines, arrows) costs as much to draw as all the
// rows of a list, and a jump to the last row redraws both.
class ZScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit ZScrollBar(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
