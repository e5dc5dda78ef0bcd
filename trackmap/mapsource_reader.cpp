#include "mapsource_reader.h"

#include <cstdint>
#include <vector>

#include "byte_cursor.h"
#include "platform/binary_file.h"
#include "platform/console.h"

namespace trackmap {

namespace {

constexpr std::uint64_t kSignatureBytes = 6;
constexpr size_t kFrameBytes = 5;  // length (4) and kind (1)
constexpr std::uint8_t kKindApplication = 'A';
constexpr std::uint8_t kKindTrack = 'T';
// MapSource writes "MapSource" and a zero byte after its 'A' record, outside
// the record's length.
constexpr char kApplicationTrailer[] = "mapsource";
constexpr size_t kApplicationTrailerBytes = sizeof kApplicationTrailer;
constexpr int kProgressEveryPoints = 1000;

struct StoredPoint {
    std::int32_t latSemicircles = 0;
    std::int32_t lngSemicircles = 0;
    bool hasTime = false;
    std::uint32_t unixSeconds = 0;
};

using PointLayout = bool (*)(ByteCursor& in, StoredPoint& point);

// A flag byte, and when it is nonzero the `valueBytes` that follow it.
bool SkipOptional(ByteCursor& in, size_t valueBytes)
{
    std::uint8_t present;
    return in.ReadU8(present) && (!present || in.Skip(valueBytes));
}

// .gdb: every value after the position is present only when its flag is set.
bool ReadGdbPoint(ByteCursor& in, StoredPoint& point)
{
    std::uint8_t timePresent;
    if (!in.ReadI32(point.latSemicircles) || !in.ReadI32(point.lngSemicircles) ||
        !SkipOptional(in, 8) /* altitude */ || !in.ReadU8(timePresent))
        return false;
    point.hasTime = timePresent != 0;
    if (point.hasTime && !in.ReadU32(point.unixSeconds))
        return false;
    return SkipOptional(in, 8) /* depth */ && SkipOptional(in, 8) /* temperature */;
}

// .mps: 31 bytes, every field present whatever its flag says.
bool ReadMpsPoint(ByteCursor& in, StoredPoint& point)
{
    std::uint8_t timePresent;
    if (!in.ReadI32(point.latSemicircles) || !in.ReadI32(point.lngSemicircles) ||
        !in.Skip(1 + 8) /* altitude flag and value */ || !in.ReadU8(timePresent) ||
        !in.ReadU32(point.unixSeconds) || !in.Skip(1 + 8) /* depth flag and value */)
        return false;
    point.hasTime = timePresent != 0;
    return true;
}

double SemicirclesToDegrees(std::int32_t semicircles)
{
    // Both steps are exact in double precision.
    return static_cast<double>(semicircles) * 180 / 2147483648.0;
}

bool IsApplicationTrailer(const unsigned char (&bytes)[kApplicationTrailerBytes])
{
    for (size_t i = 0; i < kApplicationTrailerBytes; ++i) {
        unsigned char c = bytes[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<unsigned char>(c - 'A' + 'a');
        if (c != static_cast<unsigned char>(kApplicationTrailer[i]))
            return false;
    }
    return true;
}

class MapSourceReader {
public:
    MapSourceReader(PointLayout readPoint, ITrackAcceptor& tracks)
        : readPoint_(readPoint), tracks_(tracks)
    {
    }

    void Read(const std::wstring& fileName);

private:
    bool ReadFrame(std::uint32_t& length, std::uint8_t& kind);
    void ReadTrackRecord(ByteCursor record);
    void CountPoint();

    PointLayout readPoint_;
    ITrackAcceptor& tracks_;
    BinaryFile file_;
    std::uint64_t fileSize_ = 0;
    std::uint64_t offset_ = 0;  // where the next read starts
    std::vector<unsigned char> record_;
    int count_ = 0;
};

void MapSourceReader::Read(const std::wstring& fileName)
{
    if (!file_.Open(fileName)) {
        WideOut() << "Cannot open file " << fileName << "\n";
        return;
    }
    fileSize_ = file_.Size();
    offset_ = kSignatureBytes;  // not examined: any file is read as records

    // Each turn moves forward by at least a frame, so the loop ends. A record
    // that claims more bytes than the file holds ends the reading once what
    // it does hold has been read.
    std::uint32_t length;
    std::uint8_t kind;
    while (ReadFrame(length, kind)) {
        const std::uint64_t available = fileSize_ - offset_;
        const bool complete = length <= available;
        if (kind == kKindTrack) {
            record_.resize(static_cast<size_t>(complete ? length : available));
            if (file_.ReadAt(offset_, record_.data(), record_.size()) != record_.size())
                break;
            ReadTrackRecord(ByteCursor(record_.data(), record_.size()));
        }
        if (!complete)
            break;
        offset_ += length;
        if (kind == kKindApplication) {
            unsigned char trailer[kApplicationTrailerBytes];
            if (file_.ReadAt(offset_, trailer, sizeof trailer) == sizeof trailer &&
                IsApplicationTrailer(trailer))
                offset_ += sizeof trailer;
        }
    }
    WideOut() << "Read " << count_ << " points\n";
}

bool MapSourceReader::ReadFrame(std::uint32_t& length, std::uint8_t& kind)
{
    unsigned char frame[kFrameBytes];
    if (offset_ >= fileSize_ || file_.ReadAt(offset_, frame, sizeof frame) != sizeof frame)
        return false;
    ByteCursor in(frame, sizeof frame);
    in.ReadU32(length);
    in.ReadU8(kind);
    offset_ += sizeof frame;
    return offset_ <= fileSize_;
}

// The record's own length bounds it: a point that does not lie whole inside
// it ends the record, and the next record follows at its declared end.
void MapSourceReader::ReadTrackRecord(ByteCursor record)
{
    std::string_view name;  // not used; taken at any length
    std::uint32_t pointCount;
    if (!record.ReadCString(name) || !record.Skip(1 + 4) /* display flag, colour */ ||
        !record.ReadU32(pointCount))
        return;
    StoredPoint point;
    for (std::uint32_t i = 0; i < pointCount && readPoint_(record, point); ++i) {
        if (point.hasTime) {
            // A record whose first point has no time continues the last track.
            if (i == 0)
                tracks_.BeginTrack(0, "", 0.0);
            tracks_.AddPoint(Point{SemicirclesToDegrees(point.latSemicircles),
                                   SemicirclesToDegrees(point.lngSemicircles)},
                             TrackTimeFromUnixSeconds(point.unixSeconds));
        }
        CountPoint();
    }
}

void MapSourceReader::CountPoint()
{
    ++count_;
    if (count_ % kProgressEveryPoints == 0)
        WideOut() << count_ << " points \r";
}

}  // namespace

void ReadGdbFile(const std::wstring& fileName, ITrackAcceptor& tracks)
{
    MapSourceReader(ReadGdbPoint, tracks).Read(fileName);
}

void ReadMpsFile(const std::wstring& fileName, ITrackAcceptor& tracks)
{
    MapSourceReader(ReadMpsPoint, tracks).Read(fileName);
}

}  // namespace trackmap
