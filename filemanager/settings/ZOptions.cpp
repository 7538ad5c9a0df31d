/*
 * Shows the settings held in zUtils as a form of controls and copies them back on acceptance. The
 * constructor reads each setting into its control, and the lists it builds there, switches and
 * langFiles, are what ApplySettings and chosenLanguage later use to get from a control back to its
 * setting. The left soft key runs accept, which checks the start folders, then calls
 * ApplySettings, then closes. Nothing is written to zUtils before that check has passed, so a
 * refused or cancelled dialog leaves the settings as they were.
 */
#include "ZOptions.h"

#include "ZAppInfoArea.h"
#include "ZChoiceModule.h"
#include "ZFieldKeys.h"
#include "ZFormContainer.h"
#include "ZLabel.h"
#include "ZLineEdit.h"
#include "ZLineText.h"
#include "ZMessageDlg.h"
#include "ZMyCheckBox.h"
#include "ZNumModule.h"
#include "ZSoftKey.h"
#include "ZUtils.h"

#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
constexpr int labelWidth = 238;

ZLineEdit *pathEdit(QWidget *parent, const char *name, MessageId title, const QString &path)
{
    auto *edit = new ZLineEdit(path, parent, name, 39);
    edit->setTitle(zUtils->msg(title));
    edit->setTitlePosition(ZLineEdit::TitleTop);
    return edit;
}

ZNumModule *picker(QWidget *parent, const char *name, int min, int max, int value)
{
    auto *module = new ZNumModule(parent, name);
    module->setMaxValue(max);
    module->setMinValue(min);
    module->setValue(value);
    return module;
}

// The languages to choose from: the built-in one (an empty Lang), each
// language file of the program folder, and the file Lang names when it is
// none of them, so that the dialog shows what the settings hold.
QStringList languageFiles()
{
    // The empty name comes first, so row 0 is the built-in language and an empty Lang is found in
    // the list.
    QStringList files{QString()};
    const QStringList found = QDir(zUtils->programDir).entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name);
    for (const QString &file : found) {
        // A name that is not UTF-8 cannot be written back as it is.
        if (!file.contains(QChar::ReplacementCharacter))
            files << file;
    }
    // Guarantees that Lang is in the list, so the search for the current row cannot fail. With
    // Lang "old.lng" and only "de.lng" in the folder the list is "", "de.lng", "old.lng".
    if (!files.contains(zUtils->Lang))
        files << zUtils->Lang;
    return files;
}

// Cuts the suffix for display only: "de.lng" shows as "de". A file called just ".lng" keeps its
// name, as cutting it would leave a blank row, and a name without the suffix shows whole.
QString languageName(const QString &file)
{
    if (file.isEmpty())
        return zUtils->msg(IDS_LANG_BUILTIN);
    return file.endsWith(QLatin1String(".lng")) && file.size() > 4 ? file.chopped(4) : file;
}

ZLabel *label(QWidget *parent, MessageId text)
{
    auto *l = new ZLabel(zUtils->msg(text), parent, nullptr, {}, 85);
    l->setMaximumWidth(labelWidth);
    return l;
}
}

