#pragma once

#include "ZPopup.h"

class ZFormContainer;
class ZLineEdit;

// The popup that asks for a bookmark's name and path. Accepted only with both
// given (white space at the ends does not count); name and path then hold them.
// Text the list's line cannot hold (a line break or another control character
// in either, "||" in the name) is refused with a notice, the popup staying open.
class ZBookmarkProps : public ZPopup
{
    Q_OBJECT
public:
    ZBookmarkProps(const QString &name, const QString &path, bool editMode);

    QString name;
    QString path;

public slots:
    void accept() override;

private:
    ZFormContainer *formContainer;
    ZLineEdit *zleName;
    ZLineEdit *zlePath;
};
