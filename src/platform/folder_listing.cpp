#include "platform/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "platform/dos_path.h"

namespace {

struct NameParts {
  std::string_view name_part;  // before the last "."
  std::string_view extension;  // after the last "." (empty without one)
};

NameParts split_name(std::string_view file_name) {
  const std::size_t dot = file_name.rfind('.');
  if (dot == std::string_view::npos) return NameParts{file_name, {}};
  return NameParts{file_name.substr(0, dot), file_name.substr(dot + 1)};
}

// A byte that an 8.3 entry can show: printable, no blank, no ".".
bool is_usable(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 33 && byte <= 126 && c != '.';
}

bool fits_8_3(const NameParts& parts) {
  if (parts.name_part.size() > 8 || parts.extension.size() > 3) return false;
  if (!std::all_of(parts.name_part.begin(), parts.name_part.end(), is_usable)) return false;
  return std::all_of(parts.extension.begin(), parts.extension.end(), is_usable);
}

std::string padded(std::string_view text, std::size_t width) {
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  return field;
}

std::string entry_text_of(std::string_view name_part, std::string_view extension) {
  return padded(name_part, 8) + "." + padded(extension, 3);
}

// The stem of a short form: the name part's first usable characters, an
// unusable byte shown as "_", cut to leave room for "~" and the number.
std::string short_stem(std::string_view name_part, int number) {
  const std::size_t room = 8 - 1 - std::to_string(number).size();
  std::string stem(name_part.substr(0, std::min<std::size_t>(room, 6)));
  for (char& c : stem) {
    if (!is_usable(c)) c = '_';
  }
  return stem;
}

std::string short_entry_text(const NameParts& parts, int number) {
  std::string extension(parts.extension.substr(0, 3));
  for (char& c : extension) {
    if (!is_usable(c)) c = '_';
  }
  return entry_text_of(short_stem(parts.name_part, number) + "~" + std::to_string(number),
                       extension);
}

char lower_ascii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
  }
  return true;
}

// The folder to read, the path text that a file name of it follows, and the name
// prefix that the pattern's last part gives.
struct ListingPattern {
  std::string folder;
  std::string folder_part;
  std::string prefix;
};

// The pattern is the map folder text followed by "*.map"; since "*.map" holds no
// separator, its folder part and prefix come from the map folder text alone.
ListingPattern pattern_of(const std::string& map_folder) {
  std::string folder_part = map_folder_part(map_folder);
  std::string prefix = host_path(map_folder).substr(folder_part.size());
  std::string folder = folder_part.empty() ? std::string(".") : folder_part;
  return ListingPattern{std::move(folder), std::move(folder_part), std::move(prefix)};
}

// Whether the name begins as the prefix says: its characters in any letter case,
// "?" standing for any one character (or none, past the name's end) and "*" for
// whatever follows, as in the system's own file name patterns.
bool begins_as(std::string_view file_name, std::string_view prefix) {
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (prefix[i] == '*') return true;
    if (prefix[i] == '?') continue;
    if (i >= file_name.size() || lower_ascii(file_name[i]) != lower_ascii(prefix[i])) return false;
  }
  return true;
}

bool matches(std::string_view file_name, std::string_view prefix) {
  if (file_name.empty() || file_name[0] == '.') return false;
  if (!begins_as(file_name, prefix)) return false;
  const std::size_t dot = file_name.rfind('.');
  return dot != std::string_view::npos && equal_ignoring_case(file_name.substr(dot + 1), "map");
}

// Ordinary files and folders, symbolic links followed; nothing else.
bool is_listable(const ListingPattern& pattern, const std::string& file_name) {
  struct stat status {};
  if (::stat((pattern.folder_part + file_name).c_str(), &status) != 0) return false;
  return S_ISREG(status.st_mode) || S_ISDIR(status.st_mode);
}

std::vector<std::string> matching_names(const ListingPattern& pattern) {
  std::vector<std::string> names;
  DIR* folder = ::opendir(pattern.folder.c_str());
  if (folder == nullptr) return names;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string file_name = entry->d_name;
    if (matches(file_name, pattern.prefix) && is_listable(pattern, file_name)) {
      names.push_back(file_name);
    }
  }
  ::closedir(folder);
  std::sort(names.begin(), names.end());
  return names;
}

// Entry texts for the names in listing order. A short form takes the lowest
// number that its stem and extension do not already show, so that no two
// entries of one listing read alike.
std::vector<ListedName> entries_for(const std::vector<std::string>& names) {
  std::set<std::string> taken;
  for (const std::string& file_name : names) {
    if (fits_8_3(split_name(file_name))) taken.insert(entry_text_for(file_name));
  }
  std::vector<ListedName> listing;
  std::map<std::string, int> last_number;  // per short form without its number
  for (const std::string& file_name : names) {
    const NameParts parts = split_name(file_name);
    if (fits_8_3(parts)) {
      listing.push_back(ListedName{entry_text_for(file_name), file_name});
      continue;
    }
    int& number = last_number[short_entry_text(parts, 1)];
    std::string text;
    do {
      text = short_entry_text(parts, ++number);
    } while (taken.count(text) != 0);
    taken.insert(text);
    listing.push_back(ListedName{text, file_name});
  }
  return listing;
}

}  // namespace

std::string entry_text_for(const std::string& file_name) {
  const NameParts parts = split_name(file_name);
  if (fits_8_3(parts)) return entry_text_of(parts.name_part, parts.extension);
  return short_entry_text(parts, 1);
}

std::vector<ListedName> list_map_folder(const std::string& map_folder) {
  return entries_for(matching_names(pattern_of(map_folder)));
}
