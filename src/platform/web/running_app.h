#pragma once
// The program the page is running, shared by the page's exported functions.

#include "platform/web/web_app.h"

namespace taldrift {

// Null before the page starts the program and after Exit.
WebApp* RunningApp();

}  // namespace taldrift
