#pragma once

#include <string>

#include "acceptors.h"

namespace trackmap {

// What ReadMpFile reads and where it delivers: polylines go to `tracks` and
// `map`, point objects to `points` and `map`. Acceptors are borrowed; any of
// them may be null, and only those set are called.
struct MpReader {
    explicit MpReader(const std::wstring& name) : fileName(name) {}

    std::wstring fileName;
    ITrackAcceptor* tracks = nullptr;
    IPointAcceptor* points = nullptr;
    IMapAcceptor* map = nullptr;
};

// Reads a Polish-format map (.mp) from start to end. Coordinates are taken
// as stored. Each point section read is counted program-wide and the count
// written to the narrow standard output. False when the file could not be
// opened or not be read to its end; sections and keys it does not know, and
// values it cannot read, are passed over, and no failure.
bool ReadMpFile(const MpReader& reader);

// One wide character per byte of the label, same numeric value, at most the
// first kMaxWideLabelChars of them, into `wide`, whose storage serves label
// after label.
constexpr size_t kMaxWideLabelChars = 999;
void WidenLabel(const char* label, std::wstring& wide);

}  // namespace trackmap