ZOptions::ZOptions()
{
    auto *aia = new ZAppInfoArea(this, "aia", {}, 3);
    setTitleBarWidget(aia);
    auto *form = new ZFormContainer(this, {}, 23);
    form->setFixedWidth(240);
    setContentWidget(form);

    // Each row refers to the member pointer itself, so creating the box in the loop below also
    // sets the member.
    const struct {
        ZMyCheckBox *&box;
        const char *name;
        int ZUtils::*setting;
        MessageId label;
    } table[] = {
        {zcbCustomIcons, "zcbCustomIcons", &ZUtils::CustomIcons, IDS_OPT_CustomIcons},
        {zcbCustomFolder, "zcbCustomFolder", &ZUtils::CustomFolder, IDS_OPT_CustomFolder},
        {zcbUseLastPath, "zcbUseLastPath", &ZUtils::UseLastPath, IDS_OPT_UseLastPath},
        {zcbTwoPanels, "zcbTwoPanels", &ZUtils::TwoPanels, IDS_OPT_TwoPanels},
        {zcbScrollBar, "zcbScrollBar", &ZUtils::ScrollBar, IDS_OPT_ScrollBar},
        {zcbProgressBar, "zcbProgressBar", &ZUtils::ProgressBar, IDS_OPT_ProgressBar},
        {zcbAutoUpdate, "zcbAutoUpdate", &ZUtils::AutoUpdate, IDS_OPT_AutoUpdate},
        {zcbSecondLine, "zcbSecondLine", &ZUtils::SecondLine, IDS_OPT_SecondLine},
        {zcbShowDate, "zcbShowDate", &ZUtils::ShowDate, IDS_OPT_ShowDate},
    };
    for (const auto &row : table) {
        // Any number but 0 shows as on. Accepting stores 1 or 0, so a hand-written 2 becomes 1.
        row.box = new ZMyCheckBox(zUtils->msg(row.label), this, row.name, zUtils->*row.setting != 0);
        switches.append({row.box, row.setting});
    }

    zleDefault1 = pathEdit(this, "zleDefault1", IDS_OPT_DefaultPath1, zUtils->Panel1Default);
    zleDefault2 = pathEdit(this, "zleDefault2", IDS_OPT_DefaultPath2, zUtils->Panel2Default);
    znpFontSize = picker(this, "znpFontSize", 10, 20, zUtils->FontSize);
    ZLabel *fontLabel = label(this, IDS_OPT_FontSize);
    // The same range as LoadSettings enforces, so a loaded width always fits the picker.
    znpActivePanelW = picker(this, "znpActivePanelW", 50, 200, zUtils->ActivePanelW);
    ZLabel *widthLabel = label(this, IDS_OPT_ActivePanelW);
    langFiles = languageFiles();
    QStringList languages;
    // Names are added in the order of langFiles, because the chosen row is later used as an index
    // into that list.
    for (const QString &file : std::as_const(langFiles))
        languages << languageName(file);
    zchLang = new ZChoiceModule(languages, this, "zchLang");
    zchLang->setCurrentIndex(int(langFiles.indexOf(zUtils->Lang)));
    ZLabel *langLabel = label(this, IDS_OPT_Lang);

    for (const auto &row : std::as_const(switches))
        form->addChild(row.first, true);
    form->addChild(zleDefault1, true);
    form->addChild(zleDefault2, true);
    form->addChild(fontLabel, false);
    form->addChild(znpFontSize, false);
    form->addChild(widthLabel, false);
    form->addChild(znpActivePanelW, false);
    form->addChild(langLabel, false);
    form->addChild(zchLang, false);

    const QString title = zUtils->msg(IDS_OPTIONS_TITLE);
    setMainWidgetTitle(title);
    aia->appendText(1, title, QStringLiteral("name"));
    ZSoftKey *softKey = getSoftKey(true);
    softKey->setText(ZSoftKey::LEFT, zUtils->msg(IDS_OPT_APPLY));
    softKey->setText(ZSoftKey::RIGHT, zUtils->msg(IDS_OPT_CANCEL));
    softKey->setClickedSlot(ZSoftKey::LEFT, this, &ZOptions::accept);
    softKey->setClickedSlot(ZSoftKey::RIGHT, this, &ZOptions::reject);
    znpFontSize->installEventFilter(this);
    znpActivePanelW->installEventFilter(this);
    zcbCustomIcons->setFocus();
}

// Returning true keeps a key that moves the focus from also reaching the picker. Keys for which
// step gives nothing go on to the base class, and so to the number.
bool ZOptions::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == znpFontSize || watched == znpActivePanelW)) {
        if (const auto next = ZFieldKeys::step(static_cast<QKeyEvent *>(event)->key())) {
            ZFieldKeys::moveFocus(*next);
            return true;
        }
    }
    return MyBaseDlg::eventFilter(watched, event);
}

void ZOptions::accept()
{
    // The start folders are lines of the settings file, which holds no line
    // break: refuse them here rather than keep a value the file never gets.
    for (ZLineEdit *edit : {zleDefault1, zleDefault2}) {
        // Tests the trimmed text because that is what ApplySettings stores: "/mmc" with a line
        // break at its end passes, one with a break in the middle does not.
        if (!ZLineText::fitsOneLine(edit->text().trimmed())) {
            ZMessageDlg notice(zUtils->msg(IDS_ERROR), zUtils->msg(IDS_TEXT_CONTROL_CHARS), ZMessageDlg::TypeOK, 0,
                               this, "dlgw");
            notice.exec();
            edit->lineEdit()->setFocus();
            return;
        }
    }
    // Has to be worked out before ApplySettings, which sets Lang to the chosen language;
    // afterwards the two would be equal and the notice would never show.
    const bool newLanguage = chosenLanguage() != zUtils->Lang;
    ApplySettings(zUtils->programDir + QStringLiteral("/") + QStringLiteral("Selvant.cfg"));
    if (newLanguage) {
        ZMessageDlg notice(zUtils->msg(IDS_OPTIONS_TITLE), zUtils->msg(IDS_LANG_NEXT_START), ZMessageDlg::TypeOK, 0,
                           this, "dlgw");
        notice.exec();
    }
    MyBaseDlg::accept();
}

void ZOptions::ApplySettings(const QString &path)
{
    for (const auto &row : std::as_const(switches))
        zUtils->*row.second = row.first->GetChecked() ? 1 : 0;
    zUtils->Panel1Default = zleDefault1->text().trimmed();
    zUtils->Panel2Default = zleDefault2->text().trimmed();
    zUtils->FontSize = znpFontSize->getValue();
    zUtils->ActivePanelW = znpActivePanelW->getValue();
    // SaveSettings does not write Lang, which is why the language has its own step below.
    zUtils->SaveSettings(path);
    // Lang is written only when a language was chosen here: the line a user
    // wrote by hand stays as it was otherwise.
    if (const QString chosen = chosenLanguage(); chosen != zUtils->Lang) {
        zUtils->Lang = chosen;
        zUtils->SaveLang(path);
    }
}

QString ZOptions::chosenLanguage() const
{
    // A row outside the list, such as -1 for no selection, gives the current Lang and so counts as
    // no change.
    return langFiles.value(zchLang->currentIndex(), zUtils->Lang);
}
