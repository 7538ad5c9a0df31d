#pragma once

#include "ZCheckBox.h"

// A check box of the options dialog that keeps its own state and a fixed font,
// whatever the focus highlight does to the font.
class ZMyCheckBox : public ZCheckBox
{
    Q_OBJECT
public:
    ZMyCheckBox(const QString &text, QWidget *parent, const char *name, bool state);

    bool GetChecked() const;

public slots:
    void SetChecked(bool state);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void setBoxFont();

    bool boxState;
};
