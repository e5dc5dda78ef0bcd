#include "code_page.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>

#include <cerrno>
#include <string>
#endif

namespace trackmap {

namespace {
std::wstring Latin1(std::string_view bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes)
        out += static_cast<wchar_t>(c);
    return out;
}
}  // namespace

#ifdef _WIN32

std::wstring MultiByteToWide(std::string_view bytes, unsigned codePage)
{
    if (bytes.empty())
        return {};
    const int length = static_cast<int>(bytes.size());
    const int needed = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    if (needed <= 0)
        return {};
    std::wstring out(static_cast<size_t>(needed), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), length, &out[0], needed);
    return out;
}

std::string WideToMultiByte(std::wstring_view text, unsigned codePage)
{
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    const int needed =
        WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return {};
    std::string out(static_cast<size_t>(needed), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), length, &out[0], needed, nullptr, nullptr);
    return out;
}

std::wstring DecodeCodePage(std::string_view bytes, unsigned codePage)
{
    std::wstring out = MultiByteToWide(bytes, codePage);
    return out.empty() && !bytes.empty() ? Latin1(bytes) : out;
}

#else

std::wstring DecodeCodePage(std::string_view bytes, unsigned codePage)
{
    if (bytes.empty())
        return {};
    // iconv knows Windows' UTF-8 code page only by its own name.
    constexpr unsigned kUtf8CodePage = 65001;
    const std::string from = codePage == kUtf8CodePage ? "UTF-8" : "CP" + std::to_string(codePage);
    iconv_t cd = iconv_open("WCHAR_T", from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return Latin1(bytes);
    std::wstring out;
    std::string input(bytes);
    char* in = input.data();
    size_t inLeft = input.size();
    wchar_t chunk[256];
    while (inLeft > 0) {
        char* outPtr = reinterpret_cast<char*>(chunk);
        size_t outLeft = sizeof chunk;
        const size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(chunk, static_cast<size_t>(reinterpret_cast<wchar_t*>(outPtr) - chunk));
        if (result == static_cast<size_t>(-1) && errno != E2BIG) {
            // An undefined byte: keep it as its Latin-1 character and go on.
            out += static_cast<wchar_t>(static_cast<unsigned char>(*in));
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return out;
}

#endif

}  // namespace trackmap
