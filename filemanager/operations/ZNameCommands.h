#pragma once

class ZPanelActions;
struct ZPanelState;

// Rename of the entry under the cursor and a new folder in the panel's folder,
// each asking for the name in the platform's text-entry box.
class ZNameCommands
{
public:
    ZNameCommands(const ZPanelState &panelState, ZPanelActions &panel);

    void rename();
    void mkdir();

private:
    const ZPanelState &m_state;
    ZPanelActions &m_panel;
};
