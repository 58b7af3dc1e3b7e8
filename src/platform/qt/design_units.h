#pragma once
// Turning the window's design values into Qt's: twips and millimetres into
// logical pixels at the screen's logical DPI, and the design fonts into fonts
// this platform has.

#include <QFont>
#include <QRect>
#include <QString>

#include "taldrift/layout.h"

namespace taldrift {

// Logical pixels for a length in twips (1/1440 inch).
int TwipsToPixels(double twips, double logicalDpi);
// Logical pixels for a length in millimetres.
int MillimetresToPixels(double mm, double logicalDpi);
// The control's place in its container, in logical pixels.
QRect DesignRect(const ControlDesign& design, double logicalDpi);

// "Sans" is the platform's sans-serif; "Symbols" a font that has the turn
// arrows; any other family is asked for by name, falling back to sans-serif.
QFont DesignFont(const FontSpec& wanted);

// The font narrowed, at the same size and weight, just enough for one line of
// `text` to fit into `width` logical pixels: the platform's fonts run wider
// than the ones the window was designed with. Unchanged when the text fits.
QFont FittedFont(QFont font, const QString& text, int width);

}  // namespace taldrift
