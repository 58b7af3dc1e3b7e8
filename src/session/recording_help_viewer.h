#pragma once
// A HelpViewer that opens nothing and remembers what it was asked to show.

#include <string>
#include <vector>

#include "taldrift/help_viewer.h"

namespace taldrift {

struct HelpRequest {
  std::string name;
  int command = 0;
};

class RecordingHelpViewer final : public HelpViewer {
 public:
  void ShowHelp(const std::string& name, int command) override {
    requests_.push_back(HelpRequest{name, command});
  }
  const std::vector<HelpRequest>& Requests() const { return requests_; }

 private:
  std::vector<HelpRequest> requests_;
};

}  // namespace taldrift
