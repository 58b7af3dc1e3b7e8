#pragma once
// Helpers for looking at the game's picture.

#include <QImage>
#include <QRect>
#include <QRgb>

namespace taldrift::test {

// How many pixels of the image, inside `area` (the whole image when empty),
// have exactly the colour `rgb`.
int CountColour(const QImage& image, QRgb rgb, QRect area = QRect());

// How many pixels inside `area` are tinted with the beams' green: green the
// strongest channel. Catches what is left of a green line at any intensity,
// blended or not; nothing else the game draws is green.
int CountGreenish(const QImage& image, QRect area = QRect());

}  // namespace taldrift::test
