#include "ZExitHook.h"

#include <cstdlib>

namespace {
std::function<void()> &hook()
{
    static std::function<void()> f;
    return f;
}

void runHook()
{
    const std::function<void()> f = std::move(hook());
    hook() = nullptr;
    if (f)
        f();
}
}

void ZExitHook::arm(std::function<void()> lastWords)
{
    // The function's home exists before the handler is registered, so it is
    // destroyed after the handler has run.
    hook();
    static const bool registered = std::atexit(runHook) == 0;
    (void)registered;
    hook() = std::move(lastWords);
}

void ZExitHook::disarm()
{
    hook() = nullptr;
}
