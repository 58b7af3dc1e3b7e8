/*
 * Turns design lengths into whole logical pixels and font specs into fonts. Lengths go through
 * inches to pixels at the caller's DPI and share one rounding. A font gets its family first, then
 * size and weight; narrowing it to a caption's width is a separate step.
 */
#include "platform/qt/design_units.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>
#include <cmath>

#include "platform/qt/qt_conversions.h"

namespace taldrift {

namespace {

constexpr char32_t kTurnLeft = 0x21BA;
constexpr char32_t kTurnRight = 0x21BB;

// The narrowest a caption is squeezed to; past that it is cut off as it is.
constexpr int kMinStretch = 70;

int Round(double v) { return static_cast<int>(std::lround(v)); }

QString SansFamily() { return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(); }

// The first installed family that draws both turn arrows itself; the
// platform's sans-serif when none does, which then relies on font fallback.
QString SymbolFamily() {
  // The search runs once, on the first call; later calls reuse its answer.
  static const QString family = [] {
    const QStringList candidates = {"DejaVu Sans", "Noto Sans Symbols", "Noto Sans Symbols2",
                                    "Symbola",     "FreeSerif",         "Liberation Sans"};
    for (const QString& name : candidates) {
      // Qt quietly substitutes another font for a missing family, so the name is checked before
      // the glyphs.
      if (!QFontDatabase::hasFamily(name)) continue;
      const QFontMetricsF metrics{QFont(name)};
      if (metrics.inFontUcs4(kTurnLeft) && metrics.inFontUcs4(kTurnRight)) return name;
    }
    return SansFamily();
  }();
  return family;
}

}  // namespace

int TwipsToPixels(double twips, double logicalDpi) {
  // At 96 dpi, 120 twips give 120 / 1440 * 96 = 8 pixels.
  return Round(twips / kTwipsPerInch * logicalDpi);
}

int MillimetresToPixels(double mm, double logicalDpi) {
  return Round(mm / kMillimetresPerInch * logicalDpi);
}

QRect DesignRect(const ControlDesign& design, double logicalDpi) {
  return QRect(TwipsToPixels(design.Left, logicalDpi), TwipsToPixels(design.Top, logicalDpi),
               TwipsToPixels(design.Width, logicalDpi), TwipsToPixels(design.Height, logicalDpi));
}

QFont DesignFont(const FontSpec& wanted) {
  // The application's default font: its family stays when the spec names none, its size when
  // Points is not positive.
  QFont font;
  if (wanted.Family == "Sans") {
    font.setFamily(SansFamily());
  } else if (wanted.Family == "Symbols") {
    font.setFamily(SymbolFamily());
  } else if (!wanted.Family.empty()) {
    font.setFamily(ToQString(wanted.Family));
    font.setStyleHint(QFont::SansSerif);
  }
  if (wanted.Points > 0) font.setPointSizeF(wanted.Points);
  font.setBold(wanted.Bold);
  return font;
}

QFont FittedFont(QFont font, const QString& text, int width) {
  if (width <= 0 || text.isEmpty()) return font;
  const double wide = QFontMetricsF(font).horizontalAdvance(text);
  if (wide <= width) return font;
  // First guess, as if width followed stretch exactly: 90 pixels for a text 100 wide tries 90,
  // then 88, 86 and so on. A guess of 70 or less skips the loop.
  int stretch = static_cast<int>(100 * width / wide);
  for (; stretch > kMinStretch; stretch -= 2) {
    font.setStretch(stretch);
    if (QFontMetricsF(font).horizontalAdvance(text) <= width) return font;
  }
  font.setStretch(kMinStretch);
  return font;
}

}  // namespace taldrift
