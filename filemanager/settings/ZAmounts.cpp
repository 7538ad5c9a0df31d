/*
 * Turns counts, sizes, rates and durations into text, with units and wording taken from the
 * program's messages. Forms and units arrive as one message split at "|", so their order in the
 * message matters.
 */
#include "ZAmounts.h"

#include "ZUtils.h"

#include <QStringList>

QString ZAmounts::form(const QString &forms, qint64 n)
{
    const QStringList all = forms.split(QLatin1Char('|'));
    qsizetype which = 0;
    if (all.size() == 2) {
        which = n == 1 ? 0 : 1;
    } else if (all.size() >= 3) {
        // With three forms, 1 and 21 take the first, 2 to 4 and 22 the second, and 0, 5 and 11 to
        // 14 the third.
        const qint64 ten = n % 10;
        const qint64 hundred = n % 100;
        which = ten == 1 && hundred != 11                                   ? 0
              : ten >= 2 && ten <= 4 && (hundred < 12 || hundred > 14) ? 1
                                                                           : 2;
    }
    return all.at(which);
}

QString ZAmounts::counted(MessageId forms, qint64 n)
{
    return form(zUtils->msg(forms), n).arg(n);
}

QString ZAmounts::size(qint64 bytes)
{
    const QStringList units = zUtils->msg(IDS_SIZE_UNITS).split(QLatin1Char('|'));
    bytes = qMax<qint64>(bytes, 0);
    if (bytes < 1024 || units.size() < 2)
        return QStringLiteral("%1 %2").arg(bytes).arg(units.value(0));
    double value = double(bytes);
    int unit = 0;
    // Stops at the last unit the message offers, however large the value; 1536 bytes become 1.5 of
    // the second unit.
    while (value >= 1024 && unit + 1 < units.size()) {
        value /= 1024;
        ++unit;
    }
    QString number = QString::number(value, 'f', 1);
    number.replace(QLatin1Char('.'), zUtils->msg(IDS_DECIMAL_POINT));
    return number + QLatin1Char(' ') + units.at(unit);
}

QString ZAmounts::rate(qint64 bytesPerSecond)
{
    return zUtils->msg(IDS_PER_SECOND).arg(size(bytesPerSecond));
}

QString ZAmounts::duration(qint64 seconds)
{
    // Negative times count as zero. 65 seconds give "1:05" and 3725 give "1:02:05"; minutes are
    // padded only after hours.
    seconds = qMax<qint64>(seconds, 0);
    const qint64 h = seconds / 3600;
    const qint64 m = seconds / 60 % 60;
    const qint64 s = seconds % 60;
    const QString ss = QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
    if (h == 0)
        return QStringLiteral("%1:%2").arg(m).arg(ss);
    return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(ss);
}
