// The functions the page's class check calls: the files are handed over one
// by one, then checked together. The result is JSON text that stays valid
// until the next check, with its length from taldrift_class_length().

#include <emscripten/emscripten.h>

#include <string>

#include "platform/web/class_view.h"
#include "session/flight_record.h"

namespace {

taldrift::ClassView view;
std::string result;

}  // namespace

extern "C" {

// How many bytes of a file the check reads: one more than a record may hold,
// so that a longer file is seen to be too long without being copied whole.
EMSCRIPTEN_KEEPALIVE int taldrift_class_max_bytes() {
  return static_cast<int>(taldrift::kMaxRecordBytes + 1);
}

EMSCRIPTEN_KEEPALIVE void taldrift_class_clear() { view.Clear(); }

// path: NUL-terminated UTF-8; bytes: length bytes (may hold NULs).
EMSCRIPTEN_KEEPALIVE void taldrift_class_add(const char* path, const char* bytes, int length,
                                             double modifiedMs, int inFolder) {
  if (path == nullptr) return;
  std::string data;
  if (bytes != nullptr && length > 0) data.assign(bytes, static_cast<std::size_t>(length));
  view.Add(path, std::move(data), modifiedMs, inFolder != 0);
}

EMSCRIPTEN_KEEPALIVE const char* taldrift_class_check() {
  result = view.Json();
  view.Clear();
  return result.c_str();
}

EMSCRIPTEN_KEEPALIVE int taldrift_class_length() { return static_cast<int>(result.size()); }

}  // extern "C"
