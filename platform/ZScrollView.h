#pragma once

#include <QScrollArea>

// The handset's scroll view: child widgets placed at fixed positions on a
// canvas that always fills the view, so the children's owner lays them out.
class ZScrollView : public QScrollArea
{
    Q_OBJECT
public:
    explicit ZScrollView(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});

    // Puts child on the canvas at (x, y); the view takes it over.
    void addChild(QWidget *child, int x = 0, int y = 0);
    void moveChild(QWidget *child, int x, int y);

    // Size of the area the children are shown in.
    int visibleWidth() const;
    int visibleHeight() const;

signals:
    // The visible area changed size (for example full-screen mode).
    void resized();

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Keys go on to the owner: the view never scrolls by itself.
    void keyPressEvent(QKeyEvent *event) override;
};
