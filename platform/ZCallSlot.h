#pragma once

#include <type_traits>

// Calls slot the way the handset's setClickedSlot / connectItem take it: a member
// function of receiver, or a static function or functor that needs no receiver.
template <typename Receiver, typename Slot>
void zCallSlot(Receiver *receiver, Slot &slot)
{
    if constexpr (std::is_member_function_pointer_v<std::remove_cv_t<Slot>>)
        (receiver->*slot)();
    else
        slot();
}
