#pragma once

#include "ZFormField.h"

// A number entered on the keypad: digits build the number (the first digit
// typed replaces the shown value), up / down step it, C (F3) drops the last
// digit. The screen shows the digits as typed; getValue() is always within the
// minimum and maximum (the nearest bound for a number typed outside them), and
// when the picker loses the focus it shows that value, the one a caller will
// store.
class ZNumModule : public ZFormField
{
    Q_OBJECT
public:
    explicit ZNumModule(QWidget *parent = nullptr, const char *name = nullptr);

    void setMaxValue(int value);
    void setMinValue(int value);
    void setValue(int value);
    int getValue() const { return m_value; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void typeDigit(int digit);
    void step(int by);
    void dropDigit();
    void showTyped(const QString &typed);
    void show(int value);
    int digitsOfMax() const;

    int m_min = 0;
    int m_max = 999;
    int m_value = 0;
    bool m_typing = false;
    QString m_typed;
};
