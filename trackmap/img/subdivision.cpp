#include "subdivision.h"

#include "map_units.h"
#include "rgn.h"
#include "tre.h"

namespace trackmap::img {

namespace {

constexpr int kObjectKinds[] = {kPointObjects, kIndexedPointObjects, kLineObjects, kAreaObjects};

Point ToPoint(std::int32_t lat, std::int32_t lng) { return Point{MapUnitsToDegrees(lat), MapUnitsToDegrees(lng)}; }

}  // namespace

void Subdivision::ParseRecord(ImgCursor record, bool lastLevel)
{
    rgnOffset = record.U24();
    kinds = record.U8();
    centreLng = record.S24();
    centreLat = record.S24();
    const std::uint16_t width = record.U16();
    lastInGroup = (width & 0x8000) != 0;
    const std::int64_t halfWidth = width & 0x7FFF;
    const std::int64_t halfHeight = record.U16();
    const int shift = kMaxLevelBits - bits;
    minLng = ShiftedUnits(-halfWidth, shift, centreLng);
    maxLng = ShiftedUnits(halfWidth, shift, centreLng);
    minLat = ShiftedUnits(-halfHeight, shift, centreLat);
    maxLat = ShiftedUnits(halfHeight, shift, centreLat);
    firstChild = lastLevel ? 0 : record.U16();
}

Rect Subdivision::Box() const { return Rect{ToPoint(minLat, minLng), ToPoint(maxLat, maxLng)}; }

int Subdivision::Visit(IMapAcceptor& acceptor, int levelBits, int objectMask)
{
    if (levelBits == bits) {
        Deliver(acceptor, objectMask);
        return -1;
    }
    if (levelBits > bits && firstChild != 0)
        return firstChild - 1;
    return -1;
}

void Subdivision::Deliver(IMapAcceptor& acceptor, int objectMask)
{
    if (!acceptor.AcceptBox(Box()))
        return;
    if (rgnLength == 0)
        return;
    if (!decoded)
        DecodeData();
    if (objectMask & kLineObjects)
        for (const PolyObject& line : lines)
            line.Deliver(acceptor);
    if (objectMask & kAreaObjects)
        for (const PolyObject& area : areas)
            area.Deliver(acceptor);
    // The indexed points are delivered with the points, and come first.
    if (objectMask & kPointObjects)
        for (const PointObject& point : points)
            acceptor.AddPOI(point.type, ToPoint(point.lat, point.lng), point.label.c_str());
}

void Subdivision::DecodeData()
{
    // What an earlier attempt left behind is not delivered twice.
    lines.clear();
    areas.clear();
    points.clear();

    int present[4];
    size_t count = 0;
    for (int kind : kObjectKinds)
        if (kinds & kind)
            present[count++] = kind;
    if (count == 0)
        throw ImgError("a subdivision holds data but no kind of object");

    const std::vector<std::uint8_t> data = tre->rgn->ReadObjectData(rgnOffset, rgnLength);
    ImgCursor cursor(data.data(), data.size());
    // Each section after the first starts where the pointer table says; the
    // first starts after the table, the last ends with the data.
    std::uint32_t bounds[5];
    bounds[0] = static_cast<std::uint32_t>(2 * (count - 1));
    for (size_t j = 1; j < count; ++j)
        bounds[j] = cursor.U16();
    bounds[count] = rgnLength;
    for (size_t j = 0; j < count; ++j)
        if (bounds[j] > bounds[j + 1])
            throw ImgError("the object sections of a subdivision do not add up");
    // The last section first, so that the indexed points come before the
    // points in the one list they share.
    for (size_t j = count; j-- > 0;)
        DecodeSection(present[j], cursor.Window(bounds[j], bounds[j + 1] - bounds[j]));
    CheckObjectsInsideTheMap();
    decoded = true;
}

void Subdivision::CheckObjectsInsideTheMap() const
{
    // The map declares its area at full resolution; the level rounds its
    // objects to steps of its own.
    const std::int32_t margin = std::int32_t{1} << (kMaxLevelBits - bits);
    const MapArea& area = tre->area;
    const auto check = [&](std::int32_t lat, std::int32_t lng) {
        if (!area.Holds(lat, lng, margin))
            throw ImgError("an object lies outside the map's area");
    };
    // The corners of a box settle it, unless the area runs over 180 degrees.
    const bool cornersSettleIt = area.HoldsOneRunOfLongitudes(margin);
    for (const auto* objects : {&lines, &areas})
        for (const PolyObject& object : *objects) {
            if (cornersSettleIt) {
                check(object.minLat, object.minLng);
                check(object.maxLat, object.maxLng);
            } else {
                for (const MapVertex& vertex : object.vertices)
                    check(vertex.lat, vertex.lng);
            }
        }
    for (const PointObject& point : points)
        check(point.lat, point.lng);
}

void Subdivision::DecodeSection(int kind, ImgCursor section)
{
    while (!section.AtEnd()) {
        const ImgCursor record = section.Window(section.Position(), section.Remaining());
        std::uint32_t length;
        if (kind == kLineObjects || kind == kAreaObjects) {
            PolyObject object;
            object.kind = kind;
            object.subdivision = this;
            object.centreLng = centreLng;
            object.centreLat = centreLat;
            object.bits = bits;
            length = object.Decode(record);
            (kind == kLineObjects ? lines : areas).push_back(std::move(object));
        } else {
            PointObject point;
            length = point.Decode(record, centreLng, centreLat, bits, *this);
            points.push_back(std::move(point));
        }
        section.Skip(length);
    }
}

}  // namespace trackmap::img
