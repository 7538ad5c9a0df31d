#include "ZSoftKey.h"

#include <QHBoxLayout>
#include <QPushButton>

ZSoftKey::ZSoftKey(const char *name, QWidget *parent, QObject *owner)
    : QWidget(parent)
{
    Q_UNUSED(owner);
    if (name)
        setObjectName(QString::fromUtf8(name));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    for (int i = 0; i < 2; ++i) {
        m_keys[i] = new QPushButton(this);
        m_keys[i]->setFocusPolicy(Qt::NoFocus);
        m_keys[i]->setFlat(true);
        connect(m_keys[i], &QPushButton::clicked, this, [this, i] { click(i); });
    }
    layout->addWidget(m_keys[LEFT]);
    layout->addStretch();
    layout->addWidget(m_keys[RIGHT]);
}

void ZSoftKey::setText(KEY_IDX key, const QString &text, int priority)
{
    Q_UNUSED(priority);
    m_keys[key]->setText(text);
}

QString ZSoftKey::text(KEY_IDX key) const
{
    return m_keys[key]->text();
}

void ZSoftKey::click(int key)
{
    if (key == LEFT || key == RIGHT)
        emit clicked(key);
}
