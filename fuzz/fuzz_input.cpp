#include "fuzz_input.h"

#include <unistd.h>

#include "trackmap/platform/console.h"
#include "trackmap/platform/file.h"
#include "trackmap/text/utf8.h"

namespace trackmap::fuzz {

std::wstring WriteInputFile(const std::uint8_t* data, size_t size, const char* extension)
{
    const std::wstring name =
        Utf8ToWide("/tmp/trackmap-fuzz-" + std::to_string(getpid()) + extension);
    FilePtr file = OpenFile(name, "wb");
    if (file)
        WriteBytes(file.get(), std::string_view(reinterpret_cast<const char*>(data), size));
    return name;
}

namespace {
class NullSink : public ConsoleSink {
public:
    void Write(ConsoleStream, std::string_view, bool) override {}
};
NullSink nullSink;
}  // namespace

void SilenceConsole() { SetConsoleSink(&nullSink); }

}  // namespace trackmap::fuzz
