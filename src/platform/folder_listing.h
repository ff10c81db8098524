#pragma once
// Lists the source map files of a map folder: the names matching the map folder
// text followed by "*.map". The pattern's folder part is listed; the pattern's
// last part (after the last separator) is a name prefix. Extension MAP in any
// letter case, hidden (dot) files left out, ordinary files and folders, ordered by
// name. Each name gets its 12-character entry text; the real name is kept beside it.
#include <string>
#include <vector>

struct ListedName {
  std::string entry_text;  // 12 characters: name part padded to 8, ".", extension padded to 3
  std::string file_name;   // the real file name in the folder, to append to the map folder
};

// Empty when nothing matches or the folder does not exist.
std::vector<ListedName> list_map_folder(const std::string& map_folder);

// The 12-character entry text of a file name (short form for names beyond 8.3).
std::string entry_text_for(const std::string& file_name);
