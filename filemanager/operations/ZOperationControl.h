#pragma once

// What the screen of a running operation may ask of it: its Stop and Hide keys.
class ZOperationControl
{
public:
    // Ends the run at its next pulse; what was copied in full stays.
    virtual void stop() = 0;
    // The box's left key: the run goes on, its starter hears of it.
    virtual void hide() = 0;

protected:
    ~ZOperationControl() = default;
};
