/*
 * Converts file names between the file system's bytes and QString, and answers questions about
 * paths by encoding them and asking stat or lstat. decode and encode work alike: they walk the
 * input, convert each run of ordinary text in one go and treat the escaped bytes between the runs
 * singly. validLength and isEscape decide where a run stops, so the two have to agree on what
 * counts as an escape.
 */
#include "ZFileName.h"

#include "ZOneLine.h"

#include <sys/stat.h>

namespace {

constexpr char16_t EscapeBase = 0xDC00;

bool isEscape(const QChar *at, const QChar *begin)
{
    // Only 0x80 to 0xFF can occur as escapes, since validLength accepts every byte below 0x80. The
    // test for begin comes first so that at[-1] is never read before the text.
    const char16_t c = at->unicode();
    // The low half of a surrogate pair is a character, not an escaped byte.
    return c >= EscapeBase + 0x80 && c <= EscapeBase + 0xFF && (at == begin || !at[-1].isHighSurrogate());
}

// Length of the valid UTF-8 sequence starting at p (end excluded), 0 if none.
int validLength(const uchar *p, const uchar *end)
{
    const uchar b = p[0];
    if (b < 0x80)
        return 1;
    int length;
    // The limits for the second byte, narrowed below for some lead bytes; later bytes always range
    // from 0x80 to 0xBF.
    uchar low = 0x80;
    uchar high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0; // no overlong forms
        else if (b == 0xED)
            high = 0x9F; // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    // The length is tested first, which keeps p[1] and the loop below within the data.
    if (end - p < length || p[1] < low || p[1] > high)
        return 0;
    for (int i = 2; i < length; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    }
    return length;
}

bool statAt(const QString &path, struct stat *st)
{
    return ::stat(ZFileName::encode(path).constData(), st) == 0;
}

}

QString ZFileName::decode(const QByteArray &bytes)
{
    const auto *begin = reinterpret_cast<const uchar *>(bytes.constData());
    const uchar *end = begin + bytes.size();
    const uchar *run = begin; // start of the valid text not yet decoded
    QString out;
    for (const uchar *p = begin; p < end;) {
        const int n = validLength(p, end);
        if (n > 0) {
            p += n;
            continue;
        }
        if (run == begin && out.isNull())
            out.reserve(bytes.size());
        out += QString::fromUtf8(reinterpret_cast<const char *>(run), p - run);
        out += QChar(char16_t(EscapeBase + *p));
        // Just one byte is skipped, and the next is tested afresh: E2 82 41 becomes U+DCE2, U+DC82
        // and "A".
        run = ++p;
    }
    // run still at the start means that no byte was escaped, so the whole name is converted at
    // once.
    if (run == begin)
        return QString::fromUtf8(bytes);
    out += QString::fromUtf8(reinterpret_cast<const char *>(run), end - run);
    return out;
}

QByteArray ZFileName::encode(const QString &name)
{
    const QChar *begin = name.constData();
    const QChar *end = begin + name.size();
    const QChar *run = begin;
    QByteArray out;
    for (const QChar *p = begin; p < end; ++p) {
        if (!isEscape(p, begin))
            continue;
        out += QStringView(run, p).toUtf8();
        // U+DCE2 minus 0xDC00 gives back the byte 0xE2.
        out += char(p->unicode() - EscapeBase);
        run = p + 1;
    }
    if (run == begin)
        return name.toUtf8();
    out += QStringView(run, end).toUtf8();
    return out;
}

QString ZFileName::shown(const QString &name)
{
    QString out = ZOneLine::text(name);
    const QChar *begin = name.constData();
    for (qsizetype i = 0; i < name.size(); ++i) {
        // The same index is used in both strings, so this relies on ZOneLine::text keeping the
        // length of the name.
        if (isEscape(begin + i, begin))
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

bool ZFileName::isFolder(const QString &path)
{
    struct stat st;
    // A failed stat, as for a missing entry, counts as no folder; isFile does the same.
    return statAt(path, &st) && S_ISDIR(st.st_mode);
}

bool ZFileName::isFile(const QString &path)
{
    struct stat st;
    return statAt(path, &st) && S_ISREG(st.st_mode);
}

bool ZFileName::exists(const QString &path)
{
    struct stat st;
    return ::lstat(encode(path).constData(), &st) == 0;
}

bool ZFileName::isLink(const QString &path)
{
    struct stat st;
    return ::lstat(encode(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}
