#pragma once

#include "ZModalDialog.h"
#include "ZRunningDialogs.h"

#include <QElapsedTimer>
#include <QFont>
#include <QTimer>

#include <memory>

class ZWrapLabel;
class QVBoxLayout;
class ZSoftKey;

// A small box of the handset: a title, an instruction text, the box's own
// content and a soft-key bar. F10 / Menu / Return press the left soft key and
// Escape the right one; what the keys do is up to the box or its caller. A box
// shown without exec() (a progress box) counts as running while it is visible.
// While it is shown, what it displays is refreshed at most every RefreshMs, so
// an operation that updates it thousands of times a second does not spend its
// time drawing; its getters always give the latest values.
class ZPopup : public ZModalDialog
{
    Q_OBJECT
public:
    explicit ZPopup(QWidget *parent = nullptr, const char *name = nullptr, bool modal = true,
                    Qt::WindowFlags flags = {});
    ~ZPopup() override;

    void setTitle(const QString &title);
    QString title() const;

    void setInstructText(const QString &text);
    QString instructText() const;
    void setInstructFont(const QFont &font);

    ZSoftKey *getSoftKey() const;

    int exec() override;

    static constexpr int RefreshMs = 40;

protected:
    // Asks for refresh(): at once when the box is hidden or has not been
    // refreshed for RefreshMs, else once that time is up (when one is
    // pending already, that one).
    void scheduleRefresh();
    // Puts the latest values on the screen.
    virtual void refresh();

    // Content goes between the instruction text and the soft keys.
    QVBoxLayout *contentLayout() const;

    // The soft keys of a box that asks for a value: "OK" accepts it, "Cancel"
    // rejects it.
    void setOkCancelKeys();

    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void refreshNow();
    // Makes the box taller when its texts need it, up to the screen's height.
    void growToContent();
    // Cuts each line of the instruction text in the middle, as little as lets
    // the box fit the screen.
    void cutInstructToFit();
    static constexpr qreal MinInstructPoints = 8;

    ZWrapLabel *m_title;
    ZWrapLabel *m_instruct;
    QVBoxLayout *m_content;
    ZSoftKey *m_softKey;
    QString m_instructText;
    QFont m_instructFont; // the font asked for; smaller ones fit long texts
    QElapsedTimer m_lastRefresh;
    QTimer m_refreshTimer;
    bool m_inExec = false;
    std::unique_ptr<ZRunningDialogs::Guard> m_shown;
};
