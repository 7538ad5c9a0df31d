#pragma once

#include <QChar>
#include <QString>

// Texts shown on one line (list rows, the title bar, the boxes): a line break
// in them, as a file name may hold, is drawn as a visible mark instead of
// starting a line. Characters that draw nothing yet change what is drawn
// (bidi controls such as U+202E, which would reverse the rest of a line and
// so disguise an extension, other format and control characters but the tab)
// are drawn
// as a mark of their own. The text keeps its length: one mark per UTF-16 unit.
class ZOneLine
{
public:
    static constexpr QChar LineBreakMark = QChar(0x21b5); // ↵
    static constexpr QChar InvisibleMark = QChar(0x25af); // ▯

    // No screen shows more of a line, nor of a wrapped text, than this many
    // UTF-16 units: longer texts are cut in the middle (an ellipsis for what
    // is left out) before anything lays them out, so a name of 20 MB costs no
    // more to draw than a short one. Both ends stay: a name's start and its
    // extension.
    static constexpr qsizetype MaxLine = 1024;
    static constexpr qsizetype MaxText = 8192;
    static QString cut(const QString &text, qsizetype limit = MaxLine);
    // text(cut(text)): a text as one line draws it.
    static QString shown(const QString &text);

    static QString text(const QString &text);
    // The same marks for invisible characters, line breaks kept: for texts that
    // may span lines (labels, questions naming files).
    static QString marked(const QString &text);
    // edited, a text first shown as text(original) and then edited, with the
    // characters of original that the marks stand for put back: the n-th mark
    // of a kind left in it is the n-th such character of original; a mark
    // beyond those stays a mark.
    static QString restored(const QString &edited, const QString &original);
    // True for the characters drawn as InvisibleMark.
    static bool isInvisible(char32_t c);

private:
    static QString withMarks(const QString &text, bool lineBreaks);
};
