#pragma once

#include <QString>

#include <vector>

// What find by typing looks for in a name: a letter or any other character
// typed stands for itself in either letter case (an accented letter is found
// by its plain one too); a digit stands for itself and for the characters on
// its keypad key, as a phone's contact list finds names, so that one press a
// letter spells a name on a keypad without letters of its own:
//   2 abc абвг   3 def дежз(ё)   4 ghi ийкл   5 jkl мноп   6 mno рсту
//   7 pqrs фхцч   8 tuv шщъы   9 wxyz ьэюя   0 a space   1 a punctuation mark
class ZFindPattern
{
public:
    explicit ZFindPattern(const QString &typed);

    // Whether name holds the pattern somewhere (an empty pattern is everywhere).
    bool foundIn(const QString &name) const;
    // The keypad key (0 to 9) a character is on, -1 for none.
    static int keyOf(QChar c);

private:
    struct Part
    {
        int key; // a digit's key, or -1 for a character that stands for itself
        QChar folded;
    };
    static bool matches(const Part &part, QChar c);
    std::vector<Part> m_parts;
};
