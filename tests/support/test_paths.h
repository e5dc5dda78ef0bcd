#pragma once

#include <string>

namespace trackmap::test {

// A file under tests/data, as a wide name the library can open.
std::wstring DataPath(const std::string& relative);

// A fresh, empty folder for one test, under the build tree.
std::wstring MakeTempDir(const std::string& name);

// A console program built by this project (".exe" added on Windows).
std::wstring ToolPath(const std::string& program);

std::string ReadFileBytes(const std::wstring& name);
void WriteFileBytes(const std::wstring& name, const std::string& bytes);
bool FileExists(const std::wstring& name);

}  // namespace trackmap::test
