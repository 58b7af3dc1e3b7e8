#include "platform/qt/qt_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitTaldriftResources() { Q_INIT_RESOURCE(taldrift); }

namespace taldrift {

void InitResources() {
  static const bool done = [] {
    InitTaldriftResources();
    return true;
  }();
  (void)done;
}

}  // namespace taldrift
