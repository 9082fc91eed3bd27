#pragma once
// The program's own picture (a bar chart ringed by an orbit), bundled in sizes 16 to 256: the window icon of every
// window and the About box's picture. tools/icon/draw-icon.py draws the files in app/ui/resources.
#include <QIcon>

namespace app {

QIcon ProgramIcon();

}  // namespace app
