#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trackmap/platform/console.h"

namespace trackmap {
namespace {

// Keeps every write apart, to see how many a message costs.
class WriteLog : public ConsoleSink {
public:
    struct Entry {
        ConsoleStream stream;
        std::string bytes;
        bool wide;
        bool operator==(const Entry& other) const
        {
            return stream == other.stream && bytes == other.bytes && wide == other.wide;
        }
    };

    WriteLog() : previous_(SetConsoleSink(this)) {}
    ~WriteLog() { SetConsoleSink(previous_); }
    WriteLog(const WriteLog&) = delete;
    WriteLog& operator=(const WriteLog&) = delete;

    void Write(ConsoleStream stream, std::string_view bytes, bool wide) override
    {
        entries.push_back({stream, std::string(bytes), wide});
    }

    std::vector<Entry> entries;

private:
    ConsoleSink* previous_;
};

// A progress line is one write (a console write is a round trip on Windows),
// and messages of both kinds arrive in the order of their statements.
TEST(Console, WritesEachMessageWholeInOrder)
{
    WriteLog log;
    WideOut() << 2000LL << L" points \r";
    NarrowOut() << 17 << "\r";
    NarrowErr() << "Datum " << 1.5 << "\n";
    WideOut() << L"Read " << 2500LL << L" points, \u041c\n";
    WideOut() << L"";
    const std::vector<WriteLog::Entry> expected = {
        {ConsoleStream::Out, "2000 points \r", true},
        {ConsoleStream::Out, "17\r", false},
        {ConsoleStream::Err, "Datum 1.5\n", false},
        {ConsoleStream::Out, "Read 2500 points, \xd0\x9c\n", true},
    };
    EXPECT_EQ(log.entries, expected);
}

}  // namespace
}  // namespace trackmap
