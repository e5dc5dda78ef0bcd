#pragma once

#include <memory>
#include <string>

#include "trackmap/acceptors.h"

namespace trackmap {

// The name of piece `number`: the base name unchanged, then the number with
// at least three digits, then ".plt" (part000.plt, part1000.plt).
std::wstring PieceName(const std::wstring& baseName, int number);

// Cuts a track into numbered piece files, one for every segment that has
// points. A piece is opened by the first point after a segment break, so a
// segment without points costs neither a file nor a number. A piece whose
// name leads to the source being read is not written: its points are lost,
// as those of a piece that cannot be created, and the source stays whole.
class Splitter : public ITrackAcceptor {
public:
    Splitter(std::wstring baseName, std::wstring sourceName)
        : baseName_(std::move(baseName)), sourceName_(std::move(sourceName))
    {
    }

    void BeginTrack(int, const char*, double) override { ClosePiece(); }
    void AddPoint(const Point& point, double time) override;

    // Completes the file of the open piece, if any.
    void ClosePiece() { writer_.reset(); }

    int piecesOpened() const { return nextNumber_; }
    int piecesCreated() const { return piecesCreated_; }

private:
    std::unique_ptr<ITrackAcceptor> writer_;
    int nextNumber_ = 0;
    int piecesCreated_ = 0;
    std::wstring baseName_;
    std::wstring sourceName_;
};

}  // namespace trackmap
