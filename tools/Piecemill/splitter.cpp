#include "splitter.h"

#include "trackmap/file_kinds.h"
#include "trackmap/platform/console.h"
#include "trackmap/platform/file.h"

namespace trackmap {

namespace {
constexpr int kPieceColour = 255;
constexpr size_t kMinNumberDigits = 3;
// More would not fit the number of a piece.
constexpr size_t kMostNumberDigits = 9;
constexpr size_t kPltExtensionLength = 4;

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
}  // namespace

std::wstring PieceName(const std::wstring& baseName, int number)
{
    std::wstring digits = std::to_wstring(number);
    if (digits.size() < kMinNumberDigits)
        digits.insert(0, kMinNumberDigits - digits.size(), L'0');
    return baseName + digits + L".plt";
}

std::wstring PieceFolder(const std::wstring& baseName)
{
#ifdef _WIN32
    const size_t separator = baseName.find_last_of(L"\\/");
#else
    const size_t separator = baseName.find_last_of(L'/');
#endif
    return separator == std::wstring::npos ? std::wstring() : baseName.substr(0, separator + 1);
}

std::optional<int> PieceNumberOfSource(const std::wstring& sourceName, const std::wstring& baseName)
{
    if (!HasExtension(sourceName, L".plt"))
        return std::nullopt;
    const size_t digitsEnd = sourceName.size() - kPltExtensionLength;
    size_t digitsStart = digitsEnd;
    while (digitsStart > 0 && digitsEnd - digitsStart < kMostNumberDigits && IsDigit(sourceName[digitsStart - 1]))
        --digitsStart;
    // Where the base name ends among the digits is not known: every split
    // that spells a piece number is tried, and the lowest number found is
    // the first piece that would overwrite the source.
    std::optional<int> found;
    for (size_t start = digitsStart; start + kMinNumberDigits <= digitsEnd; ++start) {
        const std::wstring digits = sourceName.substr(start, digitsEnd - start);
        if (digits.size() > kMinNumberDigits && digits[0] == L'0')
            continue;  // no piece number is written so
        const int number = std::stoi(digits);
        if ((!found || number < *found) && IsSameFile(PieceName(baseName, number), sourceName))
            found = number;
    }
    return found;
}

int CountPieces(const std::wstring& sourceName)
{
    struct PieceCounter : ITrackAcceptor {
        void BeginTrack(int, const char*, double) override { open = false; }
        void AddPoint(const Point&, double) override
        {
            count += open ? 0 : 1;
            open = true;
        }
        bool open = false;
        int count = 0;
    } counter;
    // The run reads the track again and says all there is to say about it.
    struct Silence final : ConsoleSink {
        Silence() : previous(SetConsoleSink(this)) {}
        ~Silence() { SetConsoleSink(previous); }
        void Write(ConsoleStream, std::string_view, bool) override {}
        ConsoleSink* previous;
    } silence;
    ReadTrackFile(sourceName, counter);
    return counter.count;
}

bool SourceIsAPiece(const std::wstring& sourceName, const std::wstring& baseName)
{
    const std::optional<int> number = PieceNumberOfSource(sourceName, baseName);
    return number && *number < CountPieces(sourceName)
        && OutputIsAnInput(PieceName(baseName, *number), {sourceName.c_str()});
}

void Splitter::AddPoint(const Point& point, double time)
{
    if (!writer_) {
        const std::wstring name = PieceName(baseName_, nextNumber_);
        WideOut() << L"Creating file " << name << L"\n";
        if (OutputIsAnInput(name, {sourceName_.c_str()})) {
            writer_ = std::make_unique<AcceptorStub>();
            outcome_.Fail();
        } else {
            OutputState state = OutputState::Open;
            writer_ = CreateTrackWriter(name, kPieceColour, &state);
            outcome_.Output(state);
        }
        ++nextNumber_;
    }
    writer_->AddPoint(point, time);
}

}  // namespace trackmap
