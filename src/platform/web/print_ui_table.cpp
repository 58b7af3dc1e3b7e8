// Writes the table of controls (UiTableJson) to the file named by its one
// argument. Built for Node alongside the page: the page's build runs it and
// puts the text into the page, so that the page reads its controls without
// calling into its program first.

#include <cstdio>
#include <string>

#include "platform/web/ui_table_json.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: taldrift-ui-table OUTPUT\n", stderr);
    return 2;
  }
  const std::string json = taldrift::UiTableJson();
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(json.data(), 1, json.size(), out) == json.size();
  if (std::fclose(out) != 0 || !written) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
