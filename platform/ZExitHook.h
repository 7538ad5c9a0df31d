#pragma once

#include <functional>

// A last chance for a program whose event loop is cut short by exit(): the
// toolkit ends the process that way when its display goes (the X server died),
// so nothing after the event loop runs. While armed, the function runs once from
// an atexit handler; a normal end disarms it first. It must not touch widgets.
class ZExitHook
{
public:
    static void arm(std::function<void()> lastWords);
    static void disarm();
};
