#include "file_kinds.h"

#include "mp_reader.h"
#include "mp_writer.h"
#include "platform/console.h"
#include "plt_reader.h"
#include "plt_writer.h"

namespace trackmap {

namespace {

struct FileKindEntry {
    const wchar_t* extension;
    FileKind kind;
};

// No name can end in two of these, so their order does not matter.
constexpr FileKindEntry kFileKinds[] = {
    {L".gdb", FileKind::Gdb}, {L".mps", FileKind::Mps}, {L".plt", FileKind::Plt},
    {L".wpt", FileKind::Wpt}, {L".img", FileKind::Img}, {L".mp", FileKind::Mp},
};

wchar_t AsciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

void ReportUnknownTrackFile(const std::wstring& fileName)
{
    WideOut() << L"Unknown track file type: " << fileName << L"\n";
}

}  // namespace

bool HasExtension(std::wstring_view fileName, std::wstring_view extension)
{
    if (fileName.size() < extension.size())
        return false;
    const std::wstring_view tail = fileName.substr(fileName.size() - extension.size());
    for (size_t i = 0; i < extension.size(); ++i) {
        if (AsciiLower(tail[i]) != AsciiLower(extension[i]))
            return false;
    }
    return true;
}

FileKind FileKindOf(std::wstring_view fileName)
{
    for (const auto& entry : kFileKinds) {
        if (HasExtension(fileName, entry.extension))
            return entry.kind;
    }
    return FileKind::Unknown;
}

void ReadTrackFile(const std::wstring& fileName, ITrackAcceptor& tracks)
{
    switch (FileKindOf(fileName)) {
    case FileKind::Plt:
        ReadPltFile(fileName, tracks);
        return;
    // The readers of FileKind::Gdb and FileKind::Mps join here.
    default:
        ReportUnknownTrackFile(fileName);
        return;
    }
}

void ReadMapFile(const std::wstring& fileName, IMapAcceptor& map)
{
    switch (FileKindOf(fileName)) {
    case FileKind::Mp: {
        MpReader reader(fileName);
        reader.map = &map;
        ReadMpFile(reader);
        return;
    }
    // The reader of FileKind::Img joins here.
    default:
        return;
    }
}

std::unique_ptr<ITrackAcceptor> CreateTrackWriter(const std::wstring& fileName, int trackColour)
{
    switch (FileKindOf(fileName)) {
    case FileKind::Mp:
        return std::make_unique<MPWriter>(fileName);
    case FileKind::Plt:
        return std::make_unique<PLTWriter>(fileName, trackColour);
    default:
        ReportUnknownTrackFile(fileName);
        return std::make_unique<AcceptorStub>();
    }
}

}  // namespace trackmap
