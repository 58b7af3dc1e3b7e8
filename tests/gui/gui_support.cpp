#include "gui_support.h"

namespace taldrift::test {

int CountColour(const QImage& image, QRgb rgb, QRect area) {
  const QRect box = area.isEmpty() ? image.rect() : area.intersected(image.rect());
  int count = 0;
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFFu) == (rgb & 0xFFFFFFu)) ++count;
    }
  }
  return count;
}

}  // namespace taldrift::test
