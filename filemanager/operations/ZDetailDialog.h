#pragma once

#include "MyBaseDlg.h"

class ZDetailItem;
class ZDetailView;
class ZFormContainer;
class ZSoftKey;

// The frame of the read-only full-screen dialogs (file systems, help, about):
// a detail view of labelled rows in a form container, and an OK soft key (the message IDS_OK)
// that accepts the dialog.
class ZDetailDialog : public MyBaseDlg
{
    Q_OBJECT
public:
    // largeFont gives the rows the 14-point font; the about dialog keeps the default.
    explicit ZDetailDialog(const QString &title, bool largeFont = true);

    // A header row (type 10).
    ZDetailItem *addHeader(const QString &text);
    // A separator row (type 0).
    ZDetailItem *addSeparator();
    // A labelled row; type 5 rows show their text literally.
    ZDetailItem *addRow(int type, const QString &label, const QString &text);

    ZFormContainer *formContainer;
    ZDetailView *detailView;
    ZSoftKey *softKey;
};
