/*
 * Counts the pixels of an image that pass a colour test, both public counts sharing one scan over
 * the area clipped to the image.
 */
#include "gui_support.h"

namespace taldrift::test {

namespace {

template <typename Match>
int Count(const QImage& image, QRect area, Match match) {
  const QRect box = area.isEmpty() ? image.rect() : area.intersected(image.rect());
  int count = 0;
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) {
      if (match(image.pixel(x, y))) ++count;
    }
  }
  return count;
}

}  // namespace

int CountColour(const QImage& image, QRgb rgb, QRect area) {
  // The masks drop the alpha byte, so only red, green and blue are compared.
  return Count(image, area, [rgb](QRgb p) { return (p & 0xFFFFFFu) == (rgb & 0xFFFFFFu); });
}

int CountGreenish(const QImage& image, QRect area) {
  return Count(image, area, [](QRgb p) { return qGreen(p) > qRed(p) && qGreen(p) > qBlue(p); });
}

}  // namespace taldrift::test
