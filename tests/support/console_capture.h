#pragma once

#include <string>

#include "trackmap/platform/console.h"

namespace trackmap::test {

// Records everything written to the console while it lives. Wide text is
// kept as UTF-8; `all` interleaves both streams in the order written.
class ConsoleCapture : public ConsoleSink {
public:
    ConsoleCapture() : previous_(SetConsoleSink(this)) {}
    ~ConsoleCapture() { SetConsoleSink(previous_); }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    void Write(ConsoleStream stream, std::string_view bytes, bool) override
    {
        (stream == ConsoleStream::Out ? out : err).append(bytes);
        all.append(bytes);
    }

    std::string out;
    std::string err;
    std::string all;

private:
    ConsoleSink* previous_;
};

}  // namespace trackmap::test
