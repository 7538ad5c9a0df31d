/*
 * Maps four keys to slider actions in a table built on first use. The bar's own steps and range
 * then set how far it moves, so one already at its end stays there.
 */
#include "ZScrollKeys.h"

#include <QAbstractSlider>
#include <QHash>

bool ZScrollKeys::scroll(QAbstractSlider *bar, int key)
{
    static const QHash<int, QAbstractSlider::SliderAction> scrolls = {
        {Qt::Key_Up, QAbstractSlider::SliderSingleStepSub},
        {Qt::Key_Down, QAbstractSlider::SliderSingleStepAdd},
        {Qt::Key_PageUp, QAbstractSlider::SliderPageStepSub},
        {Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd},
    };
    const auto it = scrolls.constFind(key);
    if (it == scrolls.constEnd())
        return false;
    bar->triggerAction(*it);
    return true;
}
