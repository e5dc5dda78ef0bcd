#pragma once

#include <memory>
#include <optional>
#include <string>

#include "trackmap/acceptors.h"
#include "trackmap/tool_main.h"

namespace trackmap {

// The name of piece `number`: the base name unchanged, then the number with
// at least three digits, then ".plt" (part000.plt, part1000.plt).
std::wstring PieceName(const std::wstring& baseName, int number);

// The folder the pieces go into, as the base name gives it: all of it up to
// and with its last separator; empty for the current folder.
std::wstring PieceFolder(const std::wstring& baseName);

// The number of the piece of `baseName` that is the source file itself, if
// any. The pieces tried are those the source's own name could be (its digits
// before ".plt"), so the answer comes without reading the source.
std::optional<int> PieceNumberOfSource(const std::wstring& sourceName, const std::wstring& baseName);

// How many pieces the track makes: one for every segment with points. The
// track is read without a word on the console.
int CountPieces(const std::wstring& sourceName);

// True, after one line on the console, when a piece this run writes would be
// the source file itself: writing it would empty the track before it is read
// to its end. A track named like a piece of a higher number than it has
// segments is split as any other.
bool SourceIsAPiece(const std::wstring& sourceName, const std::wstring& baseName);

// Cuts a track into numbered piece files, one for every segment that has
// points. A piece is opened by the first point after a segment break, so a
// segment without points costs neither a file nor a number. A piece that
// cannot be written fails the run in `outcome`; the other pieces are still
// written. A piece that leads to the source by another name (a link) is not
// written at all, so the source stays whole.
class Splitter : public ITrackAcceptor {
public:
    Splitter(std::wstring baseName, std::wstring sourceName, RunOutcome& outcome)
        : baseName_(std::move(baseName)), sourceName_(std::move(sourceName)), outcome_(outcome)
    {
    }

    void BeginTrack(int, const char*, double) override { ClosePiece(); }
    void AddPoint(const Point& point, double time) override;

    // Completes the file of the open piece, if any.
    void ClosePiece() { writer_.reset(); }

private:
    std::unique_ptr<ITrackAcceptor> writer_;
    int nextNumber_ = 0;
    std::wstring baseName_;
    std::wstring sourceName_;
    RunOutcome& outcome_;
};

}  // namespace trackmap
