#include "mapsource_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "byte_cursor.h"
#include "platform/binary_file.h"
#include "platform/console.h"

namespace trackmap {

namespace {

constexpr size_t kSignatureBytes = 6;
constexpr size_t kFrameBytes = 5;  // length (4) and kind (1)
constexpr std::uint8_t kKindApplication = 'A';
constexpr std::uint8_t kKindTrack = 'T';
// The program that wrote the file puts its name and a zero byte after its 'A'
// record, outside the record's length: MapSource always, and BaseCamp, whose
// .gdb files would otherwise end in a record that runs past the end of the
// file and count as cut short. Compared without regard to case.
constexpr const char* kApplicationTrailers[] = {"mapsource", "basecamp"};
constexpr size_t kLongestTrailerBytes = sizeof "mapsource";
constexpr int kProgressEveryPoints = 1000;
// A .gdb point takes at most 40 bytes, an .mps point 31.
constexpr size_t kLargestPointBytes = 40;
constexpr size_t kTrackFieldsBytes = 1 + 4 + 4;  // display flag, colour, point count
// Track records are read through a window of this size, so that a record of
// any length, even one whose length field is damaged, takes constant memory.
constexpr size_t kWindowBytes = 64 * 1024;

struct StoredPoint {
    std::int32_t latSemicircles = 0;
    std::int32_t lngSemicircles = 0;
    bool hasTime = false;
    std::uint32_t unixSeconds = 0;
};

using PointReader = bool (*)(ByteCursor& in, StoredPoint& point);

// What tells the two kinds apart.
struct MapSourceKind {
    PointReader readPoint;
    const char* name;  // as the refusal of the other kind names it
    const char* signature;  // five letters; the zero byte after them completes it
    const MapSourceKind* other;
};

bool BeginsWithSignature(const BinaryFile& file, const MapSourceKind& kind)
{
    unsigned char signature[kSignatureBytes];
    return file.ReadAt(0, signature, sizeof signature) == sizeof signature &&
           std::memcmp(signature, kind.signature, sizeof signature) == 0;
}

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

// A latitude beyond the poles is damage, never a position. Every longitude
// that 32 bits of semicircles hold lies in [-180, 180) degrees.
bool LatitudeOnTheEarth(std::int32_t semicircles)
{
    constexpr std::int32_t kQuarterCircle = 1 << 30;
    return semicircles >= -kQuarterCircle && semicircles <= kQuarterCircle;
}

double SemicirclesToDegrees(std::int32_t semicircles)
{
    // Both steps are exact in double precision.
    return static_cast<double>(semicircles) * 180 / 2147483648.0;
}

// The length of the trailer that `bytes` begin with, zero byte included; 0
// when they begin with none.
size_t ApplicationTrailerBytes(const unsigned char* bytes, size_t size)
{
    for (const char* trailer : kApplicationTrailers) {
        const size_t length = std::strlen(trailer) + 1;
        size_t i = 0;
        for (; i < length && i < size; ++i) {
            unsigned char c = bytes[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<unsigned char>(c - 'A' + 'a');
            if (c != static_cast<unsigned char>(trailer[i]))
                break;
        }
        if (i == length)
            return length;
    }
    return 0;
}

// The bytes [begin, end) of the file, read front to back through a window
// in `buffer`, which is kept from record to record.
class RecordWindow {
public:
    RecordWindow(const BinaryFile& file, std::uint64_t begin, std::uint64_t end,
                 std::vector<unsigned char>& buffer)
        : file_(file), next_(begin), end_(end), buffer_(buffer)
    {
        buffer_.resize(kWindowBytes);
    }

    // The bytes in the window, at least `wanted` of them unless the record
    // ends first. They stay in the window until Consume passes over them.
    ByteCursor Bytes(size_t wanted)
    {
        if (filled_ - used_ < wanted)
            Refill();
        return ByteCursor(buffer_.data() + used_, filled_ - used_);
    }

    void Consume(size_t count) { used_ += count; }

    // Bytes the file holds could not be read.
    bool ReadFailed() const { return readFailed_; }

    // Moves past the next zero byte; false when the record has none.
    bool SkipText()
    {
        for (;;) {
            const unsigned char* begin = buffer_.data() + used_;
            const void* zero = std::memchr(begin, 0, filled_ - used_);
            if (zero) {
                used_ += static_cast<size_t>(static_cast<const unsigned char*>(zero) - begin) + 1;
                return true;
            }
            used_ = filled_;
            if (!Refill())
                return false;
        }
    }

private:
    // Keeps what is not consumed and reads on behind it; false when nothing
    // more could be read.
    bool Refill()
    {
        const size_t kept = filled_ - used_;
        std::memmove(buffer_.data(), buffer_.data() + used_, kept);
        used_ = 0;
        filled_ = kept;
        const size_t wanted = static_cast<size_t>(std::min<std::uint64_t>(buffer_.size() - kept, end_ - next_));
        const size_t got = wanted ? file_.ReadAt(next_, buffer_.data() + kept, wanted) : 0;
        if (got < wanted) {
            // The record lies within the file, so this is no early end.
            readFailed_ = true;
            end_ = next_ + got;
        }
        next_ += got;
        filled_ += got;
        return got != 0;
    }

    const BinaryFile& file_;
    std::uint64_t next_;  // where the window's next bytes come from
    std::uint64_t end_;
    std::vector<unsigned char>& buffer_;
    size_t used_ = 0;    // consumed bytes at the window's front
    size_t filled_ = 0;  // bytes in the window
    bool readFailed_ = false;
};

// What makes a track record damaged though the file holds all of it.
enum class TrackFault { kNone, kPointsPastTheRecord, kOffTheEarth };

class MapSourceReader {
public:
    MapSourceReader(const MapSourceKind& kind, ITrackAcceptor& tracks) : kind_(kind), tracks_(tracks) {}

    bool Read(const std::wstring& fileName);

private:
    bool ReadFrame(std::uint32_t& length, std::uint8_t& kind);
    TrackFault ReadTrackRecord(RecordWindow& record);
    void CountPoint();

    const MapSourceKind& kind_;
    ITrackAcceptor& tracks_;
    BinaryFile file_;
    std::uint64_t fileSize_ = 0;
    std::uint64_t offset_ = 0;  // where the next read starts
    std::vector<unsigned char> window_;
    int count_ = 0;
    bool readFailed_ = false;
    bool cutShort_ = false;  // the file ends inside its signature or a record
    TrackFault fault_ = TrackFault::kNone;  // the first found
};

bool MapSourceReader::Read(const std::wstring& fileName)
{
    if (!file_.Open(fileName)) {
        WideOut() << "Cannot open file " << fileName << "\n";
        return false;
    }
    fileSize_ = file_.Size();
    // Only the other kind's signature is examined: a file renamed from one
    // kind to the other reads as garbage records, while a file of no
    // MapSource kind at all is read as records as far as its lengths lead.
    if (BeginsWithSignature(file_, *kind_.other)) {
        WideOut() << "File " << fileName << " is " << kind_.other->name << " file, not "
                  << kind_.name << " file\n";
        return false;
    }
    offset_ = kSignatureBytes;
    cutShort_ = fileSize_ < kSignatureBytes;

    // Each turn moves forward by at least a frame, so the loop ends. A record
    // that claims more bytes than the file holds ends the reading once what
    // it does hold has been read: a copy or download cut short looks so.
    std::uint32_t length;
    std::uint8_t kind;
    while (ReadFrame(length, kind)) {
        const std::uint64_t available = fileSize_ - offset_;
        const bool complete = length <= available;
        if (kind == kKindTrack) {
            RecordWindow record(file_, offset_, offset_ + (complete ? length : available), window_);
            const TrackFault fault = ReadTrackRecord(record);
            readFailed_ = readFailed_ || record.ReadFailed();
            // Points that run past a record cut short are the cut's doing.
            if (fault_ == TrackFault::kNone && (complete || fault == TrackFault::kOffTheEarth))
                fault_ = fault;
        }
        if (!complete) {
            cutShort_ = true;
            break;
        }
        offset_ += length;
        if (kind == kKindApplication) {
            unsigned char trailer[kLongestTrailerBytes];
            const size_t got = file_.ReadAt(offset_, trailer, sizeof trailer);
            offset_ += ApplicationTrailerBytes(trailer, got);
        }
    }
    WideOut() << "Read " << count_ << " points\n";
    // What was read stays delivered; the line and the result say that the
    // file was meant to hold more, or that it holds garbage.
    if (cutShort_)
        WideOut() << "File " << fileName << " is cut short\n";
    else if (fault_ == TrackFault::kPointsPastTheRecord)
        WideOut() << "File " << fileName << " is damaged: a track's points run past the end of its record\n";
    else if (fault_ == TrackFault::kOffTheEarth)
        WideOut() << "File " << fileName << " is damaged: a track point lies beyond a pole\n";
    return !readFailed_ && !cutShort_ && fault_ == TrackFault::kNone;
}

bool MapSourceReader::ReadFrame(std::uint32_t& length, std::uint8_t& kind)
{
    unsigned char frame[kFrameBytes];
    if (offset_ >= fileSize_)
        return false;
    if (fileSize_ - offset_ < sizeof frame) {
        cutShort_ = true;
        return false;
    }
    if (file_.ReadAt(offset_, frame, sizeof frame) != sizeof frame) {
        readFailed_ = true;
        return false;
    }
    ByteCursor in(frame, sizeof frame);
    in.ReadU32(length);
    in.ReadU8(kind);
    offset_ += sizeof frame;
    return true;
}

// The record's own length bounds it: a field or point that does not lie
// whole inside it, or a position off the earth, ends the record as damaged,
// and the next record follows at its declared end.
TrackFault MapSourceReader::ReadTrackRecord(RecordWindow& record)
{
    // The name is not used, so it is taken at any length.
    if (!record.SkipText())
        return TrackFault::kPointsPastTheRecord;
    ByteCursor fields = record.Bytes(kTrackFieldsBytes);
    std::uint32_t pointCount;
    if (!fields.Skip(1 + 4) /* display flag, colour */ || !fields.ReadU32(pointCount))
        return TrackFault::kPointsPastTheRecord;
    record.Consume(fields.Offset());
    StoredPoint point;
    for (std::uint32_t i = 0; i < pointCount; ++i) {
        ByteCursor bytes = record.Bytes(kLargestPointBytes);
        if (!kind_.readPoint(bytes, point))
            return TrackFault::kPointsPastTheRecord;
        if (point.hasTime && !LatitudeOnTheEarth(point.latSemicircles))
            return TrackFault::kOffTheEarth;
        record.Consume(bytes.Offset());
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
    return TrackFault::kNone;
}

void MapSourceReader::CountPoint()
{
    ++count_;
    if (count_ % kProgressEveryPoints == 0)
        WideOut() << count_ << " points \r";
}

}  // namespace

namespace {
const MapSourceKind kKinds[] = {
    {ReadGdbPoint, "a .gdb", "MsRcf", &kKinds[1]},
    {ReadMpsPoint, "an .mps", "MsRcd", &kKinds[0]},
};

// Read before a run makes its output, so that a file the reader refuses
// unread leaves an earlier output as it was.
bool OpensAs(const MapSourceKind& kind, const std::wstring& fileName)
{
    BinaryFile file;
    unsigned char byte = 0;
    return file.Open(fileName) && (file.Size() == 0 || file.ReadAt(0, &byte, 1) == 1) &&
           !BeginsWithSignature(file, *kind.other);
}

}  // namespace

bool GdbFileOpens(const std::wstring& fileName) { return OpensAs(kKinds[0], fileName); }

bool MpsFileOpens(const std::wstring& fileName) { return OpensAs(kKinds[1], fileName); }

bool ReadGdbFile(const std::wstring& fileName, ITrackAcceptor& tracks)
{
    return MapSourceReader(kKinds[0], tracks).Read(fileName);
}

bool ReadMpsFile(const std::wstring& fileName, ITrackAcceptor& tracks)
{
    return MapSourceReader(kKinds[1], tracks).Read(fileName);
}

}  // namespace trackmap
