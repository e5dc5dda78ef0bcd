#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wayloom {

// The names of the files in `folder` (empty: the current one; otherwise
// ending in a separator) that the command interpreter's
// del "<folder><start>*<extension>" deletes. It matches case-blind and, on
// Windows, the short 8.3 names too, so "*.plt" also takes "x.pltx"; where
// there are no short names, a name whose last extension merely begins with
// `extension` is taken as well, as one would be there. Folders are left
// out: del deletes none. A folder that cannot be read gives none.
std::vector<std::wstring> FilesDelMatches(const std::wstring& folder, std::wstring_view start,
                                          std::wstring_view extension);

}  // namespace wayloom
