#pragma once

class FileBrowser;

// Rename of the entry under the cursor and a new folder in the panel's folder,
// each asking for the name in the platform's text-entry box.
class ZNameCommands
{
public:
    explicit ZNameCommands(FileBrowser *panel);

    void rename();
    void mkdir();

private:
    FileBrowser *m_panel;
};
