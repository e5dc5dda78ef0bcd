#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "acceptors.h"
#include "output_file.h"
#include "wpt_writer.h"

namespace trackmap {

// The kinds of file the tools tell apart, by the extension of the name alone.
enum class FileKind { Unknown, Gdb, Mps, Plt, Wpt, Img, Mp };

// True when the name ends in `extension` (given with its full stop), ASCII
// letters compared without regard to case. Nothing is trimmed.
bool HasExtension(std::wstring_view fileName, std::wstring_view extension);

FileKind FileKindOf(std::wstring_view fileName);

// The readers below return whether the file was read whole: false for a
// name of no kind they read, a file that cannot be opened, or one that could
// not be read to its end, each reported as its reader says.

// Reads a track file of a kind that holds tracks; any other name is
// reported as an unknown track file type and nothing is read.
bool ReadTrackFile(const std::wstring& fileName, ITrackAcceptor& tracks);

// Reads a map of a kind that holds one; any other name reads nothing and
// says nothing.
bool ReadMapFile(const std::wstring& fileName, IMapAcceptor& map);

// Whether a reading above would get past opening the file: the name is of a
// kind it reads and the file's first byte can be read. When not, that reading
// is made all the same, for the message that says why, and the answer is
// false. A run asks before it makes its output, so that an input it cannot
// even open leaves the output of an earlier run as it was.
bool TrackFileOpens(const std::wstring& fileName);
bool SourceFileOpens(const std::wstring& fileName);

// Whether CreateTrackWriter, or CreateOutputWriters, writes a file of the
// name's kind; when not, false after the message they would give. A run asks
// before it reads anything, since nothing asked for could come of it.
bool KnownTrackOutput(const std::wstring& fileName);
bool KnownOutput(const std::wstring& fileName);

// The writer of the name's kind, `trackColour` going into a .plt header. An
// unknown kind is reported and gets a writer that discards everything. A
// file that cannot be created is reported too; its writer accepts every call
// and writes nothing. `state`, when given, tells which of these came about.
std::unique_ptr<ITrackAcceptor> CreateTrackWriter(const std::wstring& fileName, int trackColour,
                                                  OutputState* state = nullptr);

// Reads tracks and waypoints from any kind that holds either: .plt, .gdb
// and .mps tracks, .wpt waypoints, .mp polylines as tracks and point objects
// as waypoints. Either acceptor may be null: the file is still read to the
// end, with all its messages, and what would go there is dropped. Any other
// name is reported as an unknown file type and nothing is read.
bool ReadSourceFile(const std::wstring& fileName, IPointAcceptor* points, ITrackAcceptor* tracks);

// The writers made for one output file, seen as a track output and a
// waypoint output, either of which may be absent (a .mp writer is both).
// Owns them; destroying it destroys each writer once, which completes the file.
class OutputWriters {
public:
    ITrackAcceptor* tracks() const { return tracks_; }
    IPointAcceptor* points() const { return points_; }
    OutputState state() const { return state_; }

private:
    friend OutputWriters CreateOutputWriters(const std::wstring&, int, bool);

    std::unique_ptr<ITrackAcceptor> trackWriter_;
    std::unique_ptr<WPTWriter> waypointWriter_;  // has no virtual destructor
    ITrackAcceptor* tracks_ = nullptr;
    IPointAcceptor* points_ = nullptr;
    OutputState state_ = OutputState::UnknownKind;
};

// The writers of the name's kind: .mp both outputs, .plt tracks only, .wpt
// waypoints only. With `append` an existing file keeps its content and the
// new tracks and waypoints follow it. Any other name is reported as an
// unknown file type and gets no output at all; a file that cannot be created
// is reported as by CreateTrackWriter, and so is an existing file to be
// appended to that cannot be read, which is left as it is.
OutputWriters CreateOutputWriters(const std::wstring& fileName, int trackColour, bool append);

}  // namespace trackmap
