#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "tests/support/mapsource_records.h"
#include "trackmap/acceptors.h"

namespace trackmap::fuzz {

using MapSourceRead = bool (*)(const std::wstring& fileName, ITrackAcceptor& tracks);

// Reads the input whole and cut short at a size the input picks, and stops
// the run on anything no sound reading gives: a file called whole that ends
// inside a record, holds a damaged track record or bears the other kind's
// signature, or called not whole when none of these holds (from memory no
// read fails, so nothing else makes a file not whole); a cut that delivers
// other than a prefix of what the whole file delivers; a position beyond
// 90 degrees of latitude or 180 of longitude, a time outside 1970 to 2106,
// or a track begun with other than type 0, no label and speed 0.
void CheckMapSourceReading(MapSourceRead read, test::PointLayout layout, ReaderInput& input, const std::uint8_t* data,
                           size_t size);

}  // namespace trackmap::fuzz
