/*
 * Drives the settings dialog with key presses and checks what it shows, what it stores in zUtils
 * and what it writes to the settings file. Most tests begin with load, which writes a settings
 * file and builds a new global zUtils from it, and the dialog made afterwards takes its values
 * from there. As exec blocks until the dialog closes, the key presses are handed to
 * KeyDriver::whenDialogRuns beforehand, and the values they collect are compared once exec has
 * returned. The tests share one temporary folder, so files made by one are still there for the
 * next.
 */
#include "KeyDriver.h"
#include "SuitePaths.h"
#include "ZChoiceModule.h"
#include "TestFile.h"
#include "ZLineEdit.h"
#include "ZMessageDlg.h"
#include "ZMyCheckBox.h"
#include "ZNumModule.h"
#include "ZOptions.h"
#include "ZTextCheck.h"
#include "ZUtils.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A dialog's keys go to its focus widget, which a busy machine may give it
// only some time after the dialog has started running.
bool focusArrived(QWidget *dlg)
{
    // The window must be active before its focus widget counts, so the waits run in this order.
    // False means that one of them ran out of time.
    return QTest::qWaitForWindowActive(dlg) && QTest::qWaitFor([dlg] { return dlg->focusWidget() != nullptr; });
}

// The order matters: entry i is matched with entry i of the ticked lists in
// controlsShowTheSettings_data.
const char *const boxes[] = {"zcbCustomIcons", "zcbCustomFolder", "zcbUseLastPath", "zcbTwoPanels", "zcbScrollBar",
                             "zcbProgressBar", "zcbAutoUpdate", "zcbSecondLine", "zcbShowDate"};

// Walks the form with the joystick from the first box: ticks or unticks every
// box, types over both start folders and both numbers.
void changeEverything(QWidget *dlg, const QString &folder1, const QString &folder2, int font, int width)
{
    // A failed check in here leaves this function only. The caller still presses its closing key,
    // so exec returns and the test doesn't hang.
    QVERIFY(focusArrived(dlg));
    // Return flips the box and Down moves on, so after nine rounds the focus is in the first start
    // folder.
    for (int i = 0; i < 9; ++i) {
        KeyDriver::click(dlg, Qt::Key_Return);
        KeyDriver::click(dlg, Qt::Key_Down);
    }
    for (const QString &text : {folder1, folder2}) {
        auto *edit = qobject_cast<QLineEdit *>(dlg->focusWidget());
        QVERIFY(edit);
        // With the old text selected, the first typed character replaces it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        KeyDriver::click(dlg, Qt::Key_Down);
    }
    const std::pair<const char *, int> numbers[] = {{"znpFontSize", font}, {"znpActivePanelW", width}};
    for (const auto &[name, value] : numbers) {
        auto *picker = dlg->findChild<ZNumModule *>(QLatin1String(name));
        QCOMPARE(dlg->focusWidget(), picker);
        // The direction is chosen once, from the value shown, which may differ from the stored
        // one: a stored font size of 0 shows as 10, so 14 is reached with Right.
        const int key = value > picker->getValue() ? Qt::Key_Right : Qt::Key_Left;
        // The limit of 300 presses ends the loop if the picker can't reach the value.
        for (int i = 0; i < 300 && picker->getValue() != value; ++i)
            KeyDriver::click(dlg, key);
        KeyDriver::click(dlg, Qt::Key_Down);
    }
}
}

// Values seen while a dialog runs are mostly kept in locals and compared after exec, because a
// failed QCOMPARE inside a lambda would leave just the lambda and let the test go on.
class tst_ZOptions : public QObject
{
    Q_OBJECT
private:
    // Serves as both the settings folder and the program folder, where the language field looks
    // for its files.
    QTemporaryDir dir;
    QString cfg() const { return dir.path() + QStringLiteral("//Selvant.cfg"); }

    // Loads the folder in place of a language file, so the texts are the built-in Russian whatever
    // Lang says. A test that wants another language calls LoadLang itself afterwards.
    void load(const QByteArray &settings)
    {
        QVERIFY(TestFile::write(cfg(), settings));
        delete zUtils;
        zUtils = new ZUtils(dir.filePath(QStringLiteral("orvane")));
        zUtils->LoadSettings(cfg());
        zUtils->LoadLang(dir.path() + QLatin1Char('/'));
    }

private slots:
    void cleanupTestCase()
    {
        delete zUtils;
        zUtils = nullptr;
    }

