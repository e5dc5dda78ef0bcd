#pragma once

#include <string>

#include "datum.h"
#include "text/line_reader.h"

namespace trackmap {

// Reads the `headerLines` header lines of an OziExplorer file and returns
// the datum its second line names (the default datum when the file is
// shorter). FindDatum reports the choice on the console.
const Datum& ReadOziHeader(LineReader& lines, int headerLines);

// The datum whose conversion the second line of an existing OziExplorer
// file asks its readers for, found without a word on the console; null when
// the file cannot be read, its first two lines do not fit in its first 4 KB,
// or its readers take it as WGS 84 unchanged.
const Datum* ConvertingDatumOfOziFile(const std::wstring& fileName);

}  // namespace trackmap
