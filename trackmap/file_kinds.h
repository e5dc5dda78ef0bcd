#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "acceptors.h"

namespace trackmap {

// The kinds of file the tools tell apart, by the extension of the name alone.
enum class FileKind { Unknown, Gdb, Mps, Plt, Wpt, Img, Mp };

// True when the name ends in `extension` (given with its full stop), ASCII
// letters compared without regard to case. Nothing is trimmed.
bool HasExtension(std::wstring_view fileName, std::wstring_view extension);

FileKind FileKindOf(std::wstring_view fileName);

// Reads a track file of a kind that holds tracks; any other name is
// reported as an unknown track file type and nothing is read.
void ReadTrackFile(const std::wstring& fileName, ITrackAcceptor& tracks);

// Reads a map of a kind that holds one; any other name reads nothing and
// says nothing.
void ReadMapFile(const std::wstring& fileName, IMapAcceptor& map);

// The writer of the name's kind, `trackColour` going into a .plt header. An
// unknown kind is reported and gets a writer that discards everything.
std::unique_ptr<ITrackAcceptor> CreateTrackWriter(const std::wstring& fileName, int trackColour);

}  // namespace trackmap
