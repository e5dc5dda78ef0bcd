#include "console.h"

#include <cstdio>

#include "trackmap/text/number_text.h"
#include "trackmap/text/utf8.h"

#ifdef _WIN32
#include "code_page.h"

#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace trackmap {

namespace {

std::FILE* StreamOf(ConsoleStream stream) { return stream == ConsoleStream::Out ? stdout : stderr; }

#ifdef _WIN32

// A real console takes wide text directly; redirected output gets the
// console's code page, which is what a batch file or a pipe expects. What
// each stream is gets asked once: a console query per message would cost a
// round trip for every progress line.
class StandardSink : public ConsoleSink {
public:
    void Write(ConsoleStream stream, std::string_view bytes, bool wide) override
    {
        std::FILE* file = StreamOf(stream);
        const Target& target = TargetOf(stream);
        if (target.console) {
            std::fflush(file);
            const std::wstring text = MultiByteToWide(bytes, wide ? CP_UTF8 : CP_ACP);
            DWORD written = 0;
            WriteConsoleW(target.handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
            return;
        }
        if (stream == ConsoleStream::Err)
            std::fflush(stdout);
        if (wide) {
            const std::string text = WideToMultiByte(MultiByteToWide(bytes, CP_UTF8), target.codePage);
            std::fwrite(text.data(), 1, text.size(), file);
        } else {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
        }
    }
    void Flush() override
    {
        std::fflush(stdout);
        std::fflush(stderr);
    }

private:
    struct Target {
        bool known = false;
        bool console = false;
        HANDLE handle = nullptr;
        UINT codePage = CP_OEMCP;
    };

    const Target& TargetOf(ConsoleStream stream)
    {
        Target& target = targets_[stream == ConsoleStream::Out ? 0 : 1];
        if (!target.known) {
            target.known = true;
            target.handle = GetStdHandle(stream == ConsoleStream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
            DWORD mode = 0;
            target.console = target.handle != INVALID_HANDLE_VALUE && target.handle != nullptr &&
                             GetConsoleMode(target.handle, &mode);
            const UINT codePage = GetConsoleOutputCP();
            target.codePage = codePage ? codePage : CP_OEMCP;
        }
        return target;
    }

    Target targets_[2];
};

#else

class StandardSink : public ConsoleSink {
public:
    void Write(ConsoleStream stream, std::string_view bytes, bool) override
    {
        std::FILE* file = StreamOf(stream);
        // stderr is unbuffered: what stdout holds must come out first.
        if (stream == ConsoleStream::Err)
            std::fflush(stdout);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        // Progress lines end in a carriage return; show them at once on a
        // terminal, but do not pay a write per line into a pipe or file.
        if (stream == ConsoleStream::Out && IsTerminal())
            std::fflush(file);
    }
    void Flush() override
    {
        std::fflush(stdout);
        std::fflush(stderr);
    }

private:
    static bool IsTerminal()
    {
        static const bool terminal = isatty(fileno(stdout)) != 0;
        return terminal;
    }
};

#endif

StandardSink standardSink;
ConsoleSink* currentSink = &standardSink;

}  // namespace

ConsoleSink* SetConsoleSink(ConsoleSink* sink)
{
    ConsoleSink* previous = currentSink;
    currentSink = sink ? sink : &standardSink;
    return previous;
}

ConsoleWriter::~ConsoleWriter()
{
    if (text_.empty())
        return;
    try {
        currentSink->Write(stream_, text_, wide_);
    } catch (...) {
        // A message that cannot be written is not worth ending the run for.
    }
}

ConsoleWriter& ConsoleWriter::operator<<(std::wstring_view text)
{
    text_ += WideToUtf8(text);
    return *this;
}

ConsoleWriter& ConsoleWriter::operator<<(std::string_view bytes)
{
    text_ += bytes;
    return *this;
}

ConsoleWriter& ConsoleWriter::operator<<(long long value)
{
    text_ += std::to_string(value);
    return *this;
}

ConsoleWriter& ConsoleWriter::operator<<(unsigned long long value)
{
    text_ += std::to_string(value);
    return *this;
}

ConsoleWriter& ConsoleWriter::operator<<(double value)
{
    text_ += FormatGeneral(value, 6);
    return *this;
}

ConsoleWriter WideOut() { return ConsoleWriter(ConsoleStream::Out, true); }
ConsoleWriter NarrowOut() { return ConsoleWriter(ConsoleStream::Out, false); }
ConsoleWriter NarrowErr() { return ConsoleWriter(ConsoleStream::Err, false); }

void FlushConsole() { currentSink->Flush(); }

}  // namespace trackmap
