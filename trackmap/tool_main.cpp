#include "tool_main.h"

#include <exception>
#include <new>

#include "trackmap/platform/console.h"

namespace trackmap {

namespace {
constexpr int kFailureExitCode = -1;
}  // namespace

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
    return kFailureExitCode;
}

}  // namespace trackmap
