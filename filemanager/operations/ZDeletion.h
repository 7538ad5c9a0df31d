#pragma once

#include <QString>
#include <QStringList>

class ZPanelActions;
struct ZPanelState;

// Deletion of a panel's entry under the cursor or of its checked entries.
class ZDeletion
{
public:
    ZDeletion(const ZPanelState &panelState, ZPanelActions &panel);

    // With confirm: asks first and tells each failure.
    void removeSelected(bool confirm);

    // The question's text: the first entry with its path, up to three more by
    // name, each on its own line; after an empty line "... and N more" when there are more.
    static QString namesText(const QStringList &entries);

private:
    const ZPanelState &m_state;
    ZPanelActions &m_panel;
};
