#include "gpx_tracks.h"

#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "trackmap/text/number_text.h"

namespace trackmap::test {

namespace {

double Attribute(std::string_view tag, std::string_view name)
{
    const std::string key = " " + std::string(name) + "=\"";
    const size_t at = tag.find(key);
    if (at == std::string_view::npos)
        throw std::runtime_error("GPX point without " + std::string(name));
    const char* pos = tag.data() + at + key.size();
    double value = 0;
    if (!ParseClassicDouble(pos, tag.data() + tag.size(), value))
        throw std::runtime_error("GPX point with a bad " + std::string(name));
    return value;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// "YYYY-MM-DDTHH:MM:SS", any fraction and zone letter after it ignored.
std::int64_t UnixSeconds(std::string_view text)
{
    if (text.size() < 19)
        throw std::runtime_error("GPX time too short");
    auto number = [&](size_t at, size_t digits) {
        return std::strtol(std::string(text.substr(at, digits)).c_str(), nullptr, 10);
    };
    return DaysFromCivil(number(0, 4), static_cast<unsigned>(number(5, 2)),
                         static_cast<unsigned>(number(8, 2))) * 86400 +
           number(11, 2) * 3600 + number(14, 2) * 60 + number(17, 2);
}

}  // namespace

std::vector<GpxTrack> ReadGpxTracks(const std::string& gpxText)
{
    const std::string_view text(gpxText);
    std::vector<GpxTrack> tracks;
    size_t trackAt = 0;
    while ((trackAt = text.find("<trk>", trackAt)) != std::string_view::npos) {
        const size_t trackEnd = text.find("</trk>", trackAt);
        const std::string_view track = text.substr(trackAt, trackEnd - trackAt);
        GpxTrack points;
        size_t pointAt = 0;
        while ((pointAt = track.find("<trkpt ", pointAt)) != std::string_view::npos) {
            const size_t tagEnd = track.find('>', pointAt);
            const std::string_view tag = track.substr(pointAt, tagEnd - pointAt);
            GpxPoint point;
            point.lat = Attribute(tag, "lat");
            point.lng = Attribute(tag, "lon");
            std::string_view body;
            if (tag.empty() || tag.back() != '/')
                body = track.substr(tagEnd, track.find("</trkpt>", tagEnd) - tagEnd);
            const size_t timeAt = body.find("<time>");
            if (timeAt != std::string_view::npos) {
                point.hasTime = true;
                point.unixSeconds = UnixSeconds(body.substr(timeAt + 6));
            }
            points.push_back(point);
            pointAt = tagEnd;
        }
        tracks.push_back(points);
        trackAt = trackEnd;
    }
    return tracks;
}

}  // namespace trackmap::test
