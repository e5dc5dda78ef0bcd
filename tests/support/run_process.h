#pragma once

#include <string>
#include <vector>

namespace trackmap::test {

struct ProcessResult {
    int exitCode = 0;
    std::string out;  // bytes the program wrote to standard output
    std::string err;  // and to standard error
};

// What a tool's "exit code -1" looks like to its caller on this platform.
#ifdef _WIN32
constexpr int kExitMinusOne = -1;
#else
constexpr int kExitMinusOne = 255;
#endif

// Runs `program` (a path; on Linux also a name looked up on PATH) with the
// given arguments in `workDir` and waits for it. Output is collected through
// files, so no pipe can fill. On Windows the runtime's text-mode streams
// write every line end as CR LF; those come back as LF, so that one
// expectation serves both platforms.
ProcessResult RunProgram(const std::wstring& program, const std::vector<std::wstring>& arguments,
                         const std::wstring& workDir);

// Runs a program built by this project, as RunProgram.
ProcessResult RunTool(const std::string& program, const std::vector<std::wstring>& arguments,
                      const std::wstring& workDir);

}  // namespace trackmap::test
