#include "step_checks.h"

#include "front_error.h"

namespace wayloom {

namespace {

// A name that a "del" takes for a whole folder or for a set of files.
bool NamesNoSingleFile(const std::string& name)
{
    return name.empty() || name.back() == '\\' || name.back() == '/' || name.back() == ':' ||
           name.find_first_of("*?") != std::string::npos;
}

}  // namespace

void CheckGleanerFields(const FormFields& fields)
{
    // Without it the found tracks would be deleted from, or copied over
    // prefixed files in, the raw-tracks folder.
    if (fields.Edit5.empty())
        throw StepRefused(L"Не указан каталог, куда складываются найденные треки. Шаг №1 не выполнен.");
}

void CheckSpliceworkFields(const FormFields& fields)
{
    if (NamesNoSingleFile(fields.Edit13))
        throw StepRefused(L"Объединенный трек не указан или указан не одним файлом, а каталогом или "
                          L"шаблоном имени. Шаг №3 не выполнен.");
}

void CheckPiecemillFields(const FormFields& fields)
{
    // "del *.plt" would run in the program's folder.
    if (fields.Edit12.empty())
        throw StepRefused(L"Не указан каталог, куда будут складываться куски. Шаг №6 не выполнен.");
}

}  // namespace wayloom
