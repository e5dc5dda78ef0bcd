// The whole .img map reader: container bytes in, map calls out. Beyond not
// crashing, what any sound reading gives must hold: every position on the
// earth, and the lines of a map read whole inside the area its header
// declares, give or take a step of the level they were rounded to.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "fuzz_input.h"
#include "trackmap/img/img_error.h"
#include "trackmap/img/img_reader.h"
#include "trackmap/img/read_img_map.h"

namespace {

using trackmap::Point;

[[noreturn]] void Fail(const char* what, const Point& point)
{
    std::fprintf(stderr, "%s: latitude %.9g, longitude %.9g\n", what, point.lat, point.lng);
    std::abort();
}

// The declared area in degrees, widened by the step of the level read.
struct DeclaredArea {
    double north, east, south, west;

    bool Holds(const Point& point) const
    {
        if (point.lat < south || point.lat > north)
            return false;
        // West above east: the area runs over the antimeridian.
        return west <= east ? point.lng >= west && point.lng <= east : point.lng >= west || point.lng <= east;
    }
};

std::optional<DeclaredArea> ReadDeclaredArea(const std::wstring& name)
{
    constexpr double kDegreesPerUnit = 360.0 / 16777216.0;
    trackmap::img::ImgReader reader;
    try {
        if (!reader.Open(name))
            return std::nullopt;
        const double step = 360.0 / static_cast<double>(std::uint64_t{1} << reader.ChooseLevel());
        const auto& area = reader.Tre().area;
        // +180 degrees is stored as -180; equal edges take in every longitude.
        const double east = area.east == -(1 << 23) ? 180.0 : area.east * kDegreesPerUnit;
        const bool everyLongitude = area.east == area.west;
        return DeclaredArea{area.north * kDegreesPerUnit + step, everyLongitude ? 180.0 : east + step,
                            area.south * kDegreesPerUnit - step,
                            everyLongitude ? -180.0 : area.west * kDegreesPerUnit - step};
    } catch (const trackmap::img::ImgError&) {
        return std::nullopt;
    }
}

// Takes every call, refuses some boxes so that both answers are walked, and
// checks every position it is given.
class MapSink : public trackmap::IMapAcceptor {
public:
    bool AcceptBox(const trackmap::Rect&) override { return ++boxes_ % 5 != 0; }
    void AddPoint(const Point& point) override
    {
        OnTheEarth(point);
        if (inLine_)
            lines.push_back(point);
    }
    void AddPOI(int, const Point& point, const wchar_t* label) override
    {
        OnTheEarth(point);
        Touch(label);
    }
    void BeginPolygon(int, const wchar_t* label) override { Touch(label); }
    void BeginPolyline(int, const wchar_t* label) override
    {
        inLine_ = true;
        Touch(label);
    }
    bool EndFeature() override
    {
        inLine_ = false;
        return true;
    }

    std::vector<Point> lines;  // every vertex of every line

private:
    static void OnTheEarth(const Point& point)
    {
        if (!(point.lat >= -90.0 && point.lat <= 90.0 && point.lng >= -180.0 && point.lng <= 180.0))
            Fail("a position off the earth", point);
    }
    // Reads the label through, as a tool that keeps it would.
    void Touch(const wchar_t* label)
    {
        if (label)
            while (*label)
                characters_ += static_cast<unsigned>(*label++);
    }
    unsigned boxes_ = 0;
    unsigned characters_ = 0;
    bool inLine_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static trackmap::fuzz::ReaderInput input(".img");
    const std::wstring& name = input.Serve(data, size);
    MapSink map;
    if (!trackmap::ReadImgMap(name, map, 0xF0) || map.lines.empty())
        return 0;
    const std::optional<DeclaredArea> area = ReadDeclaredArea(name);
    if (!area)
        Fail("a map read whole that does not open", map.lines.front());
    for (const Point& point : map.lines)
        if (!area->Holds(point))
            Fail("a line outside the declared area", point);
    return 0;
}
