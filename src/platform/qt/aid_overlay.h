#pragma once
// The aids painted above the game's picture in the window's paint event,
// never into the picture itself: the room around a true-angles page and the
// velocity triangle with its readout.

#include <QPainter>
#include <QSizeF>

#include "taldrift/form1.h"

namespace taldrift {

// perMm: logical pixels per millimetre of the surface; area: the window's
// size in logical pixels. Paints nothing while every aid is off.
void PaintAids(QPainter& painter, const Form1& form, double perMm, QSizeF area);

}  // namespace taldrift
