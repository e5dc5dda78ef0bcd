#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "run_process.h"

namespace trackmap::test {

// A console tool run as a process in a fresh folder of its own. File names
// are given relative to that folder, so the messages that name them read
// the same on every platform.
class ToolTest : public ::testing::Test {
protected:
    void SetUp() override;

    ProcessResult Run(const std::string& program, const std::vector<std::wstring>& arguments) const;

    std::wstring Path(const std::wstring& name) const { return dir + L"/" + name; }
    void Write(const std::wstring& name, const std::string& bytes) const;
    // Copies files of tests/data into the folder, each under its own name.
    void CopyData(const std::vector<std::string>& dataFiles) const;
    std::string Read(const std::wstring& name) const;
    bool Exists(const std::wstring& name) const;
    void MakeFolder(const std::wstring& name) const;
    // Every file and folder under the folder, by its name there with "/"
    // between folders, with its bytes (kFolder for a folder): what a run
    // left behind, to compare with what was there before.
    std::map<std::string, std::string> Files() const;

    std::wstring dir;
};

// What Files() gives for a folder.
inline const std::string kFolder = "(a folder)";

// The bytes of a file of tests/data.
std::string DataBytes(const std::string& dataFile);

// Text with LF line ends turned into the CR LF that the tools write.
std::string Crlf(const std::string& text);

}  // namespace trackmap::test