    // The pickers show a value within their range, not the stored one: font sizes 0 and 8 both
    // show as 10, and widths 300 and 10 show as 200 and 50. With no settings at all, just the
    // scroll bar and the progress bar are ticked.
    void controlsShowTheSettings_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QList<bool>>("ticked");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<int>("width");
        QTest::newRow("defaults") << QByteArray() << QList<bool>{0, 0, 0, 0, 1, 1, 0, 0, 0} << 16 << 120;
        QTest::newRow("any value but 0 is ticked, font 0 within range")
            << QByteArray("[General]\nTwoPanels = 2\nUseLastPath = 2\nScrollBar = 0\nFontSize = 0\nActivePanelW = 300\n")
            << QList<bool>{0, 0, 1, 1, 0, 1, 0, 0, 0} << 10 << 200;
        QTest::newRow("font 8") << QByteArray("[General]\nFontSize = 8\nShowDate = 1\nActivePanelW = 10\n")
                                << QList<bool>{0, 0, 0, 0, 1, 1, 0, 0, 1} << 10 << 50;
    }
    void controlsShowTheSettings()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QList<bool>, ticked);
        QFETCH(int, fontSize);
        QFETCH(int, width);
        load(settings);
        // Never shown: the constructor alone has to fill the fields.
        ZOptions dlg;
        for (int i = 0; i < 9; ++i) {
            auto *box = dlg.findChild<ZMyCheckBox *>(QLatin1String(boxes[i]));
            QVERIFY2(box, boxes[i]);
            // The box has a state of its own beside Qt's, and the two must agree.
            QCOMPARE(box->GetChecked(), ticked.at(i));
            QCOMPARE(box->isChecked(), ticked.at(i));
        }
        QCOMPARE(dlg.findChild<ZNumModule *>(QStringLiteral("znpFontSize"))->getValue(), fontSize);
        QCOMPARE(dlg.findChild<ZNumModule *>(QStringLiteral("znpActivePanelW"))->getValue(), width);
        QCOMPARE(dlg.findChild<ZLineEdit *>(QStringLiteral("zleDefault2"))->text(), QStringLiteral("/mmc/mmca1"));
        QCOMPARE(dlg.mainWidgetTitle(), zUtils->msg(IDS_OPTIONS_TITLE));
    }

    void acceptWritesTheFileAtOnce()
    {
        // The comment and HoldTime have no field in the form, so they show whether saving keeps
        // lines it doesn't own.
        load("# mine\n[General]\nHoldTime = 500\nFontSize = 0\n");
        auto *dlg = new ZOptions;
        KeyDriver::whenDialogRuns([](QWidget *d) {
            // The spaces around a folder are dropped on accepting, while the one inside "a b"
            // stays.
            changeEverything(d, QStringLiteral("  /ezxlocal/a b  "), QStringLiteral("   /mmc/x "), 14, 160);
            KeyDriver::click(d, Qt::Key_F10);
        });
        QCOMPARE(dlg->exec(), 1);
        delete dlg;
        // Each box was flipped once from its default, so CustomIcons goes from 0 to 1 and
        // ScrollBar from 1 to 0.
        QCOMPARE(zUtils->CustomIcons, 1);
        QCOMPARE(zUtils->ScrollBar, 0);
        QCOMPARE(zUtils->TwoPanels, 1);
        QCOMPARE(zUtils->Panel1Default, QStringLiteral("/ezxlocal/a b"));
        QCOMPARE(zUtils->Panel2Default, QStringLiteral("/mmc/x"));
        QCOMPARE(zUtils->FontSize, 14);
        QCOMPARE(zUtils->ActivePanelW, 160);
        // Written before the program ends: read back from the file alone.
        const QByteArray written = TestFile::read(cfg());
        QVERIFY(written.startsWith("# mine\n[General]\nHoldTime = 500\n"));
        // A second object with nothing in memory. ProgressBar is on by default, so reading 0 here
        // proves that an unticked box is written out and not merely left out.
        ZUtils fresh(dir.filePath(QStringLiteral("orvane")));
        fresh.LoadSettings(cfg());
        QCOMPARE(fresh.FontSize, 14);
        QCOMPARE(fresh.ActivePanelW, 160);
        QCOMPARE(fresh.TwoPanels, 1);
        QCOMPARE(fresh.ShowDate, 1);
        QCOMPARE(fresh.ProgressBar, 0);
        QCOMPARE(fresh.HoldTime, 500);
        QCOMPARE(fresh.Panel1Default, QStringLiteral("/ezxlocal/a b"));
    }

    // A start folder is a line of the settings file: a pasted line break (or
    // another control character) is refused with a notice, the dialog stays open
    // and nothing is stored until the folder is corrected.
    void startFolderThatALineCannotHold_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // Written as it is, this text would end the folder's line and add a section and a setting
        // of its own.
        QTest::newRow("line break, panel 1") << "zleDefault1" << "/ezxlocal\n[General]\nHoldTime = 1";
        QTest::newRow("line break, panel 2") << "zleDefault2" << "/mmc\nx";
        QTest::newRow("carriage return") << "zleDefault1" << "/a\rb";
        // The literal is split because a hex escape takes in every hex digit that follows, and b
        // is one.
        QTest::newRow("control character") << "zleDefault2" << "/a\x1b" "b";
    }
    void startFolderThatALineCannotHold()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        load("[General]\nFontSize = 12\n");
        const QByteArray before = TestFile::read(cfg());
        auto *dlg = new ZOptions;
        QString notice;
        bool stayed = false;
        QByteArray between;
        // F10 is pressed twice: the first press is refused and brings up the notice, the second
        // comes after the correction and closes the dialog with 1.
        KeyDriver::whenDialogRuns([&](QWidget *d) {
            auto *edit = d->findChild<ZLineEdit *>(field)->lineEdit();
            QGuiApplication::clipboard()->setText(text);
            edit->setFocus();
            edit->selectAll();
            KeyDriver::click(edit, Qt::Key_V, Qt::ControlModifier);
            // Set up before F10 is pressed, since the notice comes up in answer to that key.
            KeyDriver::whenDialogRuns([&notice](QWidget *n) {
                notice = static_cast<ZMessageDlg *>(n)->text();
                KeyDriver::click(n, Qt::Key_F10);
            });
            KeyDriver::click(d, Qt::Key_F10);
            // Taken between the refusal and the correction, the one moment that shows the dialog
            // still open and the file untouched.
            stayed = d->isVisible();
            between = TestFile::read(cfg());
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("/fixed"));
            KeyDriver::click(d, Qt::Key_F10);
        });
        QCOMPARE(dlg->exec(), 1);
        delete dlg;
        QCOMPARE(notice, zUtils->msg(IDS_TEXT_CONTROL_CHARS));
        QVERIFY(stayed);
        QCOMPARE(between, before);
        QCOMPARE(field == QLatin1String("zleDefault1") ? zUtils->Panel1Default : zUtils->Panel2Default,
                 QStringLiteral("/fixed"));
        QVERIFY(TestFile::read(cfg()).contains("Default = /fixed\n"));
    }

    void cancelChangesNothing()
    {
        // TwoPanels = 2 is a value the tick box can't show apart from 1, so finding 2 afterwards
        // proves that nothing was stored back.
        load("[General]\nTwoPanels = 2\nFontSize = 12\n");
        const QByteArray before = TestFile::read(cfg());
        auto *dlg = new ZOptions;
        KeyDriver::whenDialogRuns([](QWidget *d) {
            changeEverything(d, QStringLiteral("/a"), QStringLiteral("/b"), 18, 99);
            KeyDriver::click(d, Qt::Key_Escape);
        });
        // Escape makes exec return 0, where accepting returns 1.
        QCOMPARE(dlg->exec(), 0);
        delete dlg;
        QCOMPARE(TestFile::read(cfg()), before);
        QCOMPARE(zUtils->TwoPanels, 2);
        QCOMPARE(zUtils->FontSize, 12);
        QCOMPARE(zUtils->ScrollBar, 1);
        QCOMPARE(zUtils->Panel1Default, QStringLiteral("/ezxlocal"));
    }

    // Every field fits the 240-pixel screen, in Russian and in English, and
    // walking the form with the joystick never shifts it sideways and always
    // shows the focused field whole, its frame included.
    void fitsTheScreenWhileWalked_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("built-in texts") << QString();
        QTest::newRow("English.lng") << SuitePaths::source(QStringLiteral("/filemanager/lang/English.lng"));
    }
    void fitsTheScreenWhileWalked()
    {
        QFETCH(QString, lang);
        // The long folder tempts the edit field to grow beyond the screen's width.
        load("[General]\n[Panel1]\nDefault = /ezxlocal/a/rather/long/path/to/a/folder/of/the/phone\n");
        if (!lang.isEmpty())
            zUtils->LoadLang(lang);
        auto *dlg = new ZOptions;
        QStringList faults;
        int shifted = 0;
        bool boxesFit = true;
        QStringList cut;
        bool focused = false;
        KeyDriver::whenDialogRuns([&](QWidget *d) {
            focused = focusArrived(d);
            auto *form = d->findChild<QScrollArea *>();
            // Fourteen steps for fourteen fields: nine boxes, two folders, two numbers and the
            // language.
            for (int i = 0; i < 14; ++i) {
                faults += ZTextCheck::faults(d, QRect(d->mapToGlobal(QPoint(0, 0)), QSize(240, 320)));
                QWidget *field = d->focusWidget();
                // The focus may sit in an inner widget, such as the line edit inside a ZLineEdit.
                // Climbing to the direct child of the form's content gives the whole field with
                // its frame. Focus outside the form ends in null, which counts as cut.
                while (field && field->parentWidget() != form->widget())
                    field = field->parentWidget();
                if (!field || !form->viewport()->rect().contains(QRect(field->mapTo(form->viewport(), QPoint(0, 0)), field->size())))
                    cut << (d->focusWidget() ? d->focusWidget()->objectName() : QStringLiteral("no focus"));
                // Keeps the largest shift of the walk, so one that is undone later still counts.
                shifted = qMax(shifted, qAbs(form->horizontalScrollBar()->value()));
                // right() is the last pixel inside the box, so in a viewport 240 wide a box may
                // end at 239.
                for (auto *box : d->findChildren<ZMyCheckBox *>())
                    boxesFit = boxesFit && box->geometry().right() < form->viewport()->width();
                KeyDriver::click(d, Qt::Key_Down);
            }
            KeyDriver::click(d, Qt::Key_Escape);
        });
        dlg->resize(240, 320);
        dlg->exec();
        delete dlg;
        // Checked first, because without focus the walk went nowhere and the other results mean
        // little.
        QVERIFY(focused);
        QVERIFY(boxesFit);
        QCOMPARE(faults, QStringList());
        QCOMPARE(shifted, 0);
        QCOMPARE(cut, QStringList());
    }

    // Down on the last field and Up on the first keep the focus on that field,
    // from where the joystick still reaches every other one.
    void joystickStaysInTheForm_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("downs");
        QTest::addColumn<QString>("edge");
        QTest::addColumn<QString>("neighbour");
        // Thirteen presses lead from the first of the fourteen fields to the last.
        QTest::newRow("down on the last field") << int(Qt::Key_Down) << 13 << QStringLiteral("zchLang")
                                                << QStringLiteral("znpActivePanelW");
        QTest::newRow("up on the first field") << int(Qt::Key_Up) << 0 << QStringLiteral("zcbCustomIcons")
                                               << QStringLiteral("zcbCustomFolder");
    }
    void joystickStaysInTheForm()
    {
        QFETCH(int, key);
        QFETCH(int, downs);
        QFETCH(QString, edge);
        QFETCH(QString, neighbour);
        load(QByteArray());
        auto *dlg = new ZOptions;
        QStringList focused;
        // Gives an empty name when nothing has the focus, so a lost focus shows up as a mismatch
        // and not as a crash.
        const auto focusName = [](QWidget *d) { return d->focusWidget() ? d->focusWidget()->objectName() : QString(); };
        bool ready = false;
        KeyDriver::whenDialogRuns([&](QWidget *d) {
            ready = focusArrived(d);
            for (int i = 0; i < downs; ++i)
                KeyDriver::click(d, Qt::Key_Down);
            focused << focusName(d);
            // Pressed twice, so that a focus which holds once and then slips away is caught too.
            KeyDriver::click(d, key);
            KeyDriver::click(d, key);
            focused << focusName(d);
            KeyDriver::click(d, key == Qt::Key_Down ? Qt::Key_Up : Qt::Key_Down);
            focused << focusName(d);
            KeyDriver::click(d, Qt::Key_Escape);
        });
        dlg->resize(240, 320);
        dlg->exec();
        delete dlg;
        QVERIFY(ready);
        // The field reached, the same field after the two presses at the edge, and the one next to
        // it after a single step back.
        QCOMPARE(focused, QStringList({edge, edge, neighbour}));
    }

    // The language field offers the built-in Russian and every language file
    // of the program folder; Left and Right choose, accepting writes Lang and
    // says the texts change at the next start, where they do.
    void languageChosenByKeys_data()
    {
        // The choices form a ring of built-in, Deutsch, English. From the built-in texts two steps
        // right reach English, from English one step right wraps round to the built-in, and three
        // steps left are a full turn that changes nothing.
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("copy");
        QTest::newRow("English.lng") << QByteArray() << int(Qt::Key_Right) << 2 << QStringLiteral("English.lng")
                                     << QStringLiteral("Copy");
        QTest::newRow("round to the built-in Russian") << QByteArray("[General]\nLang = English.lng\n")
                                                       << int(Qt::Key_Right) << 1 << QString()
                                                       << QString::fromUtf8("Копировать");
        QTest::newRow("back and forth: unchanged") << QByteArray("[General]\nLang = English.lng\n")
                                                   << int(Qt::Key_Left) << 3 << QStringLiteral("English.lng")
                                                   << QStringLiteral("Copy");
    }
    void languageChosenByKeys()
    {
        QFETCH(QByteArray, settings);
        QFETCH(int, key);
        QFETCH(int, presses);
        QFETCH(QString, lang);
        QFETCH(QString, copy);
        // QFile::copy doesn't overwrite, so from the second row on it fails and the file already
        // there is accepted instead.
        QVERIFY(QFile::copy(SuitePaths::source(QStringLiteral("/filemanager/lang/English.lng")),
                            dir.filePath(QStringLiteral("English.lng")))
                || QFile::exists(dir.filePath(QStringLiteral("English.lng"))));
        QVERIFY(TestFile::write(dir.filePath(QStringLiteral("Deutsch.lng")), "[Strings]\nIDS_COPY = Kopieren\n"));
        load(settings);
        // Worked out before the dialog runs, because accepting changes zUtils->Lang.
        const bool changed = lang != zUtils->Lang;
        auto *dlg = new ZOptions;
        auto *field = dlg->findChild<ZChoiceModule *>(QStringLiteral("zchLang"));
        QVERIFY(field);
        // The built-in Russian, Deutsch.lng and English.lng.
        QCOMPARE(field->count(), 3);
        bool ready = false;
        QString shown;
        bool noticed = false;
        KeyDriver::whenDialogRuns([&](QWidget *d) {
            ready = focusArrived(d);
            for (int i = 0; i < 13; ++i)
                KeyDriver::click(d, Qt::Key_Down);
            // If the walk missed the language field, Escape closes the dialog so that exec returns
            // 0 and the test fails, and no other field is changed by the keys.
            if (d->focusWidget() != field)
                return KeyDriver::click(d, Qt::Key_Escape);
            for (int i = 0; i < presses; ++i)
                KeyDriver::click(d, key);
            shown = field->currentText();
            // The notice is expected just when the choice differs from the stored language;
            // otherwise noticed stays false.
            if (changed) {
                KeyDriver::whenDialogRuns([&](QWidget *notice) {
                    noticed = notice->objectName() == QLatin1String("dlgw");
                    KeyDriver::click(notice, Qt::Key_F10);
                });
            }
            KeyDriver::click(d, Qt::Key_F10);
        });
        dlg->resize(240, 320);
        QCOMPARE(dlg->exec(), 1);
        delete dlg;
        QVERIFY(ready);
        QCOMPARE(shown, lang.isEmpty() ? zUtils->msg(IDS_LANG_BUILTIN) : QStringLiteral("English"));
        QCOMPARE(noticed, changed);
        QCOMPARE(zUtils->Lang, lang);
        const QByteArray written = TestFile::read(cfg());
        // A Lang line left as it is stays exactly as it was written.
        if (!changed)
            QVERIFY2(written.contains(settings), written.constData());
        // The next start reads the language the dialog chose.
        load(written);
        QCOMPARE(zUtils->Lang, lang);
        // load has left the built-in texts in place, so the chosen file is read here. An empty
        // Lang leaves just the folder, which keeps the Russian.
        zUtils->LoadLang(zUtils->programDir + QLatin1Char('/') + zUtils->Lang);
        QCOMPARE(zUtils->msg(IDS_COPY), copy);
        // English.lng may stay for the next row.
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("Deutsch.lng"))));
    }

    void checkBoxKeepsItsStateAndFont()
    {
        load(QByteArray());
        QWidget form;
        // Both boxes belong to form, which deletes them when it goes out of scope.
        auto *box = new ZMyCheckBox(QStringLiteral("box"), &form, "zcb", true);
        auto *other = new ZMyCheckBox(QStringLiteral("other"), &form, "zcb2", false);
        other->move(0, 40);
        form.show();
        // A widget gets the keyboard focus only in an active window, so this comes before the wait
        // for hasFocus.
        QApplication::setActiveWindow(&form);
        box->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return box->hasFocus(); }));
        QCOMPARE(box->font().pointSize(), 15);
        // 238 pixels at most; beside the form's scroll bar it is narrower and wraps.
        QCOMPARE(box->maximumWidth(), 238);
        KeyDriver::click(&form, Qt::Key_Return);
        QVERIFY(!box->GetChecked());
        // The larger font must not last: once the focus has moved away, the box is back at 15
        // points and still unticked.
        box->setFont(QFont(box->font().family(), 30));
        other->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return other->hasFocus(); }));
        QCOMPARE(box->font().pointSize(), 15);
        QVERIFY(!box->GetChecked());
    }
};

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(tst_ZOptions)
#include "tst_ZOptions.moc"
