#include "tool_test.h"

#include <filesystem>

#include "test_paths.h"
#include "trackmap/text/utf8.h"

namespace trackmap::test {

void ToolTest::SetUp()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = MakeTempDir(std::string("tools/") + info->test_suite_name() + "." + info->name());
}

ProcessResult ToolTest::Run(const std::string& program, const std::vector<std::wstring>& arguments) const
{
    return RunTool(program, arguments, dir);
}

void ToolTest::Write(const std::wstring& name, const std::string& bytes) const { WriteFileBytes(Path(name), bytes); }

void ToolTest::CopyData(const std::vector<std::string>& dataFiles) const
{
    for (const auto& dataFile : dataFiles)
        Write(std::filesystem::path(dataFile).filename().wstring(), DataBytes(dataFile));
}

std::string ToolTest::Read(const std::wstring& name) const { return ReadFileBytes(Path(name)); }

bool ToolTest::Exists(const std::wstring& name) const { return FileExists(Path(name)); }

void ToolTest::MakeFolder(const std::wstring& name) const
{
    std::filesystem::create_directories(std::filesystem::path(Path(name)));
}

std::map<std::string, std::string> ToolTest::Files() const
{
    std::map<std::string, std::string> files;
    const std::filesystem::path root(dir);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = WideToUtf8(entry.path().lexically_relative(root).generic_wstring());
        files[name] = entry.is_directory() ? kFolder : ReadFileBytes(entry.path().wstring());
    }
    return files;
}

std::string DataBytes(const std::string& dataFile) { return ReadFileBytes(DataPath(dataFile)); }

std::string Crlf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

}  // namespace trackmap::test
