#pragma once
// Core colours (platform/Colour.h) as Qt's and back.
#include <QColor>

#include "platform/Colour.h"

namespace platform {

inline QColor ToQColor(const RgbColour& c) { return c.isValid() ? QColor(c.red(), c.green(), c.blue()) : QColor(); }
inline RgbColour FromQColor(const QColor& c) {
    return c.isValid() ? RgbColour(c.red(), c.green(), c.blue()) : RgbColour();
}

}  // namespace platform
