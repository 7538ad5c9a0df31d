#pragma once

#include "MyBaseDlg.h"

#include <QList>
#include <QStringList>
#include <utility>

class ZChoiceModule;
class ZUtils;
class ZLineEdit;
class ZMyCheckBox;
class ZNumModule;

// The options dialog: the settings that have a control, and (ours) the language:
// the built-in one or a language file of the program folder, shown at the next
// start. Accepting stores them in the settings and writes the settings file at
// once; cancelling changes nothing.
// A start folder with a line break or another control character is refused with
// a notice, the dialog staying open.
class ZOptions : public MyBaseDlg
{
    Q_OBJECT
public:
    ZOptions();

    // Copies the controls into the settings and writes the settings file at path.
    void ApplySettings(const QString &path);
    // The Lang value of the language the dialog shows.
    QString chosenLanguage() const;

public slots:
    void accept() override;

protected:
    // The joystick's Up and Down leave a number picker for the next field; its
    // Left and Right and the digits change the number.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ZLineEdit *zleDefault1;
    ZLineEdit *zleDefault2;
    ZNumModule *znpFontSize;
    ZNumModule *znpActivePanelW;
    ZMyCheckBox *zcbCustomIcons;
    ZMyCheckBox *zcbCustomFolder;
    ZMyCheckBox *zcbUseLastPath;
    ZMyCheckBox *zcbTwoPanels;
    ZMyCheckBox *zcbScrollBar;
    ZMyCheckBox *zcbProgressBar;
    ZMyCheckBox *zcbAutoUpdate;
    ZMyCheckBox *zcbSecondLine;
    ZMyCheckBox *zcbShowDate;
    ZChoiceModule *zchLang;
    // The Lang value of each language zchLang offers, in its order.
    QStringList langFiles;
    // Each switch with the setting it shows.
    QList<std::pair<ZMyCheckBox *, int ZUtils::*>> switches;
};
