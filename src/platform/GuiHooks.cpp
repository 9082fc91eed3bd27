/*
 * Keeps one hook table for the whole program, created empty on first call.
 */
#include "platform/GuiHooks.h"

namespace platform {

GuiHooks& guiHooks() {
    static GuiHooks hooks;
    return hooks;
}

}  // namespace platform
