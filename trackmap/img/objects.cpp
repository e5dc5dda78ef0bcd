#include "objects.h"

#include <algorithm>

#include "bit_stream.h"
#include "lbl.h"
#include "map_units.h"
#include "subdivision.h"
#include "tre.h"

namespace trackmap::img {

namespace {

constexpr std::uint32_t kLabelOffsetMask = 0x3FFFFF;
constexpr std::uint32_t kNodeFlagsFlag = 0x400000;    // lines and areas
constexpr std::uint32_t kSubtypeFlag = 0x800000;      // points
constexpr std::uint32_t kNoLabelLookupFlag = 0x800000;  // lines and areas
constexpr int kUndeliveredAreaType = 0x4A;

constexpr const char* kRecordTooLong = "a record runs past the end of its section";

// The bits of one coordinate delta on an axis with the given base.
std::uint32_t DeltaWidth(std::uint32_t base, bool sameSign)
{
    const std::uint32_t extended = base <= 9 ? base : 2 * base - 9;
    return 2 + extended + (sameSign ? 0 : 1);
}

}  // namespace

std::uint32_t PointObject::Decode(ImgCursor record, std::int32_t centreLng, std::int32_t centreLat, int bits,
                                  const Subdivision& owner)
{
    const std::uint8_t first = record.U8();
    const std::uint32_t labelField = record.U24();
    const bool subtypeByFirst = (first & 0x80) != 0;
    const bool subtypeByLabel = (labelField & kSubtypeFlag) != 0;
    const std::uint32_t length = 8 + (subtypeByFirst ? 1 : 0) + (subtypeByLabel ? 1 : 0);
    if (length > record.Size())
        throw ImgError(kRecordTooLong);

    type = (first & 0x7F) << 8;
    const std::uint32_t labelOffset = labelField & kLabelOffsetMask;
    if (labelOffset != 0)
        label = DecodeLabel(*owner.tre->lbl, labelOffset);
    const int shift = kMaxLevelBits - bits;
    lng = ShiftedUnits(record.S16(), shift, centreLng);
    lat = ShiftedUnits(record.S16(), shift, centreLat);
    if (subtypeByFirst || subtypeByLabel)
        type += record.U8();
    return length;
}

void PolyObject::AddVertex(std::int64_t stepsLng, std::int64_t stepsLat)
{
    const int shift = kMaxLevelBits - bits;
    const MapVertex vertex{ShiftedUnits(stepsLng, shift, centreLng), ShiftedUnits(stepsLat, shift, centreLat)};
    if (vertices.empty()) {
        minLng = maxLng = vertex.lng;
        minLat = maxLat = vertex.lat;
    } else {
        minLng = std::min(minLng, vertex.lng);
        maxLng = std::max(maxLng, vertex.lng);
        minLat = std::min(minLat, vertex.lat);
        maxLat = std::max(maxLat, vertex.lat);
    }
    vertices.push_back(vertex);
}

std::uint32_t PolyObject::Decode(ImgCursor record)
{
    const std::uint8_t first = record.U8();
    const bool longLength = (first & 0x80) != 0;
    const std::uint32_t headerBytes = longLength ? 11 : 10;
    if (headerBytes > record.Size())
        throw ImgError(kRecordTooLong);
    type = static_cast<std::uint8_t>(kind == kAreaObjects ? first & 0x7F : first & 0x3F);
    const std::uint32_t labelField = record.U24();
    const std::int16_t firstLng = record.S16();
    const std::int16_t firstLat = record.S16();
    const std::uint32_t streamBytes = longLength ? record.U16() : record.U8();
    const std::uint8_t info = record.U8();
    const std::uint32_t length = headerBytes + streamBytes;
    if (length > record.Size())
        throw ImgError(kRecordTooLong);

    const std::uint32_t labelOffset = labelField & kLabelOffsetMask;
    if (labelOffset != 0 && !(labelField & kNoLabelLookupFlag))
        label = DecodeLabel(*subdivision->tre->lbl, labelOffset);

    BitStream stream(record.Take(streamBytes), streamBytes);
    const bool lngSameSign = stream.ReadFlag();
    const bool lngNegative = lngSameSign && stream.ReadFlag();
    const bool latSameSign = stream.ReadFlag();
    const bool latNegative = latSameSign && stream.ReadFlag();
    // Roads of a routable map carry one more bit before each point, which
    // tells whether the point is a routing node; the walk of the road does
    // not need it.
    const bool nodeFlags = (labelField & kNodeFlagsFlag) != 0;
    const std::uint32_t lngWidth = DeltaWidth(info & 0x0F, lngSameSign);
    const std::uint32_t latWidth = DeltaWidth(info >> 4, latSameSign);

    // Room for as many points as the stream's bits can hold, which is what
    // it holds, give or take its padding: no reallocation on the way.
    const std::uint64_t bitsPerPoint = lngWidth + latWidth + (nodeFlags ? 1 : 0);
    vertices.reserve(static_cast<size_t>(1 + std::uint64_t{streamBytes} * 8 / bitsPerPoint));
    std::int64_t accLng = firstLng;
    std::int64_t accLat = firstLat;
    AddVertex(accLng, accLat);
    // Bits left after the last whole point are padding.
    while (stream.bytePos < streamBytes) {
        if (nodeFlags && !stream.SkipBit())
            break;
        const BitStream::Delta dLng = stream.ReadDelta(lngWidth, lngSameSign, lngNegative);
        const BitStream::Delta dLat = stream.ReadDelta(latWidth, latSameSign, latNegative);
        if (!dLng.complete || !dLat.complete)
            break;
        accLng += dLng.value;
        accLat += dLat.value;
        AddVertex(accLng, accLat);
    }
    return length;
}

void PolyObject::Deliver(IMapAcceptor& acceptor) const
{
    // An area of this type marks the ground the map covers; it is no feature.
    if (kind == kAreaObjects && type == kUndeliveredAreaType)
        return;
    const Rect box{{MapUnitsToDegrees(minLat), MapUnitsToDegrees(minLng)},
                   {MapUnitsToDegrees(maxLat), MapUnitsToDegrees(maxLng)}};
    if (!acceptor.AcceptBox(box))
        return;
    const wchar_t* text = label.empty() ? nullptr : label.c_str();
    if (kind == kAreaObjects)
        acceptor.BeginPolygon(type, text);
    else
        acceptor.BeginPolyline(type, text);
    for (const MapVertex& vertex : vertices)
        acceptor.AddPoint(Point{MapUnitsToDegrees(vertex.lat), MapUnitsToDegrees(vertex.lng)});
    acceptor.EndFeature();
}

}  // namespace trackmap::img
