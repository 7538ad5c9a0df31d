#include "../OrvaneFixture.h"
#include "SuitePaths.h"
#include "TestFile.h"
#include "ZCommandTable.h"
#include "ZDetailItem.h"
#include "ZDetailView.h"
#include "ZHelpDialog.h"
#include "ZListBox.h"
#include "ZOptionsMenu.h"
#include "ZSoftKey.h"

#include <QKeySequence>
#include <QTest>

namespace {

using T = ZCommandTable;

struct Item
{
    MessageId text; // NoText: a separator
    const char *picture;
    const char *key = ""; // ours: the desktop key it shows
};

// The menus and the help as the program has always shown them.
const QList<Item> optionsMenu = {
    {IDS_ABOUT, "about"},     {IDS_HELP, "help", "1+"},   {IDS_OPTIONS_TITLE, "options"},
    {T::NoText, nullptr},     {IDS_CONTROL, "control"},   {IDS_FULLSCREEN, "fullscreen", "F1"},
    {IDS_FS, "fs"},           {IDS_BOOKMARKS, "bookmarks", "9"}, {IDS_HISTORY, "history", "F3+"},
    {IDS_SORT, "sort"}, // ours
    {T::NoText, nullptr},     {IDS_HIDEAPP, "hideapp"},   {IDS_EXIT, "exit"},
};
const QList<Item> controlMenu = {
    {IDS_DELETE, "remove", "8"}, {IDS_COPY, "copy", "5"},   {IDS_MOVE, "cut", "6"},     {IDS_RENAME, "rename", "6+"},
    {IDS_ATTRS, "attr", "1"},    {IDS_PROPERTIES, "properties", "2"}, {IDS_MKDIR, "mkdir", "7"},
};
// The help's rows: the key's handset name (a "+" for its long press), the
// desktop keys that stand for it, and the text. The handset's names of its
// keys other than the digits, star, hash and C are messages (%-marks here);
// a desktop key whose name is the handset key's is not repeated.
struct HelpRow
{
    QString key;
    QString desktop;
    MessageId text;
};
const QList<HelpRow> helpRows = {
    {"1", {}, IDS_HELP_KEY_01},       {"1+", {}, IDS_HELP_KEY_01_H},     {"2", {}, IDS_HELP_KEY_02},
    {"2+", {}, IDS_HELP_KEY_02_H},    {"3", {}, IDS_HELP_KEY_03},        {"5", {}, IDS_HELP_KEY_05},
    {"5+", {}, IDS_HELP_KEY_05_H},    {"6", {}, IDS_HELP_KEY_06},        {"6+", {}, IDS_HELP_KEY_06_H},
    {"7", {}, IDS_HELP_KEY_07},       {"7+", {}, IDS_HELP_KEY_07_H},     {"8", {}, IDS_HELP_KEY_08},
    {"9", {}, IDS_HELP_KEY_09},       {"9+", {}, IDS_HELP_KEY_09_H},     {"0", {}, IDS_HELP_KEY_00},
    {"*", {}, IDS_HELP_KEY_ASTERISK}, {"*+", {}, IDS_HELP_KEY_ASTERISK_H}, {"#", {}, IDS_HELP_KEY_POUND},
    {"C", "F3", IDS_HELP_KEY_CLEAR},  {"C+", "F3+", IDS_HELP_KEY_CLEAR_H}, {"%G", "F1", IDS_HELP_KEY_GREEN},
    {"%G+", "F1+", IDS_HELP_KEY_GREEN_H},
    // Ours: every other key.
    {"4", {}, IDS_HELP_KEY_04_FIND},
    {"%U", {}, IDS_HELP_KEY_UP},      {"%D", {}, IDS_HELP_KEY_DOWN},
    {"%U+", "Home", IDS_HELP_KEY_UP_H}, {"%D+", "End", IDS_HELP_KEY_DOWN_H},
    {"%<", {}, IDS_HELP_KEY_SWITCH}, {"%>", {}, IDS_HELP_KEY_SWITCH},
    {"%J", "Return", IDS_HELP_KEY_SELECT}, {"%J", "Return", IDS_HELP_KEY_SELECT_MULTI},
    {"%P", "PgUp", IDS_HELP_KEY_PAGEUP}, {"%N", "PgDown", IDS_HELP_KEY_PAGEDOWN},
    {"%C", "F2", IDS_HELP_KEY_CLOSE}, {"%L", "F10, Menu", IDS_HELP_KEY_SOFT_LEFT},
    {"%R", "Esc", IDS_HELP_KEY_SOFT_RIGHT},
};

QString handsetName(const HelpRow &row)
{
    QString key = row.key;
    const std::pair<const char *, MessageId> names[] = {
        {"%J", IDS_KEY_JOYSTICK}, {"%C", IDS_KEY_CLOSE}, {"%L", IDS_KEY_SOFT_LEFT}, {"%R", IDS_KEY_SOFT_RIGHT},
        {"%G", IDS_KEY_CALL},     {"%U", IDS_KEY_UP},    {"%D", IDS_KEY_DOWN},      {"%<", IDS_KEY_LEFT},
        {"%>", IDS_KEY_RIGHT},    {"%P", IDS_KEY_PAGEUP}, {"%N", IDS_KEY_PAGEDOWN},
    };
    for (const auto &[mark, text] : names)
        key.replace(QLatin1String(mark), zUtils->msg(text));
    return key;
}

QString helpLabel(const HelpRow &row, bool desktop)
{
    const QString key = handsetName(row);
    const bool standIn = desktop && !row.desktop.isEmpty() && row.desktop != key;
    return zUtils->msg(IDS_HELP_KEY_LABEL).arg(standIn ? QStringLiteral("%1 (%2)").arg(key, row.desktop) : key);
}

// The key tables as the program has always had them: key, when it acts, the
// command of a press (or short press) and of a long press.
struct Binding
{
    int key;
    bool held;
    T::Id press;
    T::Id longPress;
};
const QList<Binding> panelKeys = {
    {Qt::Key_2, true, T::Properties, T::Refresh},       {Qt::Key_3, false, T::View, T::View},
    {Qt::Key_6, true, T::Move, T::Rename},              {Qt::Key_8, false, T::Delete, T::Delete},
    {Qt::Key_0, false, T::MultiSelect, T::MultiSelect}, {Qt::Key_Asterisk, true, T::SelectAll, T::SelectSameExtension},
    {Qt::Key_NumberSign, false, T::InvertSelection, T::InvertSelection},
    {Qt::Key_PageUp, false, T::PageUp, T::PageUp},      {Qt::Key_PageDown, false, T::PageDown, T::PageDown},
    {Qt::Key_F3, true, T::FolderUp, T::History},
};
const QList<Binding> windowKeys = {
    {Qt::Key_1, true, T::Attributes, T::Help},          {Qt::Key_5, true, T::Copy, T::CopyUnderNewName},
    {Qt::Key_7, true, T::MakeFolder, T::FolderToOtherPanel}, {Qt::Key_9, true, T::Bookmarks, T::AddBookmark},
    {Qt::Key_Left, false, T::PreviousPanel, T::PreviousPanel}, {Qt::Key_Right, false, T::NextPanel, T::NextPanel},
    {Qt::Key_F1, true, T::FullScreen, T::HideAsked},
};

QList<Binding> bindingsOf(T::Keys keys)
{
    QList<Binding> out;
    for (const T::Row *r = T::begin(); r != T::end(); ++r) {
        if (r->keys != keys)
            continue;
        auto it = std::find_if(out.begin(), out.end(), [r](const Binding &b) { return b.key == r->key; });
        if (it == out.end())
            it = out.insert(out.end(), Binding{r->key, r->press != T::AtPress, r->id, r->id});
        if (r->press == T::LongPress)
            it->longPress = r->id;
        else
            it->press = r->id;
    }
    return out;
}

// A key table has no order of its own.
QList<Binding> byKey(QList<Binding> bindings)
{
    std::sort(bindings.begin(), bindings.end(), [](const Binding &a, const Binding &b) { return a.key < b.key; });
    return bindings;
}

bool operator==(const Binding &a, const Binding &b)
{
    return a.key == b.key && a.held == b.held && a.press == b.press && a.longPress == b.longPress;
}

}

