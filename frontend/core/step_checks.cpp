#include "step_checks.h"

#include <string_view>

#include "ansi_text.h"
#include "batch_text.h"
#include "del_matches.h"
#include "front_error.h"
#include "name_case.h"
#include "text_file.h"
#include "trackmap/file_kinds.h"
#include "trackmap/platform/file.h"

namespace wayloom {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Empty, or ending in a separator or a drive: a folder, to which a name
// can be added as it stands.
bool EndsAtFolder(const std::string& name)
{
    return name.empty() || IsSeparator(name.back()) || name.back() == ':';
}

// A name that a "del" takes for a whole folder or for a set of files.
bool NamesNoSingleFile(const std::string& name)
{
    return EndsAtFolder(name) || name.find_first_of("*?") != std::string::npos;
}

bool IsAbsolute(const std::string& name)
{
    return (!name.empty() && IsSeparator(name[0])) || (name.size() > 1 && name[1] == ':');
}

// Where a folder field leads from `base`, the folder the batch runs in.
std::string FolderFrom(const std::string& base, const std::string& folder)
{
    return IsAbsolute(folder) ? folder : base + folder;
}

bool SameFolder(const std::string& first, const std::string& second)
{
    return !first.empty() && !second.empty() &&
           trackmap::IsSameFile(AnsiToWide(first), AnsiToWide(second));
}

// A bare name lies in the current folder.
std::string FolderOrCurrent(const std::string& folder) { return folder.empty() ? "." : folder; }

// The folder part of a name with its separator, empty for a bare name.
std::string FolderPart(std::string_view name)
{
    const size_t separator = name.find_last_of("\\/:");
    return separator == std::string_view::npos ? "" : std::string(name.substr(0, separator + 1));
}

std::string_view NamePart(std::string_view name)
{
    const size_t separator = name.find_last_of("\\/:");
    return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

// A folder field with a separator after it, so that names can follow.
std::string WithSeparator(const std::string& folder)
{
    return EndsAtFolder(folder) ? folder : folder + "/";
}

// What the piece writer names a piece: the name start, the piece's number
// zero-padded to three digits and never beyond (so "0001" is none), ".plt".
bool IsPieceName(std::wstring_view name, std::wstring_view start)
{
    constexpr std::wstring_view kExtension = L".plt";
    constexpr size_t kPaddedDigits = 3;
    constexpr size_t kMostDigits = 9;  // no piece number is longer
    if (!StartsWithIgnoringCase(name, start) || name.size() < start.size() + kExtension.size() ||
        !trackmap::HasExtension(name, kExtension))
        return false;
    const std::wstring_view number =
        name.substr(start.size(), name.size() - start.size() - kExtension.size());
    if (number.size() < kPaddedDigits || number.size() > kMostDigits ||
        (number.size() > kPaddedDigits && number[0] == L'0'))
        return false;
    for (wchar_t c : number) {
        if (c < L'0' || c > L'9')
            return false;
    }
    return true;
}

// The raw tracks, the tracks found in them and the tracks to join, each a
// folder of whole tracks, named as the step that fills or reads it finds it.
struct TrackFolder {
    std::string path;
    const wchar_t* what;
};

std::vector<TrackFolder> TrackFolders(const FormFields& fields)
{
    return {{fields.Edit4, L"каталог с необработанными треками"},
            {fields.Edit5.empty() ? "" : FolderFrom(fields.Edit4, fields.Edit5),
             L"каталог, куда складываются найденные треки"},
            {fields.Edit9, L"каталог с треками на объединение"}};
}

}  // namespace

void CheckGleanerFields(const FormFields& fields, const std::vector<std::string>& filledFolders)
{
    if (fields.Edit5.empty())
        throw StepRefused(L"Не указан каталог, куда складываются найденные треки. Шаг №1 не выполнен.");
    if (SameFolder(fields.Edit4, ".")) {
        throw StepRefused(L"Каталог с необработанными треками — это каталог программы: при закрытии "
                          L"окна вместе с временными файлами была бы удалена программа Edgeclip.exe. "
                          L"Шаг №1 не выполнен.");
    }
    if (fields.CheckBox1 && SameFolder(fields.Edit4, FolderFrom(fields.Edit4, fields.Edit5))) {
        throw StepRefused(L"Каталог для найденных треков — это каталог с необработанными треками: его "
                          L"очистка удалила бы необработанные треки. Шаг №1 не выполнен.");
    }
    // Without a raw-tracks folder the files go into the program's folder,
    // where they are this program's own.
    if (fields.Edit4.empty())
        return;
    for (const std::string& filled : filledFolders) {
        if (SameFolder(fields.Edit4, filled))
            return;
    }
    for (const char* name : {kGleanerRunFile, kTrimmerProgram, kGleanerBatchFile}) {
        if (FileExists(WithSeparator(fields.Edit4) + name)) {
            throw StepRefused(L"В каталоге с необработанными треками уже есть файл \"" + AnsiToWide(name) +
                              L"\", который положила туда не эта программа (это может быть каталог "
                              L"другой копии программы): шаг №1 заменил бы его, а при закрытии окна "
                              L"удалил бы. Уберите этот файл или выберите другой каталог. "
                              L"Шаг №1 не выполнен.");
        }
    }
}

void CheckSpliceworkFields(const FormFields& fields)
{
    if (NamesNoSingleFile(fields.Edit13))
        throw StepRefused(L"Объединенный трек не указан или указан не одним файлом, а каталогом или "
                          L"шаблоном имени. Шаг №3 не выполнен.");
    // Without a trailing separator only the disk tells a folder: "del" on
    // it deletes every file in it.
    if (FolderExists(fields.Edit13))
        throw StepRefused(L"Объединенный трек \"" + AnsiToWide(fields.Edit13) +
                          L"\" — это существующий каталог: шаг №3 удалил бы все файлы в нем. "
                          L"Шаг №3 не выполнен.");
    if (fields.Edit9.empty())
        throw StepRefused(L"Не указан каталог с треками на объединение. Шаг №3 не выполнен.");
    if (!FolderExists(fields.Edit9))
        throw StepRefused(L"Каталог с треками на объединение \"" + AnsiToWide(fields.Edit9) +
                          L"\" не найден: шаг №3 удалил бы объединенный трек и не сделал бы нового. "
                          L"Шаг №3 не выполнен.");
    // The run joins the folder's .plt files, apart from the joined track
    // itself, which it has deleted first.
    const std::string folder = WithSeparator(fields.Edit9);
    bool anyTrack = false;
    for (const std::wstring& name : FilesDelMatches(AnsiToWide(folder), L"", L".plt")) {
        const std::wstring track = AnsiToWide(folder) + name;
        if (!trackmap::IsSameFile(track, AnsiToWide(fields.Edit13)))
            anyTrack = true;
    }
    if (!anyTrack)
        throw StepRefused(L"В каталоге с треками на объединение \"" + AnsiToWide(fields.Edit9) +
                          L"\" нет треков (*.plt): шаг №3 удалил бы объединенный трек и не сделал бы "
                          L"нового. Шаг №3 не выполнен.");
}

void CheckPiecemillFields(const FormFields& fields)
{
    if (fields.Edit12.empty())
        throw StepRefused(L"Не указан каталог, куда будут складываться куски. Шаг №6 не выполнен.");
    if (fields.Edit12.find_first_of("*?<>") != std::string::npos)
        throw StepRefused(L"Каталог для кусков указан шаблоном имени: шаг №6 удалил бы по нему и "
                          L"другие файлы. Шаг №6 не выполнен.");
    // The pieces of an earlier run are deleted as "<folder and name start>*.plt".
    const std::string folder = FolderPart(fields.Edit12);
    const std::wstring start = AnsiToWide(NamePart(fields.Edit12));
    const std::wstring track = AnsiToWide(NamePart(fields.Edit11));
    const bool matched = StartsWithIgnoringCase(track, start) && trackmap::HasExtension(track, L".plt");
    if (matched && SameFolder(FolderOrCurrent(FolderPart(fields.Edit11)), FolderOrCurrent(folder))) {
        throw StepRefused(L"Трек, который будет разделяться, лежит среди кусков, которые шаг №6 удаляет "
                          L"перед разбивкой. Выберите для кусков другой каталог. Шаг №6 не выполнен.");
    }
    if (fields.Edit11.empty())
        throw StepRefused(L"Не указан трек, который будет разделяться. Шаг №6 не выполнен.");
    if (!FileExists(fields.Edit11))
        throw StepRefused(L"Трек, который будет разделяться, \"" + AnsiToWide(fields.Edit11) +
                          L"\" не найден: шаг №6 удалил бы куски прошлой разбивки и не сделал бы новых. "
                          L"Шаг №6 не выполнен.");
    // A logger names its tracks by digits as a piece is named: only the
    // folder tells them apart.
    for (const TrackFolder& tracks : TrackFolders(fields)) {
        if (SameFolder(FolderOrCurrent(folder), tracks.path)) {
            throw StepRefused(std::wstring(L"Каталог для кусков — это ") + tracks.what +
                              L": шаг №6 перед разбивкой удалил бы лежащие там треки. Выберите для "
                              L"кусков другой каталог. Шаг №6 не выполнен.");
        }
    }
    for (const std::wstring& name : FilesDelMatches(AnsiToWide(folder), start, L".plt")) {
        if (!IsPieceName(name, start)) {
            throw StepRefused(L"Шаг №6 перед разбивкой удаляет куски прошлой разбивки, а файл \"" + name +
                              L"\" в каталоге для кусков — не такой кусок, и он был бы удален. "
                              L"Выберите для кусков другой каталог. Шаг №6 не выполнен.");
        }
    }
}

void MakePieceFolder(const FormFields& fields)
{
    const std::string folder = FolderPart(fields.Edit12);
    if (!folder.empty() && !FolderExists(folder) && !MakeFolders(folder)) {
        throw StepRefused(L"Каталог для кусков \"" + AnsiToWide(folder) +
                          L"\" не существует, и создать его не удалось. Шаг №6 не выполнен.");
    }
}

}  // namespace wayloom
