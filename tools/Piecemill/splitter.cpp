#include "splitter.h"

#include "trackmap/file_kinds.h"
#include "trackmap/platform/console.h"
#include "trackmap/tool_main.h"

namespace trackmap {

namespace {
constexpr int kPieceColour = 255;
constexpr size_t kMinNumberDigits = 3;
}  // namespace

std::wstring PieceName(const std::wstring& baseName, int number)
{
    std::wstring digits = std::to_wstring(number);
    if (digits.size() < kMinNumberDigits)
        digits.insert(0, kMinNumberDigits - digits.size(), L'0');
    return baseName + digits + L".plt";
}

void Splitter::AddPoint(const Point& point, double time)
{
    if (!writer_) {
        const std::wstring name = PieceName(baseName_, nextNumber_);
        WideOut() << L"Creating file " << name << L"\n";
        if (OutputIsAnInput(name, {sourceName_.c_str()})) {
            writer_ = std::make_unique<AcceptorStub>();
        } else {
            bool createFailed = false;
            writer_ = CreateTrackWriter(name, kPieceColour, &createFailed);
            if (!createFailed)
                ++piecesCreated_;
        }
        ++nextNumber_;
    }
    writer_->AddPoint(point, time);
}

}  // namespace trackmap
