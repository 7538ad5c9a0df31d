#include "ZMessageDlg.h"

#include "ZMainWidget.h"
#include "ZSoftKey.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

ZMessageDlg::ZMessageDlg(const QString &title, const QString &text, int type, int timeout, QWidget *parent,
                         const char *name, bool modal, Qt::WindowFlags flags)
    : ZModalDialog(parent, name)
    , m_type(type == TypeConfirm ? TypeConfirm : TypeOK)
    , m_timeout(qMax(0, timeout))
    , m_title(new QLabel(title, this))
    , m_text(new QLabel(text, this))
    , m_softKey(new ZSoftKey(nullptr, this, this))
{
    Q_UNUSED(modal);
    Q_UNUSED(flags);
    setWindowTitle(title);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setWordWrap(true);
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    m_title->setTextFormat(Qt::PlainText);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->addWidget(m_title);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_softKey);
    if (m_type == TypeConfirm) {
        m_softKey->setText(ZSoftKey::LEFT, tr("Yes"));
        m_softKey->setText(ZSoftKey::RIGHT, tr("No"));
    } else {
        m_softKey->setText(ZSoftKey::LEFT, tr("Ok"));
    }
    m_softKey->setClickedSlot(ZSoftKey::LEFT, this, &QDialog::accept);
    m_softKey->setClickedSlot(ZSoftKey::RIGHT, this, &QDialog::reject);
    setFixedWidth(ZMainWidget::ScreenWidth);
}

QString ZMessageDlg::title() const
{
    return m_title->text();
}

QString ZMessageDlg::text() const
{
    return m_text->text();
}

int ZMessageDlg::exec()
{
    if (m_timeout > 0)
        QTimer::singleShot(m_timeout * 1000, this, [this] { done(m_type == TypeOK ? Accepted : Rejected); });
    return ZModalDialog::exec();
}
