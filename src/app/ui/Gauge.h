#pragma once
// The percent gauge of the download windows: a white picture box with black text over a hidden blue twin with
// white text; the done part of the twin is copied over the gauge, so the filled part shows blue with white text.
class QLabel;

namespace app {

// fraction 0..1 (outside that range it is held at the nearer end); gauge and twin are picture boxes of the same
// size. Both keep their drawing (a pixmap) between repaints.
void PaintGauge(float fraction, QLabel* gauge, QLabel* twin);

}  // namespace app
