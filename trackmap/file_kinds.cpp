#include "file_kinds.h"

#include "img/read_img_map.h"
#include "mapsource_reader.h"
#include "mp_reader.h"
#include "mp_writer.h"
#include "platform/console.h"
#include "platform/file.h"
#include "plt_reader.h"
#include "plt_writer.h"
#include "wpt_reader.h"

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

void ReportUnknownFile(const std::wstring& fileName)
{
    WideOut() << L"Unknown file type: " << fileName << L"\n";
}

// A writer whose file could not be made loses everything sent to it: say so,
// since the run otherwise looks like a success.
template <typename Writer>
std::unique_ptr<Writer> Checked(std::unique_ptr<Writer> writer, const std::wstring& fileName, OutputState& state)
{
    state = writer->state();
    if (state == OutputState::NotCreated)
        WideOut() << L"Cannot create file " << fileName << L"\n";
    else if (state == OutputState::Unreadable)
        WideOut() << L"Cannot append to " << fileName << L": it cannot be read\n";
    else if (state == OutputState::NotWritable)
        WideOut() << L"Cannot append to " << fileName << L": it cannot be written\n";
    return writer;
}

bool IsTrackKind(FileKind kind) { return kind == FileKind::Gdb || kind == FileKind::Mps || kind == FileKind::Plt; }

bool IsTrackOutputKind(FileKind kind) { return kind == FileKind::Mp || kind == FileKind::Plt; }

// Opened as the reader of its kind opens it: the binary readers ask for
// other sharing on Windows than the text readers, and refuse a file of the
// other MapSource kind unread.
bool FirstByteReads(const std::wstring& fileName, FileKind kind)
{
    if (kind == FileKind::Gdb)
        return GdbFileOpens(fileName);
    if (kind == FileKind::Mps)
        return MpsFileOpens(fileName);
    FilePtr file = OpenFile(fileName, "rb");
    return file && (std::fgetc(file.get()) != EOF || !std::ferror(file.get()));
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

bool ReadTrackFile(const std::wstring& fileName, ITrackAcceptor& tracks)
{
    switch (FileKindOf(fileName)) {
    case FileKind::Gdb:
        return ReadGdbFile(fileName, tracks);
    case FileKind::Mps:
        return ReadMpsFile(fileName, tracks);
    case FileKind::Plt:
        return ReadPltFile(fileName, tracks);
    default:
        ReportUnknownTrackFile(fileName);
        return false;
    }
}

bool ReadMapFile(const std::wstring& fileName, IMapAcceptor& map)
{
    switch (FileKindOf(fileName)) {
    case FileKind::Mp: {
        MpReader reader(fileName);
        reader.map = &map;
        return ReadMpFile(reader);
    }
    case FileKind::Img:
        // Lines only: the tools measure tracks against the roads.
        return ReadImgMap(fileName, map, img::kLineObjects);
    default:
        return false;
    }
}

bool TrackFileOpens(const std::wstring& fileName)
{
    const FileKind kind = FileKindOf(fileName);
    if (IsTrackKind(kind) && FirstByteReads(fileName, kind))
        return true;
    AcceptorStub dropped;
    ReadTrackFile(fileName, dropped);
    return false;
}

bool SourceFileOpens(const std::wstring& fileName)
{
    const FileKind kind = FileKindOf(fileName);
    if ((IsTrackKind(kind) || kind == FileKind::Wpt || kind == FileKind::Mp) && FirstByteReads(fileName, kind))
        return true;
    ReadSourceFile(fileName, nullptr, nullptr);
    return false;
}

bool KnownTrackOutput(const std::wstring& fileName)
{
    if (IsTrackOutputKind(FileKindOf(fileName)))
        return true;
    ReportUnknownTrackFile(fileName);
    return false;
}

bool KnownOutput(const std::wstring& fileName)
{
    const FileKind kind = FileKindOf(fileName);
    if (IsTrackOutputKind(kind) || kind == FileKind::Wpt)
        return true;
    ReportUnknownFile(fileName);
    return false;
}

std::unique_ptr<ITrackAcceptor> CreateTrackWriter(const std::wstring& fileName, int trackColour, OutputState* state)
{
    OutputState made = OutputState::UnknownKind;
    std::unique_ptr<ITrackAcceptor> writer;
    switch (FileKindOf(fileName)) {
    case FileKind::Mp:
        writer = Checked(std::make_unique<MPWriter>(fileName), fileName, made);
        break;
    case FileKind::Plt:
        writer = Checked(std::make_unique<PLTWriter>(fileName, trackColour), fileName, made);
        break;
    default:
        ReportUnknownTrackFile(fileName);
        writer = std::make_unique<AcceptorStub>();
        break;
    }
    if (state)
        *state = made;
    return writer;
}

bool ReadSourceFile(const std::wstring& fileName, IPointAcceptor* points, ITrackAcceptor* tracks)
{
    // Readers that deliver to one acceptor read into this one when the
    // caller has none, so the file is still read, and reported, to the end.
    AcceptorStub dropped;
    switch (FileKindOf(fileName)) {
    case FileKind::Gdb:
        return ReadGdbFile(fileName, tracks ? *tracks : dropped);
    case FileKind::Mps:
        return ReadMpsFile(fileName, tracks ? *tracks : dropped);
    case FileKind::Plt:
        return ReadPltFile(fileName, tracks ? *tracks : dropped);
    case FileKind::Wpt:
        return ReadWaypointFile(fileName, points ? *points : dropped);
    case FileKind::Mp: {
        MpReader reader(fileName);
        reader.tracks = tracks;
        reader.points = points;
        return ReadMpFile(reader);
    }
    default:
        ReportUnknownFile(fileName);
        return false;
    }
}

OutputWriters CreateOutputWriters(const std::wstring& fileName, int trackColour, bool append)
{
    OutputWriters out;
    switch (FileKindOf(fileName)) {
    case FileKind::Mp: {
        auto writer = Checked(std::make_unique<MPWriter>(fileName, append), fileName, out.state_);
        out.points_ = writer.get();
        out.tracks_ = writer.get();
        out.trackWriter_ = std::move(writer);
        break;
    }
    case FileKind::Plt:
        out.trackWriter_ = Checked(std::make_unique<PLTWriter>(fileName, trackColour, append), fileName,
                                   out.state_);
        out.tracks_ = out.trackWriter_.get();
        break;
    case FileKind::Wpt:
        out.waypointWriter_ = Checked(std::make_unique<WPTWriter>(fileName, append), fileName, out.state_);
        out.points_ = out.waypointWriter_.get();
        break;
    default:
        ReportUnknownFile(fileName);
        break;
    }
    return out;
}

}  // namespace trackmap