// The menus, the key tables and the help are made from the command table, and
// come out as they always were, in either language.
class tst_ZCommandTable : public QObject
{
    Q_OBJECT
    OrvaneFixture fx;

    void start(const QByteArray &lang)
    {
        fx.reset("[General]\nTwoPanels = 1\nLang = test.lng\n[Panel1]\nDefault = %1/left\n[Panel2]\nDefault = %1/right\n",
                 lang);
        fx.mkdir("left");
        fx.mkdir("right");
    }

    void compareMenu(ZOptionsMenu *menu, const QList<Item> &items, T::Menu which)
    {
        QCOMPARE(menu->count(), items.size());
        QCOMPARE(T::menuSize(which), items.size());
        for (int pos = 0; pos < items.size(); ++pos) {
            const Item &item = items.at(pos);
            const T::Row *row = T::menuItem(which, pos);
            if (item.text == T::NoText) {
                QVERIFY(menu->isSeparator(pos));
                QVERIFY(!row);
                continue;
            }
            QVERIFY(row);
            QCOMPARE(row->menuText, item.text);
            QCOMPARE(menu->indexOf(pos), pos);
            QCOMPARE(menu->text(pos), zUtils->msg(item.text));
            QCOMPARE(menu->itemKey(pos), QString::fromLatin1(item.key));
            const QImage picture(fx.prog + QStringLiteral("/img/%1.png").arg(QLatin1String(item.picture)));
            QVERIFY(!picture.isNull());
            QCOMPARE(menu->pixmap(pos).toImage().convertToFormat(QImage::Format_ARGB32),
                     picture.convertToFormat(QImage::Format_ARGB32));
        }
    }

private slots:
    void languages_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("copy");
        QTest::newRow("built-in") << QByteArray() << QString::fromUtf8("Копировать");
        QTest::newRow("English.lng") << TestFile::read(SuitePaths::source(QStringLiteral("/filemanager/lang/English.lng")))
                                     << QString("Copy");
    }
    void languages()
    {
        QFETCH(QByteArray, lang);
        QFETCH(QString, copy);
        start(lang);
        QCOMPARE(zUtils->msg(IDS_COPY), copy);
        QScopedPointer<Orvane> w(fx.window());
        compareMenu(w->optionsMenu, optionsMenu, T::OptionsMenu);
        compareMenu(w->controlMenu, controlMenu, T::ControlMenu);
        QCOMPARE(w->optionsMenu->subMenu(4), w->controlMenu);

        // The offscreen platform is a desktop: the help names the desktop keys.
        ZHelpDialog help;
        ZDetailView *view = help.detailView;
        QCOMPARE(view->item(1)->text(), zUtils->msg(IDS_HELP_HOLD).arg(zUtils->HoldTime));
        QCOMPARE(view->count(), 3 + 2 * helpRows.size() - 1);
        for (int i = 0; i < helpRows.size(); ++i) {
            ZDetailItem *row = view->item(3 + 2 * i);
            QCOMPARE(row->title(), helpLabel(helpRows.at(i), true));
            QCOMPARE(row->text(), zUtils->msg(helpRows.at(i).text));
        }
        // On a device the keypad is the keyboard: the handset's names alone.
        int i = 0;
        for (const T::Row *r = T::begin(); r != T::end(); ++r) {
            if (r->helpText != T::NoText)
                QCOMPARE(T::helpLabel(*r, false), helpLabel(helpRows.at(i++), false));
        }
    }

    // Each key of the panel's and the window's tables has its help row, its
    // long press too; each desktop key the help names acts as that handset
    // key does: it is the key itself, a key the soft-key bar takes for it, or
    // the list's key that does at once what holding the key does.
    void helpTeachesTheKeyTables()
    {
        start(QByteArray());
        QSet<QPair<int, bool>> taught;
        for (const T::Row *r = T::begin(); r != T::end(); ++r) {
            if (r->helpText == T::NoText)
                continue;
            taught.insert({r->key, r->press == T::LongPress});
            const QString label = T::helpLabel(*r, true);
            const int open = label.indexOf(QLatin1String(" ("));
            if (open < 0)
                continue;
            const QStringList names = label.mid(open + 2, label.lastIndexOf(QLatin1Char(')')) - open - 2)
                                          .split(QStringLiteral(", "));
            for (QString name : names) {
                const bool held = name.endsWith(QLatin1Char('+'));
                if (held)
                    name.chop(1);
                const int key = QKeySequence::fromString(name, QKeySequence::PortableText)[0].key();
                QVERIFY2(key != 0, qPrintable(label));
                ZSoftKey::KEY_IDX soft;
                const bool standsIn = (key == r->key && held == (r->press == T::LongPress))
                                      || (r->press == T::LongPress && ZListBox::rowEndKey(r->key) == key)
                                      || (ZSoftKey::softKeyOf(key, ZSoftKey::SelectApart, &soft)
                                          && (soft == ZSoftKey::LEFT ? r->id == T::LeftSoft : r->id == T::RightSoft));
                QVERIFY2(standsIn, qPrintable(label));
            }
        }
        for (const QList<Binding> &table : {panelKeys, windowKeys}) {
            for (const Binding &b : table) {
                QVERIFY2(taught.contains({b.key, false}), qPrintable(QString::number(b.key, 16)));
                if (b.held)
                    QVERIFY2(taught.contains({b.key, true}), qPrintable(QString::number(b.key, 16)));
            }
        }
    }

    void keyTables()
    {
        QCOMPARE(byKey(bindingsOf(T::PanelKeys)), byKey(panelKeys));
        QCOMPARE(byKey(bindingsOf(T::WindowKeys)), byKey(windowKeys));
    }

    // Every command is reached some way, and each way once.
    void everyRowIsReachable()
    {
        QSet<QPair<int, int>> keys;
        for (const T::Row *r = T::begin(); r != T::end(); ++r) {
            QCOMPARE(&T::row(r->id), r);
            QVERIFY(r->key != 0 || r->menu != T::NoMenu);
            if (r->key != 0)
                QVERIFY2(!keys.contains({r->key, int(r->press)}) || r->keys == T::NoKeys, qPrintable(QString::number(r->key)));
            keys.insert({r->key, int(r->press)});
        }
    }
};

QTEST_MAIN(tst_ZCommandTable)
#include "tst_ZCommandTable.moc"
