// Settings, language and launcher files are edited by hand, so ZConfig must take
// any bytes. Beyond not crashing, a write must change exactly the entries it sets:
// checked in ByteChars mode, where every byte reads back as itself.
#include "FuzzInput.h"
#include "ZConfig.h"

#include <QList>
#include <QMap>
#include <QSet>

namespace {

using Snapshot = QMap<QString, QMap<QString, QString>>; // group -> key -> value

// The group names that appear in the file, found without ZConfig's help.
QSet<QByteArray> groupNames(const QByteArray &data)
{
    QSet<QByteArray> groups{QByteArray()};
    const QList<QByteArray> lines = data.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (i == 0 && line.startsWith("\xEF\xBB\xBF"))
            line.remove(0, 3);
        if (line.endsWith('\r'))
            line.chop(1);
        while (!line.isEmpty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove(0, 1);
        while (!line.isEmpty() && (line.back() == ' ' || line.back() == '\t'))
            line.chop(1);
        if (line.size() < 2 || line.front() != '[' || line.back() != ']')
            continue;
        QByteArray name = line.mid(1, line.size() - 2);
        while (!name.isEmpty() && (name.front() == ' ' || name.front() == '\t'))
            name.remove(0, 1);
        while (!name.isEmpty() && (name.back() == ' ' || name.back() == '\t'))
            name.chop(1);
        groups.insert(name);
    }
    return groups;
}

Snapshot snapshot(const ZConfig &config, const QSet<QByteArray> &groups)
{
    Snapshot s;
    for (const QByteArray &name : groups) {
        const QString g = QString::fromLatin1(name);
        const QMap<QString, QString> entries = config.getGroupEntriesKeyList(g);
        if (!entries.isEmpty())
            s.insert(g, entries);
    }
    return s;
}

// Names that are not valid UTF-8 do not survive decoding, so only ByteChars
// promises that every listed entry can be read by its name.
void readEverything(const QString &path, ZConfig::Encoding encoding, const QSet<QByteArray> &groups)
{
    const ZConfig config(path, true, encoding);
    for (const QByteArray &name : groups) {
        const QString g = encoding == ZConfig::ByteChars ? QString::fromLatin1(name) : QString::fromUtf8(name);
        const QMap<QString, QString> entries = config.getGroupEntriesKeyList(g);
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
            const QString value = config.readEntry(g, it.key(), QStringLiteral("\x01"));
            FuzzInput::check(encoding != ZConfig::ByteChars || value == it.value(),
                             "readEntry differs from the group listing");
            config.readNumEntry(g, it.key(), -1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = FuzzInput::bytes(data, size);
    const QString path = FuzzInput::writeFile(QStringLiteral("fuzz.cfg"), input);
    const QSet<QByteArray> groups = groupNames(input);

    readEverything(path, ZConfig::Utf8Text, groups);
    readEverything(path, ZConfig::ByteChars, groups);

    Snapshot expected;
    {
        ZConfig config(path, true, ZConfig::ByteChars);
        expected = snapshot(config, groups);
        if (!expected.isEmpty()) {
            const QString group = expected.firstKey();
            const QString key = expected.first().firstKey();
            if (config.writeEntry(group, key, QStringLiteral("fuzzed")))
                expected[group][key] = QStringLiteral("fuzzed");
        }
        FuzzInput::check(config.writeEntry(QStringLiteral("FuzzGroup"), QStringLiteral("FuzzKey"), 42),
                         "a plain entry was refused");
        expected[QStringLiteral("FuzzGroup")][QStringLiteral("FuzzKey")] = QStringLiteral("42");
        FuzzInput::check(config.flush(), "flush failed");
    }

    QSet<QByteArray> after = groups;
    after.insert("FuzzGroup");
    const ZConfig reread(path, true, ZConfig::ByteChars);
    FuzzInput::check(snapshot(reread, after) == expected, "a write changed other entries or was lost");
    FuzzInput::check(reread.readNumEntry(QStringLiteral("FuzzGroup"), QStringLiteral("FuzzKey"), -1) == 42,
                     "the written number does not read back");
    return 0;
}
