#pragma once

#include <QDialog>

// Base of the small modal boxes (questions, notices, text entry, pickers): a box
// at most one screen (240 pixels) wide whose exec() is tracked as a running
// dialog. The left soft key (F10 / Menu) and Return accept, the right soft key
// (Escape) rejects, unless a derived box handles those keys itself.
class ZModalDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ZModalDialog(QWidget *parent = nullptr, const char *name = nullptr);

    int exec() override;
    // On Wayland inside the main window (ZInWindowDialogs).
    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
