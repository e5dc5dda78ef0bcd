#include "read_img_map.h"

#include <new>

#include "img_error.h"
#include "img_reader.h"
#include "trackmap/platform/console.h"

namespace trackmap {

namespace {
std::wstring Widen(const char* ascii) { return std::wstring(ascii, ascii + std::char_traits<char>::length(ascii)); }
}  // namespace

bool ReadImgMap(const std::wstring& fileName, IMapAcceptor& map, int objectMask)
{
    img::ImgReader reader;
    try {
        if (!reader.Open(fileName)) {
            // A map that is silently empty would make every track point look
            // off the map.
            if (!reader.IsFileOpen())
                WideOut() << L"Cannot open file " << fileName << L"\n";
            else
                WideOut() << L"Cannot read map file " << fileName << L": " << Widen(reader.OpenError().c_str())
                          << L"\n";
            return false;
        }
    } catch (const std::bad_alloc&) {
        WideOut() << L"Cannot read map file " << fileName << L": out of memory\n";
        return false;
    }
    // A fault found while the subdivisions are walked ends the reading.
    std::wstring fault;
    try {
        const int levelBits = reader.ChooseLevel();
        reader.Traverse(0, objectMask, map, levelBits);
        return true;
    } catch (const img::ImgError& error) {
        fault = Widen(error.what());
    } catch (const std::bad_alloc&) {
        fault = L"out of memory";
    }
    WideOut() << L"Map file " << fileName << L" could not be read whole: " << fault << L"\n";
    return false;
}

}  // namespace trackmap
