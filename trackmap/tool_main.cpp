#include "tool_main.h"

#include <exception>
#include <new>

#include "trackmap/platform/console.h"
#include "trackmap/platform/file.h"

namespace trackmap {

bool RunOutcome::Input(bool readWhole)
{
    if (!readWhole)
        Fail();
    return readWhole;
}

bool RunOutcome::Output(OutputState state)
{
    if (state != OutputState::Open)
        Fail();
    return state == OutputState::Open || state == OutputState::NotCreated;
}

// Also a write that failed after the output was made: each file says so as
// it fails, and this is the one place its run learns of it.
int RunOutcome::ExitCode() const { return failed_ || AnOutputFileFailed() ? kExitFailure : 0; }

int RunToolMain(int (*body)(int argc, wchar_t** argv), int argc, wchar_t** argv)
{
    try {
        return body(argc, argv);
    } catch (const std::bad_alloc&) {
        WideOut() << L"Error: out of memory\n";
    } catch (const std::exception& error) {
        WideOut() << L"Error: " << error.what() << L"\n";
    } catch (...) {
        WideOut() << L"Error: unexpected failure\n";
    }
    return kExitFailure;
}

bool OutputIsAnInput(const std::wstring& output, std::initializer_list<const wchar_t*> inputs)
{
    for (const wchar_t* input : inputs) {
        if (IsSameFile(output, input)) {
            WideOut() << L"Input and output are the same file: " << output << L"\n";
            return true;
        }
    }
    return false;
}

}  // namespace trackmap
