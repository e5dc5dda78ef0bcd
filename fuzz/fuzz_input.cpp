#include "fuzz_input.h"

#include <string_view>

#include "trackmap/platform/console.h"
#include "trackmap/platform/served_file.h"

namespace trackmap::fuzz {

namespace {
class NullSink : public ConsoleSink {
public:
    void Write(ConsoleStream, std::string_view, bool) override {}
};
NullSink nullSink;
}  // namespace

ReaderInput::ReaderInput(const char* extension) : name_(L"fuzz-input")
{
    while (*extension)
        name_ += static_cast<wchar_t>(*extension++);
    SetConsoleSink(&nullSink);
}

const std::wstring& ReaderInput::Serve(const std::uint8_t* data, size_t size)
{
    ServeFile(name_, std::string_view(reinterpret_cast<const char*>(data), size));
    return name_;
}

}  // namespace trackmap::fuzz
