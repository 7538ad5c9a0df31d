#include "ZWrapLabel.h"

#include <QTest>

class tst_ZWrapLabel : public QObject
{
    Q_OBJECT
private slots:
    // The heights a label gives are measured once per text, font and width;
    // a new text or font is measured again.
    void heightFollowsTextAndFont()
    {
        ZWrapLabel label(QStringLiteral("short"));
        const int oneLine = label.heightForWidth(200);
        QCOMPARE(label.heightForWidth(200), oneLine);

        label.setText(QStringLiteral("a text long enough to take several lines in a label of that width"));
        const int wrapped = label.heightForWidth(200);
        QVERIFY(wrapped >= 3 * oneLine);
        QVERIFY(label.heightForWidth(400) < wrapped);
        QCOMPARE(label.heightForWidth(200), wrapped);

        QFont large = label.font();
        large.setPointSize(large.pointSize() * 2);
        label.setFont(large);
        QVERIFY(label.heightForWidth(200) > wrapped);
        QVERIFY(label.sizeHint().width() > 0);

        label.setFont(QFont());
        label.setText(QStringLiteral("short"));
        QCOMPARE(label.heightForWidth(200), oneLine);
    }
};

QTEST_MAIN(tst_ZWrapLabel)
#include "tst_ZWrapLabel.moc"
