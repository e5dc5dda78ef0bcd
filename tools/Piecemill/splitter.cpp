#include "splitter.h"

#include "trackmap/file_kinds.h"
#include "trackmap/platform/console.h"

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

bool SourceIsAPiece(const std::wstring& sourceName, const std::wstring& baseName)
{
    if (!HasExtension(sourceName, L".plt"))
        return false;
    const size_t digitsEnd = sourceName.size() - kPltExtensionLength;
    size_t digitsStart = digitsEnd;
    while (digitsStart > 0 && digitsEnd - digitsStart < kMostNumberDigits && IsDigit(sourceName[digitsStart - 1]))
        --digitsStart;
    // Where the base name ends among the digits is not known: every split
    // that spells a piece number is tried.
    for (size_t start = digitsStart; start + kMinNumberDigits <= digitsEnd; ++start) {
        const std::wstring digits = sourceName.substr(start, digitsEnd - start);
        if (digits.size() > kMinNumberDigits && digits[0] == L'0')
            continue;  // no piece number is written so
        const std::wstring piece = PieceName(baseName, std::stoi(digits));
        if (OutputIsAnInput(piece, {sourceName.c_str()}))
            return true;
    }
    return false;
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
