#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "trackmap/acceptors.h"
#include "trackmap/mp_reader.h"

namespace {

// Takes every call and reads every label through, as real acceptors do.
class Sink : public trackmap::AcceptorStub, public trackmap::IMapAcceptor {
public:
    bool AcceptBox(const trackmap::Rect&) override { return true; }
    void AddPoint(const trackmap::Point& point) override { sum += point.lat + point.lng; }
    void AddPOI(int, const trackmap::Point& point, const wchar_t* label) override
    {
        sum += point.lat;
        Touch(label);
    }
    void BeginPolygon(int, const wchar_t* label) override { Touch(label); }
    void BeginPolyline(int, const wchar_t* label) override { Touch(label); }
    bool EndFeature() override { return false; }
    using AcceptorStub::AddPoint;

    double sum = 0;

private:
    void Touch(const wchar_t* label)
    {
        while (label && *label)
            sum += *label++;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static trackmap::fuzz::ReaderInput input(".mp");
    Sink sink;
    trackmap::MpReader reader(input.Serve(data, size));
    reader.tracks = &sink;
    reader.points = &sink;
    reader.map = &sink;
    trackmap::ReadMpFile(reader);
    return 0;
}
