#pragma once
// Opens the game's help by name. Names map to documents bundled in the
// program's resources; nothing is looked up on disk, so the help is the same
// wherever the program is started from.

#include <QString>
#include <memory>
#include <string>
#include <string_view>

#include "taldrift/help_viewer.h"

namespace taldrift {

class HelpBrowser;

class QtHelpViewer final : public HelpViewer {
 public:
  QtHelpViewer();
  ~QtHelpViewer() override;

  QtHelpViewer(const QtHelpViewer&) = delete;
  QtHelpViewer& operator=(const QtHelpViewer&) = delete;

  // Shows the document in the help window, at its contents; an unknown name
  // shows a short page saying so.
  void ShowHelp(const std::string& name, int command) override;

  // The resource path of a named document; empty when there is none.
  static QString ResourceFor(std::string_view name);

  // The help window; null until help is first shown.
  HelpBrowser* Window() const { return browser_.get(); }
  void Close();

 private:
  std::unique_ptr<HelpBrowser> browser_;
};

}  // namespace taldrift
