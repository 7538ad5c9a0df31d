#pragma once

#include <QLabel>

// The handset's text label; long texts wrap within the label's width.
class ZLabel : public QLabel
{
    Q_OBJECT
public:
    // The handset's widget class id is accepted and ignored.
    explicit ZLabel(const QString &text, QWidget *parent = nullptr, const char *name = nullptr,
                    Qt::WindowFlags flags = {}, int widgetClass = 0);
};
