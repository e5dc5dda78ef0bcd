#pragma once

#include <string>
#include <string_view>

namespace trackmap {

// Every console message of the tools passes through here, wide or narrow, so
// that the two kinds keep their order (a glibc stdio stream takes only one
// orientation) and wide text reaches the terminal in its own encoding.
enum class ConsoleStream { Out, Err };

// Where console text ends up. Text arrives as UTF-8 whatever its origin;
// narrow text is passed through byte for byte.
class ConsoleSink {
public:
    virtual void Write(ConsoleStream stream, std::string_view bytes, bool wide) = 0;
    virtual void Flush() {}

protected:
    ~ConsoleSink() = default;
};

// Replaces the sink (tests record messages this way); null restores the
// process's standard streams. Returns the previous sink.
ConsoleSink* SetConsoleSink(ConsoleSink* sink);

// A small formatter in the classic "C" conventions: doubles in the general
// format with 6 significant digits, as a default-configured stream writes them.
// A statement's pieces reach the sink together, when the writer goes: one
// console write per message, not one per piece.
class ConsoleWriter {
public:
    ConsoleWriter(ConsoleStream stream, bool wide) : stream_(stream), wide_(wide) {}
    ConsoleWriter(const ConsoleWriter&) = delete;
    ConsoleWriter& operator=(const ConsoleWriter&) = delete;
    ~ConsoleWriter();

    ConsoleWriter& operator<<(std::wstring_view text);
    ConsoleWriter& operator<<(const wchar_t* text) { return *this << std::wstring_view(text); }
    ConsoleWriter& operator<<(const std::wstring& text) { return *this << std::wstring_view(text); }
    ConsoleWriter& operator<<(std::string_view bytes);
    ConsoleWriter& operator<<(const char* bytes) { return *this << std::string_view(bytes); }
    ConsoleWriter& operator<<(const std::string& bytes) { return *this << std::string_view(bytes); }
    ConsoleWriter& operator<<(long long value);
    ConsoleWriter& operator<<(int value) { return *this << static_cast<long long>(value); }
    ConsoleWriter& operator<<(long value) { return *this << static_cast<long long>(value); }
    ConsoleWriter& operator<<(unsigned value) { return *this << static_cast<long long>(value); }
    ConsoleWriter& operator<<(unsigned long value) { return *this << static_cast<long long>(value); }
    ConsoleWriter& operator<<(unsigned long long value);
    ConsoleWriter& operator<<(double value);
    ConsoleWriter& operator<<(wchar_t c) { return *this << std::wstring_view(&c, 1); }
    ConsoleWriter& operator<<(char c) { return *this << std::string_view(&c, 1); }

private:
    ConsoleStream stream_;
    bool wide_;
    std::string text_;  // UTF-8
};

// The wide standard output, used by almost every message.
ConsoleWriter WideOut();
// The narrow standard output and error (datum lookup, .mp section counter).
ConsoleWriter NarrowOut();
ConsoleWriter NarrowErr();

void FlushConsole();

}  // namespace trackmap
