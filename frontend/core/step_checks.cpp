#include "step_checks.h"

#include <string_view>

#include "ansi_text.h"
#include "front_error.h"
#include "trackmap/file_kinds.h"
#include "trackmap/platform/file.h"

namespace wayloom {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A name that a "del" takes for a whole folder or for a set of files.
bool NamesNoSingleFile(const std::string& name)
{
    return name.empty() || IsSeparator(name.back()) || name.back() == ':' ||
           name.find_first_of("*?") != std::string::npos;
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

// The folder part of a name with its separator, "." for a bare name.
std::string FolderPart(std::string_view name)
{
    const size_t separator = name.find_last_of("\\/:");
    return separator == std::string_view::npos ? "." : std::string(name.substr(0, separator + 1));
}

std::string_view NamePart(std::string_view name)
{
    const size_t separator = name.find_last_of("\\/:");
    return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

bool StartsWithAsciiNoCase(std::string_view text, std::string_view start)
{
    if (text.size() < start.size())
        return false;
    for (size_t i = 0; i < start.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(text[i]) != lower(start[i]))
            return false;
    }
    return true;
}

}  // namespace

void CheckGleanerFields(const FormFields& fields)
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
}

void CheckSpliceworkFields(const FormFields& fields)
{
    if (NamesNoSingleFile(fields.Edit13))
        throw StepRefused(L"Объединенный трек не указан или указан не одним файлом, а каталогом или "
                          L"шаблоном имени. Шаг №3 не выполнен.");
}

void CheckPiecemillFields(const FormFields& fields)
{
    if (fields.Edit12.empty())
        throw StepRefused(L"Не указан каталог, куда будут складываться куски. Шаг №6 не выполнен.");
    // The pieces of an earlier run are deleted as "<folder and name start>*.plt".
    const std::string_view track = NamePart(fields.Edit11);
    const bool matched = StartsWithAsciiNoCase(track, NamePart(fields.Edit12)) &&
                         trackmap::HasExtension(AnsiToWide(track), L".plt");
    if (matched && SameFolder(FolderPart(fields.Edit11), FolderPart(fields.Edit12))) {
        throw StepRefused(L"Трек, который будет разделяться, лежит среди кусков, которые шаг №6 удаляет "
                          L"перед разбивкой. Выберите для кусков другой каталог. Шаг №6 не выполнен.");
    }
}

}  // namespace wayloom
