#pragma once
// The game's UTF-8 text and RGB colours as Qt's.

#include <QColor>
#include <QString>
#include <string_view>

#include "taldrift/colour.h"

namespace taldrift {

inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QColor ToQColor(Colour c) { return QColor(c.r, c.g, c.b); }

}  // namespace taldrift
