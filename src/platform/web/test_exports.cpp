// Entry points of the test build of the page only (taldrift-test.html, and the
// benchmark's page): a fixed start for the random source and the heap in use.
// The handed-out page has none of them, so nothing but the player's own
// events reaches its game.

#include <emscripten/emscripten.h>
#include <malloc.h>

#include <cstdint>

#include "platform/web/running_app.h"

extern "C" {

// From now on every seeding from the clock seeds with `seed`, as a flight
// script's `seed` line.
EMSCRIPTEN_KEEPALIVE void taldrift_fix_seed(double seed) {
  taldrift::WebApp* app = taldrift::RunningApp();
  if (app != nullptr && seed >= 0 && seed < 0x1p64) {
    app->Random().FixSeed(static_cast<std::uint64_t>(seed));
  }
}

// The next draw returns `value`, as a flight script's `random` line.
EMSCRIPTEN_KEEPALIVE void taldrift_queue_random(double value) {
  taldrift::WebApp* app = taldrift::RunningApp();
  if (app != nullptr && value >= 0 && value < 1) app->Random().Queue(value);
}

// Bytes of the heap in use, for the tests that look for leaks.
EMSCRIPTEN_KEEPALIVE double taldrift_heap_in_use() {
  return static_cast<double>(mallinfo().uordblks);
}

}  // extern "C"
