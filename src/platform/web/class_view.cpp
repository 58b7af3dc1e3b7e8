#include "platform/web/class_view.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "session/flight_record.h"
#include "session/json_text.h"

namespace taldrift {

namespace {

// What a Mac's zip leaves beside the files; passed over as hidden files are.
constexpr std::string_view kMacZipFolder = "__MACOSX";

// The part of path up to and with the first hidden name in it (a name that
// begins with a dot, or a Mac zip's folder), or empty when there is none.
// The folder walk passes over such an entry whole, so it counts once however
// many files it holds.
std::string HiddenPart(std::string_view path) {
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view name = path.substr(start, end - start);
    if ((!name.empty() && name.front() == '.') || name == kMacZipFolder) {
      return std::string(path.substr(0, end));
    }
    start = end + 1;
  }
  return {};
}

void AppendCells(std::string& out, const std::vector<std::string>& cells) {
  out += '[';
  for (std::size_t k = 0; k < cells.size(); ++k) {
    if (k > 0) out += ',';
    AppendJsonString(out, cells[k]);
  }
  out += ']';
}

}  // namespace

void ClassView::Add(const std::string& path, std::string bytes, double modifiedMs, bool inFolder) {
  ClassFile file;
  file.name = path;
  file.found = inFolder;
  if (bytes.size() > kMaxRecordBytes + 1) bytes.resize(kMaxRecordBytes + 1);
  file.bytes = std::move(bytes);
  file.modified =
      std::isfinite(modifiedMs) ? static_cast<std::int64_t>(std::floor(modifiedMs / 1000)) : 0;
  if (!inFolder) {
    groups_.push_back({{}, {std::move(file)}});
    return;
  }
  const std::string folder = path.substr(0, path.find('/'));
  auto group = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) {
    return !g.folder.empty() && g.folder == folder;
  });
  if (group == groups_.end()) {
    groups_.push_back({folder, {}});
    group = groups_.end() - 1;
  }
  const std::string hidden = HiddenPart(path);
  if (!hidden.empty()) {
    const bool counted = std::any_of(group->files.begin(), group->files.end(),
                                     [&](const ClassFile& f) { return f.name == hidden; });
    if (counted) return;
    file = ClassFile{};
    file.name = hidden;
    file.passedOver = true;
  }
  group->files.push_back(std::move(file));
}

void ClassView::Clear() { groups_.clear(); }

std::vector<ClassFile> ClassView::Files() const {
  std::vector<ClassFile> files;
  for (const Group& group : groups_) {
    std::vector<ClassFile> part = group.files;
    std::sort(part.begin(), part.end(),
              [](const ClassFile& a, const ClassFile& b) { return a.name < b.name; });
    files.insert(files.end(), part.begin(), part.end());
  }
  return files;
}

std::string ClassView::Json() const {
  const ClassCheck check = CheckClass(Files());
  const std::vector<std::vector<std::string>> cells = ClassCells(check);
  std::string out = "{\"columns\":";
  AppendCells(out, cells.front());
  out += ",\"rows\":[";
  for (std::size_t k = 1; k < cells.size(); ++k) {
    if (k > 1) out += ',';
    AppendCells(out, cells[k]);
  }
  out += "],\"verdictColumn\":";
  out += std::to_string(kVerdictColumn);
  out += ",\"summary\":";
  AppendJsonString(out, ClassSummary(check));
  out += ",\"csv\":";
  AppendJsonString(out, ClassCsv(check));
  out += '}';
  return out;
}

}  // namespace taldrift
