// The whole .img map reader: container bytes in, map calls out.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "trackmap/img/read_img_map.h"

namespace {

// Takes every call and refuses some boxes, so that both answers are walked.
class MapSink : public trackmap::IMapAcceptor {
public:
    bool AcceptBox(const trackmap::Rect&) override { return ++boxes_ % 5 != 0; }
    void AddPoint(const trackmap::Point&) override {}
    void AddPOI(int, const trackmap::Point&, const wchar_t* label) override { Touch(label); }
    void BeginPolygon(int, const wchar_t* label) override { Touch(label); }
    void BeginPolyline(int, const wchar_t* label) override { Touch(label); }
    bool EndFeature() override { return true; }

private:
    // Reads the label through, as a tool that keeps it would.
    void Touch(const wchar_t* label)
    {
        if (label)
            while (*label)
                characters_ += static_cast<unsigned>(*label++);
    }
    unsigned boxes_ = 0;
    unsigned characters_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static trackmap::fuzz::ReaderInput input(".img");
    MapSink map;
    trackmap::ReadImgMap(input.Serve(data, size), map, 0xF0);
    return 0;
}
