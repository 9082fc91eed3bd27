/*
 * Builds the program's icon from its bundled sizes on the first call and returns the same one
 * afterwards.
 */
#include "app/ui/ProgramPicture.h"

namespace app {

QIcon ProgramIcon() {
    static const QIcon icon = [] {
        QIcon made;
        for (int size : {16, 32, 48, 64, 128, 256})
            made.addFile(QStringLiteral(":/orbisk/picture/orbisk-%1.png").arg(size), QSize(size, size));
        return made;
    }();
    return icon;
}

}  // namespace app
