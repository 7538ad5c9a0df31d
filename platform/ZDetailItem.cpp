#include "ZDetailItem.h"

#include "ZDetailView.h"
#include "ZWrapLabel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ZDetailItem::ZDetailItem(int type, const QString &title, QChar layout, ZDetailView *view)
    : QWidget(nullptr)
    , m_type(type)
{
    Q_UNUSED(layout);
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(2, 1, 2, 1);
    rows->setSpacing(0);
    if (type == Separator) {
        auto *line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        rows->addWidget(line);
    } else {
        // A long title (a key with its desktop stand-ins) wraps like the text.
        m_title = new ZWrapLabel(title, this);
        m_title->setVisible(!title.isEmpty());
        QFont bold = m_title->font();
        bold.setBold(true);
        m_title->setFont(bold);
        rows->addWidget(m_title);
        auto *line = new QHBoxLayout;
        m_picture = new QLabel(this);
        m_picture->hide();
        // Plain text that wraps anywhere: a long path (a mount point, a name)
        // stays inside the row, and a name that looks like markup shows as it is.
        m_text = new ZWrapLabel(QString(), this);
        if (type == Header) {
            QFont header = m_text->font();
            header.setBold(true);
            m_text->setFont(header);
        }
        line->addWidget(m_picture);
        line->addWidget(m_text, 1);
        rows->addLayout(line);
    }
    if (view)
        view->addItem(this);
}

void ZDetailItem::appendTextIconRow(const QString &text, const QPixmap &picture, bool pictureFirst)
{
    Q_UNUSED(pictureFirst);
    if (!m_text)
        return;
    m_text->setText(m_text->text().isEmpty() ? text : m_text->text() + QLatin1Char('\n') + text);
    if (!picture.isNull()) {
        m_picture->setPixmap(picture);
        m_picture->show();
    }
}

void ZDetailItem::enableStructureDataParse(bool on)
{
    // Rows are always plain text; the handset parsed structured data here.
    Q_UNUSED(on);
}

QString ZDetailItem::title() const
{
    return m_title ? m_title->text() : QString();
}

QString ZDetailItem::text() const
{
    return m_text ? m_text->text() : QString();
}

bool ZDetailItem::hasPicture() const
{
    return m_picture && !m_picture->pixmap().isNull();
}

void ZDetailItem::setTitleFont(const QFont &font)
{
    if (!m_title)
        return;
    QFont f = font;
    f.setBold(true);
    m_title->setFont(f);
}

void ZDetailItem::setTextFont(const QFont &font)
{
    if (!m_text)
        return;
    QFont f = font;
    f.setBold(m_type == Header);
    m_text->setFont(f);
}
