#include "test_paths.h"

#include <filesystem>
#include <stdexcept>

#include "trackmap/platform/file.h"
#include "trackmap/text/utf8.h"

namespace trackmap::test {

namespace fs = std::filesystem;

namespace {
std::wstring Widen(const std::string& text) { return Utf8ToWide(text); }
}  // namespace

std::wstring DataPath(const std::string& relative)
{
    return Widen(std::string(TRACKMAP_TEST_DATA_DIR) + "/" + relative);
}

std::wstring MakeTempDir(const std::string& name)
{
    const fs::path dir = fs::path(Widen(TRACKMAP_TEST_TEMP_DIR)) / fs::path(Widen(name));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.wstring();
}

std::wstring ToolPath(const std::string& program)
{
#ifdef _WIN32
    return Widen(std::string(TRACKMAP_TOOL_DIR) + "/" + program + ".exe");
#else
    return Widen(std::string(TRACKMAP_TOOL_DIR) + "/" + program);
#endif
}

std::string ReadFileBytes(const std::wstring& name)
{
    FilePtr file = OpenFile(name, "rb");
    if (!file)
        throw std::runtime_error("cannot open " + WideToUtf8(name));
    std::string bytes;
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.append(buffer, got);
    return bytes;
}

void WriteFileBytes(const std::wstring& name, const std::string& bytes)
{
    FilePtr file = OpenFile(name, "wb");
    if (!file || !WriteBytes(file.get(), bytes))
        throw std::runtime_error("cannot write " + WideToUtf8(name));
}

bool FileExists(const std::wstring& name) { return fs::exists(fs::path(name)); }

}  // namespace trackmap::test
