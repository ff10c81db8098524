// The guide (README.md) and the documents of docs/: every relative link and
// picture names a file of the repository, every link to a heading names a heading
// of its file, and every document of docs/ is linked from the guide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = DCW_SOURCE_DIR;

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines that are text, not code: fenced and indented code blocks left out,
// and inline code spans blanked.
std::vector<std::string> text_lines(const std::string& markdown) {
  std::vector<std::string> lines;
  std::istringstream in(markdown);
  bool fenced = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("```")) {
      fenced = !fenced;
      continue;
    }
    if (fenced || line.starts_with("    ")) continue;
    bool code = false;
    for (char& c : line) {
      if (c == '`') code = !code;
      if (code) c = ' ';
    }
    lines.push_back(line);
  }
  return lines;
}

// Where a heading's links go, as the usual Markdown renderers name them: lower
// case, punctuation dropped, blanks as hyphens; a repeated heading gets -1, -2, ...
std::set<std::string> heading_anchors(const std::string& markdown) {
  std::set<std::string> anchors;
  for (const std::string& line : text_lines(markdown)) {
    if (!line.starts_with("#")) continue;
    const std::string text = line.substr(line.find_first_not_of('#'));
    std::string anchor;
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (std::isalnum(byte) || c == '-' || c == '_' || byte >= 0x80) {
        anchor += static_cast<char>(std::tolower(byte));
      } else if (c == ' ') {
        anchor += '-';
      }
    }
    anchor.erase(0, anchor.find_first_not_of('-'));
    std::string unique = anchor;
    for (int n = 1; anchors.contains(unique); ++n) unique = anchor + "-" + std::to_string(n);
    anchors.insert(unique);
  }
  return anchors;
}

// The targets of the links and pictures of a document: [text](target),
// ![text](target) and <img src="target">.
std::vector<std::string> link_targets(const std::string& markdown) {
  std::vector<std::string> targets;
  for (const std::string& line : text_lines(markdown)) {
    for (size_t at = line.find("]("); at != std::string::npos; at = line.find("](", at + 2)) {
      const size_t end = line.find(')', at + 2);
      if (end != std::string::npos) targets.push_back(line.substr(at + 2, end - at - 2));
    }
    const std::string src = "src=\"";
    for (size_t at = line.find(src); at != std::string::npos; at = line.find(src, at + 1)) {
      const size_t end = line.find('"', at + src.size());
      if (end != std::string::npos) {
        targets.push_back(line.substr(at + src.size(), end - at - src.size()));
      }
    }
  }
  return targets;
}

std::vector<fs::path> documents() {
  std::vector<fs::path> found = {kSource / "README.md"};
  for (const auto& entry : fs::directory_iterator(kSource / "docs")) {
    if (entry.path().extension() == ".md") found.push_back(entry.path());
  }
  std::sort(found.begin() + 1, found.end());
  return found;
}

TEST(DocumentLinks, EveryLinkAndPictureResolves) {
  const std::vector<fs::path> docs = documents();
  ASSERT_GT(docs.size(), 1u) << "no documents in docs/";
  for (const fs::path& doc : docs) {
    const std::string markdown = read_text(doc);
    ASSERT_FALSE(markdown.empty()) << doc;
    for (const std::string& target : link_targets(markdown)) {
      if (target.starts_with("http://") || target.starts_with("https://") ||
          target.starts_with("mailto:")) {
        continue;
      }
      const size_t hash = target.find('#');
      const std::string file = target.substr(0, hash);
      const fs::path linked = file.empty() ? doc : doc.parent_path() / file;
      EXPECT_TRUE(fs::exists(linked)) << doc.filename() << " links to " << target;
      if (hash == std::string::npos || !fs::exists(linked)) continue;
      const std::string anchor = target.substr(hash + 1);
      EXPECT_TRUE(heading_anchors(read_text(linked)).contains(anchor))
          << doc.filename() << " links to " << target << ", a heading " << linked.filename()
          << " does not have";
    }
  }
}

TEST(DocumentLinks, EveryDocumentIsLinkedFromTheGuide) {
  const std::vector<std::string> targets = link_targets(read_text(kSource / "README.md"));
  const std::set<std::string> linked(targets.begin(), targets.end());
  for (const fs::path& doc : documents()) {
    if (doc.filename() == "README.md") continue;
    const std::string name = "docs/" + doc.filename().string();
    EXPECT_TRUE(linked.contains(name)) << "README.md does not link to " << name;
  }
}

// The anchors are those of the renderers, so a link to a heading with
// punctuation in it resolves.
TEST(DocumentLinks, HeadingAnchorsAsRenderersMakeThem) {
  const std::set<std::string> anchors = heading_anchors(
      "# dcw2dmf\n## The overview picture (--overview)\n    # not a heading\n"
      "## Refusals, errors and stops\n## Notes\n## Notes\n");
  EXPECT_EQ(anchors, (std::set<std::string>{"dcw2dmf", "the-overview-picture---overview",
                                            "refusals-errors-and-stops", "notes", "notes-1"}));
}

}  // namespace
