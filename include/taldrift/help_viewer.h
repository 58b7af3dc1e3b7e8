#pragma once
// The help seam: opens a named help document.

#include <string>

namespace taldrift {

class HelpViewer {
 public:
  static constexpr int kHelpContents = 3;

  virtual ~HelpViewer() = default;
  // Opens the document called `name` and shows what `command` asks for
  // (kHelpContents: its contents).
  virtual void ShowHelp(const std::string& name, int command) = 0;
};

}  // namespace taldrift
