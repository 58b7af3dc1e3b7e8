#pragma once
// Helpers for looking at the game's picture.

#include <QImage>
#include <QRect>
#include <QRgb>

namespace taldrift::test {

// How many pixels of the image, inside `area` (the whole image when empty),
// have exactly the colour `rgb`.
int CountColour(const QImage& image, QRgb rgb, QRect area = QRect());

}  // namespace taldrift::test
