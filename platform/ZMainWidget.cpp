/*
 * Stacks a title bar, the content and the soft keys in one vertical layout of fixed size. The
 * setters swap a widget in its place, and updateBars derives which bars show from the two
 * full-screen flags. A widget that is replaced is hidden but not deleted: it stays a child of this
 * window. Soft-key presses that reach the window are turned into clicks on the bar.
 */
#include "ZMainWidget.h"

#include "ZApplication.h"
#include "ZInWindowDialogs.h"
#include "ZSoftKey.h"
#include "ZWaylandWindows.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

ZMainWidget::ZMainWidget(int headerType, QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_layout(new QVBoxLayout(this))
    , m_title(new QLabel(this))
{
    Q_UNUSED(headerType);
    if (name)
        setObjectName(QString::fromUtf8(name));
    setFixedSize(ScreenWidth, ScreenHeight);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_title->setIndent(4);
    m_titleBar = m_title;
    m_layout->addWidget(m_title);
    m_layout->addStretch(1);
}

void ZMainWidget::setMainWidgetTitle(const QString &title)
{
    m_title->setText(title);
    setWindowTitle(title);
}

QString ZMainWidget::mainWidgetTitle() const
{
    return m_title->text();
}

void ZMainWidget::setTitleBarWidget(QWidget *widget)
{
    if (!widget || widget == m_titleBar)
        return;
    widget->setParent(this);
    // replaceWidget hands back the old layout item, which is the caller's to delete; the old title
    // widget itself lives on, so m_title still keeps the title text.
    delete m_layout->replaceWidget(m_titleBar, widget);
    m_titleBar->hide();
    m_titleBar = widget;
    updateBars();
}

QWidget *ZMainWidget::titleBarWidget() const
{
    return m_titleBar;
}

void ZMainWidget::setContentWidget(QWidget *widget)
{
    if (widget == m_content)
        return;
    if (m_content) {
        m_layout->removeWidget(m_content);
        m_content->hide();
    }
    m_content = widget;
    if (widget) {
        widget->setParent(this);
        // Index 1 is right below the title. The first content pushes the stretch from 1 to 2,
        // where it is removed; later the soft keys may stand at 2, and the spacerItem test spares
        // them.
        m_layout->insertWidget(1, widget, 1);
        // The stretch that keeps the soft keys at the bottom is not needed while
        // there is content to fill the screen.
        if (auto *stretch = m_layout->itemAt(2); stretch && stretch->spacerItem())
            delete m_layout->takeAt(2);
        // setParent hides a widget, so it must be shown again.
        widget->show();
    }
}

QWidget *ZMainWidget::getContentWidget() const
{
    return m_content;
}

ZSoftKey *ZMainWidget::getSoftKey(bool create)
{
    if (!m_softKey && create)
        setSoftKey(new ZSoftKey(nullptr, this, this));
    return m_softKey;
}

void ZMainWidget::setSoftKey(ZSoftKey *softKey)
{
    if (softKey == m_softKey)
        return;
    if (m_softKey) {
        m_layout->removeWidget(m_softKey);
        m_softKey->hide();
    }
    m_softKey = softKey;
    if (softKey) {
        softKey->setParent(this);
        m_layout->addWidget(softKey);
        updateBars();
    }
}

bool ZMainWidget::getFullScreenMode() const
{
    return m_fullScreen;
}

void ZMainWidget::setFullScreenMode(bool fullScreen, bool hideSoftKeys)
{
    m_fullScreen = fullScreen;
    // Soft keys can be hidden only in full screen: (false, true) still shows them.
    m_softKeysHidden = fullScreen && hideSoftKeys;
    updateBars();
    // On Wayland the window's full screen is the output's.
    auto *app = qobject_cast<ZApplication *>(qApp);
    if (app && app->mainWidget() == this && isVisible() && ZWaylandWindows::onWayland())
        ZWaylandWindows::fitToOutput(this, fullScreen);
}

void ZMainWidget::setVisible(bool visible)
{
    // The lambda names QWidget's version outright; a plain setVisible would come back here without
    // end.
    ZInWindowDialogs::setVisible(this, visible, [this, visible] { QWidget::setVisible(visible); });
}

void ZMainWidget::updateBars()
{
    m_titleBar->setVisible(!m_fullScreen);
    if (m_softKey)
        m_softKey->setVisible(!m_softKeysHidden);
    // Lays out at once instead of at the next event-loop turn, so the content has its new size
    // when the setter returns.
    if (m_layout)
        m_layout->activate();
}

void ZMainWidget::keyPressEvent(QKeyEvent *event)
{
    // Passing false keeps a key press from creating a bar in a window that has none.
    ZSoftKey *keys = getSoftKey(false);
    ZSoftKey::KEY_IDX soft;
    if (keys && ZSoftKey::softKeyOf(event->key(), ZSoftKey::SelectApart, &soft)) {
        keys->click(soft);
        return;
    }
    QWidget::keyPressEvent(event);
}
