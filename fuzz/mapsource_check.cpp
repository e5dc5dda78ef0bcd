#include "mapsource_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "tests/support/mapsource_records.h"

namespace trackmap::fuzz {

namespace {

struct Call {
    bool begin;
    double lat, lng, time;
    bool operator==(const Call& other) const
    {
        return begin == other.begin && lat == other.lat && lng == other.lng && time == other.time;
    }
};

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "MapSource reading: %s\n", what);
    std::abort();
}

// Records the calls and checks each as it comes.
class CheckedTracks : public ITrackAcceptor {
public:
    explicit CheckedTracks(std::vector<Call>& calls) : calls_(calls) { calls_.clear(); }

    void BeginTrack(int type, const char* label, double speed) override
    {
        if (type != 0 || !label || *label || speed != 0.0)
            Fail("a track begun with other than type 0, no label and speed 0");
        calls_.push_back({true, 0, 0, 0});
    }

    void AddPoint(const Point& point, double time) override
    {
        constexpr double kFirstDay = 25569.0;  // 1970-01-01
        constexpr double kDayAfterLast = kFirstDay + 49711;  // 2^32 - 1 seconds are 49710.3 days
        if (!(point.lat >= -90 && point.lat <= 90 && point.lng >= -180 && point.lng <= 180))
            Fail("a position off the earth");
        if (!(time >= kFirstDay && time < kDayAfterLast))
            Fail("a time outside what 32 bits of seconds since 1970 hold");
        calls_.push_back({false, point.lat, point.lng, time});
    }

private:
    std::vector<Call>& calls_;
};

bool Read(MapSourceRead read, ReaderInput& input, std::string_view bytes, std::vector<Call>& calls)
{
    CheckedTracks tracks(calls);
    return read(input.Serve(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), tracks);
}

}  // namespace

void CheckMapSourceReading(MapSourceRead read, test::PointLayout layout, ReaderInput& input, const std::uint8_t* data,
                           size_t size)
{
    static std::vector<Call> whole, cut;  // kept from input to input: no allocation per run
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const test::MapSourceRecords records = test::WalkMapSourceRecords(bytes, layout);
    const bool readWhole = records.ReadWhole(size);
    if (Read(read, input, bytes, whole) != readWhole)
        Fail(readWhole ? "a sound file of whole records called not whole"
                       : "a file cut short, damaged or of the other kind called whole");
    if (size == 0)
        return;

    // The cut is taken from the input's last and middle bytes, so that
    // mutations move it about.
    const size_t cutSize = (data[size - 1] * 256u + data[size / 2]) % size;
    const bool cutReadWhole = records.ReadWhole(cutSize);
    const bool cutWhole = Read(read, input, bytes.substr(0, cutSize), cut);
    if (cutWhole != cutReadWhole)
        Fail(cutWhole ? "a cut inside a record or after damage called whole"
                      : "a cut between sound records called not whole");
    if (cut.size() > whole.size() || !std::equal(cut.begin(), cut.end(), whole.begin()))
        Fail("a cut that delivers other than a prefix of what the whole file delivers");
}

}  // namespace trackmap::fuzz
