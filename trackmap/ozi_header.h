#pragma once

#include "datum.h"
#include "text/line_reader.h"

namespace trackmap {

// Reads the `headerLines` header lines of an OziExplorer file and returns
// the datum its second line names (the default datum when the file is
// shorter). FindDatum reports the choice on the console.
const Datum& ReadOziHeader(LineReader& lines, int headerLines);

}  // namespace trackmap
