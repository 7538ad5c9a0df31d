#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;
class ZSoftKey;

// A 240 x 320 handset screen: title bar on top, the content widget, the soft-key
// bar at the bottom. Full-screen mode hides the title bar (and, on request, the
// soft keys) so the content gets taller.
class ZMainWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ScreenWidth = 240;
    static constexpr int ScreenHeight = 320;

    // headerType only meant something to the handset's title bar; it is ignored.
    explicit ZMainWidget(int headerType = 0, QWidget *parent = nullptr, const char *name = nullptr,
                         Qt::WindowFlags flags = {});

    void setMainWidgetTitle(const QString &title);
    QString mainWidgetTitle() const;

    // Replaces the plain title with a widget of the caller's (the window takes it over).
    void setTitleBarWidget(QWidget *widget);
    // The title bar: the plain title or the caller's widget (hidden in full-screen mode).
    QWidget *titleBarWidget() const;

    void setContentWidget(QWidget *widget);
    QWidget *getContentWidget() const;

    // Returns the soft-key bar, creating it when asked to and none is set yet.
    ZSoftKey *getSoftKey(bool create = true);
    void setSoftKey(ZSoftKey *softKey);

    bool getFullScreenMode() const;
    void setFullScreenMode(bool fullScreen, bool hideSoftKeys = false);

    // A full-screen dialog is drawn inside the main window on Wayland (ZInWindowDialogs).
    void setVisible(bool visible) override;

protected:
    // The soft-key stand-ins (F10 / Menu: left, Escape: right) for keys the
    // derived window left unhandled.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateBars();

    QVBoxLayout *m_layout;
    QLabel *m_title;
    QWidget *m_titleBar = nullptr;
    QWidget *m_content = nullptr;
    ZSoftKey *m_softKey = nullptr;
    bool m_fullScreen = false;
    bool m_softKeysHidden = false;
};
