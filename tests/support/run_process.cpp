#include "run_process.h"

#include <stdexcept>

#include "test_paths.h"
#include "trackmap/text/utf8.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace trackmap::test {

namespace {
std::wstring CaptureName(const std::wstring& dir, const wchar_t* stream)
{
    return dir + L"/.captured-" + stream;
}
}  // namespace

#ifdef _WIN32

namespace {
// Quoting by the rules the C runtime uses to split a command line.
std::wstring Quote(const std::wstring& argument)
{
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

std::string WithLineFeeds(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    }
    return out;
}

HANDLE CreateInheritable(const std::wstring& name)
{
    SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
    return CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &security, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}
}  // namespace

ProcessResult RunProgram(const std::wstring& program, const std::vector<std::wstring>& arguments,
                         const std::wstring& workDir)
{
    const std::wstring& exe = program;
    std::wstring commandLine = Quote(exe);
    for (const auto& argument : arguments)
        commandLine += L" " + Quote(argument);
    const std::wstring outName = CaptureName(workDir, L"out");
    const std::wstring errName = CaptureName(workDir, L"err");
    HANDLE out = CreateInheritable(outName);
    HANDLE err = CreateInheritable(errName);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0,
                                        nullptr, workDir.c_str(), &startup, &process);
    CloseHandle(out);
    CloseHandle(err);
    if (!started)
        throw std::runtime_error("cannot start " + WideToUtf8(exe));
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ProcessResult result;
    result.exitCode = static_cast<int>(code);
    result.out = WithLineFeeds(ReadFileBytes(outName));
    result.err = WithLineFeeds(ReadFileBytes(errName));
    DeleteFileW(outName.c_str());
    DeleteFileW(errName.c_str());
    return result;
}

#else

ProcessResult RunProgram(const std::wstring& program, const std::vector<std::wstring>& arguments,
                         const std::wstring& workDir)
{
    const std::string exe = WideToUtf8(program);
    std::vector<std::string> argv{exe};
    for (const auto& argument : arguments)
        argv.push_back(WideToUtf8(argument));
    std::vector<char*> pointers;
    for (auto& argument : argv)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    const std::string dir = WideToUtf8(workDir);
    const std::string outName = WideToUtf8(CaptureName(workDir, L"out"));
    const std::string errName = WideToUtf8(CaptureName(workDir, L"err"));

    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("cannot fork");
    if (pid == 0) {
        const int out = open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(dir.c_str()) != 0)
            _exit(127);
        execvp(exe.c_str(), pointers.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    ProcessResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadFileBytes(Utf8ToWide(outName));
    result.err = ReadFileBytes(Utf8ToWide(errName));
    unlink(outName.c_str());
    unlink(errName.c_str());
    return result;
}

#endif

ProcessResult RunTool(const std::string& program, const std::vector<std::wstring>& arguments,
                      const std::wstring& workDir)
{
    return RunProgram(ToolPath(program), arguments, workDir);
}

}  // namespace trackmap::test
