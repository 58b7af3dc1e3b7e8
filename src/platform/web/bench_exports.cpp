// Entry points of the benchmark's page only (taldrift-bench.html). The
// handed-out page has neither, so nothing but the game's own events changes
// its picture.

#include <emscripten/emscripten.h>

#include "platform/web/running_app.h"

extern "C" {

// The clear a full redraw is measured against: the surface filled with the
// back colour, nothing drawn. Both are timed until their pixels are in the
// picture, as the page has them when it copies them to the canvas.
EMSCRIPTEN_KEEPALIVE void taldrift_bench_clear() {
  if (taldrift::WebApp* app = taldrift::RunningApp()) {
    app->Surface().Cls();
    app->Surface().Finish();
  }
}

// The game's repaint: clear, view and the whole trail.
EMSCRIPTEN_KEEPALIVE void taldrift_bench_paint() {
  if (taldrift::WebApp* app = taldrift::RunningApp()) {
    app->Events().Paint();
    app->Surface().Finish();
  }
}

}  // extern "C"
