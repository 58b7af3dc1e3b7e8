#pragma once
// The help seam: opens a named help document.

#include <string>
#include <string_view>

namespace taldrift {

// The game's help document, as Form_Load names it for the common dialog.
inline constexpr std::string_view kHelpFile = "taldrift.hlp";

class HelpViewer {
 public:
  static constexpr int kHelpContents = 3;

  virtual ~HelpViewer() = default;
  // Opens the document called `name` and shows what `command` asks for
  // (kHelpContents: its contents).
  virtual void ShowHelp(const std::string& name, int command) = 0;
};

}  // namespace taldrift
