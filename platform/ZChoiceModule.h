#pragma once

#include "ZFormField.h"

#include <QStringList>

// A field of a form that shows one of a few texts: Left and Right step to the
// previous and next one (round from the last to the first), Up and Down move
// to the previous and next field like every field of a form. A text too long
// for the field is cut in the middle.
class ZChoiceModule : public ZFormField
{
    Q_OBJECT
public:
    explicit ZChoiceModule(const QStringList &choices, QWidget *parent = nullptr, const char *name = nullptr);

    int count() const { return int(m_choices.size()); }
    // -1 while there is no choice; an index out of range is ignored.
    int currentIndex() const { return m_index; }
    void setCurrentIndex(int index);
    QString currentText() const;

signals:
    void changed(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void step(int by);
    void showCurrent();

    QStringList m_choices;
    int m_index = -1;
};
