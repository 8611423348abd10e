/*
 * Decides which roles keep order behind each other's waiting events: a modifier with any role but
 * the pointer, and the pointer with a button or the pointer.
 */
#include "platform/input/InputGate.h"

namespace input {

bool CouldCombine(Role a, Role b)
{
    if (a == Role::Modifier || b == Role::Modifier)
        return a != Role::Pointer && b != Role::Pointer;
    const bool aMouse = a == Role::Button || a == Role::Pointer;
    const bool bMouse = b == Role::Button || b == Role::Pointer;
    return aMouse && bMouse && (a == Role::Pointer || b == Role::Pointer);
}

} // namespace input
