#include "platform/web/web_help_viewer.h"

#include <utility>

namespace taldrift {

// The page shows a document at its contents, the only command the game uses.
void WebHelpViewer::ShowHelp(const std::string& name, int /*command*/) { requested_ = name; }

std::optional<std::string> WebHelpViewer::TakeRequest() {
  return std::exchange(requested_, std::nullopt);
}

}  // namespace taldrift
