#pragma once

#include "ZPopup.h"

class QLabel;
class QProgressBar;

// The progress box of a long operation: an instruction text, a meter and, with
// the automatic percentage on, the percentage done. It is shown without waiting;
// the caller connects its soft keys (left: hide, right: stop) and keeps
// processing events so that they work.
class ZProgressDlg : public ZPopup
{
    Q_OBJECT
public:
    // The two integers and the flags were the handset's meter style; they are ignored.
    ZProgressDlg(const QString &title, const QString &text, int style = 0, int extra = -1,
                 QWidget *parent = nullptr, const char *name = nullptr, bool modal = true,
                 Qt::WindowFlags flags = {});

    void setProgressTotalStep(int total);
    int progressTotalStep() const;
    void setProgress(int step);
    int progress() const;
    void reset();

    // Alignment of the percentage; the handset's values map onto left, centre and right.
    void setMMAlign(int align);
    void setAutoPercentFlag(bool on);
    QString percentText() const;

    // Lines under the meter (how much is done, how fast); empty shows none.
    void setDetailText(const QString &text);
    QString detailText() const { return m_detailText; }

signals:
    // Every step set, also one equal to the last.
    void progressSet(int step);

protected:
    void refresh() override;

private:
    QProgressBar *m_meter;
    QLabel *m_percent;
    QLabel *m_detail;
    QString m_detailText;
    int m_total = 100;
    int m_step = 0;
    bool m_autoPercent = false;
};
