#pragma once

#include <memory>
#include <string>

#include "trackmap/acceptors.h"
#include "trackmap/tool_main.h"

namespace trackmap {

// The name of piece `number`: the base name unchanged, then the number with
// at least three digits, then ".plt" (part000.plt, part1000.plt).
std::wstring PieceName(const std::wstring& baseName, int number);

// True, after one line on the console, when a piece of `baseName` would be
// the source file itself: writing it would empty the track before it is read
// to its end. The pieces tried are those the source's own name could be (its
// digits before ".plt"), so the answer comes before the source is read.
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
