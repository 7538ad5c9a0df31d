#pragma once

#include <QStringList>
#include <QWidget>

class FileBrowser;

// The status line under the panels, for the active panel: the cursor's row of
// the rows ("109/5001"), in multi-select mode the checked entries and the
// bytes of the checked files, and the space left on the folder's file system.
// What does not fit the width is left out, least important first: the free
// space, then the bytes, then the count; the row is always shown.
class ZPanelStatus : public QWidget
{
    Q_OBJECT
public:
    explicit ZPanelStatus(QWidget *parent = nullptr);

    void showPanel(FileBrowser &panel);
    // The texts to show, in their order of importance, and those of them that
    // fit and are drawn.
    QStringList texts() const;
    QStringList shownTexts() const;

    // Bytes in at most four figures: "512 b", "1.5 Kb", "12.3 Mb", "1.2 Gb", "3.0 Tb".
    static QString sizeText(qint64 bytes);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    enum Piece { Position, Checked, Bytes, Free, Pieces };
    // How many of the pieces, in order of importance, fit the width.
    int fitting() const;

    QString m_texts[Pieces];
};
