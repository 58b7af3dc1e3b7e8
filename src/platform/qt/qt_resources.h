#pragma once
// The program's bundled resources (help, pictures, icon) live in this static
// library; this makes sure they are registered before anything reads them.

namespace taldrift {

void InitResources();

}  // namespace taldrift
