#pragma once
// A colour as red, green and blue (each 0 to 255), or none ("automatic"): how core code keeps a colour it writes or
// compares. The Gui library turns it into Qt's colours and back (platform/gui/QtColours.h).
#include <QString>

namespace platform {

class RgbColour {
public:
    constexpr RgbColour() = default;  // none
    constexpr RgbColour(int red, int green, int blue) : r_(Part(red)), g_(Part(green)), b_(Part(blue)), valid_(true) {}

    constexpr bool isValid() const { return valid_; }
    constexpr int red() const { return r_; }
    constexpr int green() const { return g_; }
    constexpr int blue() const { return b_; }
    // A value outside 0..255 is taken as the nearest end; setting a part makes the colour a colour.
    void setRed(int v) { r_ = Part(v), valid_ = true; }
    void setGreen(int v) { g_ = Part(v), valid_ = true; }
    void setBlue(int v) { b_ = Part(v), valid_ = true; }
    // "#rrggbb" in lower-case hexadecimal ("#000000" for none), as HTML and CSS write a colour.
    QString name() const {
        return QStringLiteral("#%1%2%3")
            .arg(r_, 2, 16, QLatin1Char('0'))
            .arg(g_, 2, 16, QLatin1Char('0'))
            .arg(b_, 2, 16, QLatin1Char('0'));
    }
    constexpr bool operator==(const RgbColour&) const = default;

private:
    static constexpr int Part(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }
    int r_ = 0, g_ = 0, b_ = 0;
    bool valid_ = false;
};

}  // namespace platform
