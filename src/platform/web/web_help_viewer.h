#pragma once
// The help seam of the page: a request is kept until the page takes it and
// opens the named document, which the page carries inside itself.

#include <optional>
#include <string>

#include "taldrift/help_viewer.h"

namespace taldrift {

class WebHelpViewer final : public HelpViewer {
 public:
  void ShowHelp(const std::string& name, int command) override;

  // The name of the document last asked for, once; nothing when none was.
  std::optional<std::string> TakeRequest();

 private:
  std::optional<std::string> requested_;
};

}  // namespace taldrift
