#include "code_page.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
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

namespace {

// UTF-7, UTF-8 and the stateful code pages take no best-fit flag and report
// no default character; UTF-8 and GB 18030 at least check their input.
bool TakesNoFlags(unsigned codePage)
{
    return codePage == CP_UTF7 || codePage == CP_UTF8 || codePage == 42 || codePage == 52936 ||
           codePage == 54936 || (codePage >= 50220 && codePage <= 50229) ||
           (codePage >= 57002 && codePage <= 57011);
}

bool ChecksInput(unsigned codePage) { return codePage == CP_UTF8 || codePage == 54936; }

}  // namespace

std::optional<std::wstring> DecodeCodePageExactly(std::string_view bytes, unsigned codePage)
{
    if (bytes.empty())
        return std::wstring();
    const DWORD flags = !TakesNoFlags(codePage) || ChecksInput(codePage) ? MB_ERR_INVALID_CHARS : 0;
    const int length = static_cast<int>(bytes.size());
    const int needed = MultiByteToWideChar(codePage, flags, bytes.data(), length, nullptr, 0);
    if (needed <= 0)
        return std::nullopt;
    std::wstring out(static_cast<size_t>(needed), L'\0');
    MultiByteToWideChar(codePage, flags, bytes.data(), length, &out[0], needed);
    return out;
}

std::optional<std::string> EncodeCodePageExactly(std::wstring_view text, unsigned codePage)
{
    if (text.empty())
        return std::string();
    const bool plain = TakesNoFlags(codePage);
    const DWORD flags = codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : plain ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* reportDefault = plain ? nullptr : &usedDefault;
    const int length = static_cast<int>(text.size());
    const int needed =
        WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, nullptr, reportDefault);
    if (needed <= 0 || usedDefault)
        return std::nullopt;
    std::string out(static_cast<size_t>(needed), '\0');
    WideCharToMultiByte(codePage, flags, text.data(), length, &out[0], needed, nullptr, reportDefault);
    return out;
}

#else

namespace {

constexpr unsigned kUtf8CodePage = 65001;
constexpr wchar_t kReplacement = 0xFFFD;

// Continuation bytes that follow a lead byte; 0 for a byte that leads
// nothing.
size_t FollowingBytes(unsigned lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 1;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 2;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 3;
    return 0;
}

// Windows' code page 65001: an ill-formed sequence becomes one U+FFFD for
// the bytes it took before it broke off (a sequence the text ends within:
// for all the rest), where iconv would refuse it byte by byte or pass
// values beyond U+10FFFF.
std::wstring DecodeUtf8(std::string_view bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    size_t at = 0;
    while (at < bytes.size()) {
        const unsigned lead = static_cast<unsigned char>(bytes[at++]);
        if (lead < 0x80) {
            out += static_cast<wchar_t>(lead);
            continue;
        }
        const size_t following = FollowingBytes(lead);
        if (following > bytes.size() - at) {
            out += kReplacement;
            break;
        }
        // The bits so far already tell a too long form, a surrogate or a
        // value past U+10FFFF, and the sequence breaks off there.
        std::uint32_t value = lead & (0x3Fu >> following);
        bool whole = following != 0;
        for (size_t left = following; whole && left-- > 0;) {
            const unsigned next = static_cast<unsigned char>(bytes[at]) ^ 0x80u;
            if (next >= 0x40) {
                whole = false;
                break;
            }
            value = value << 6 | next;
            if (following == 3 && left == 1 && value >= (0x110000 >> 6)) {
                whole = false;
                break;
            }
            ++at;
            if (left == 0)
                continue;
            const std::uint32_t lowest = following == 3 ? 0x10000 : 0x800;
            const std::uint32_t highest = value << (6 * left) | ((1u << (6 * left)) - 1);
            const bool surrogate = following == 2 && value >= (0xD800 >> 6) && value <= (0xDFFF >> 6);
            if (highest < lowest || surrogate)
                whole = false;
        }
        out += whole ? static_cast<wchar_t>(value) : kReplacement;
    }
    return out;
}

}  // namespace

std::wstring DecodeCodePage(std::string_view bytes, unsigned codePage)
{
    if (bytes.empty())
        return {};
    if (codePage == kUtf8CodePage)
        return DecodeUtf8(bytes);
    const std::string from = "CP" + std::to_string(codePage);
    iconv_t cd = iconv_open("WCHAR_T", from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return Latin1(bytes);
    std::wstring out;
    std::string input(bytes);
    char* in = input.data();
    size_t inLeft = input.size();
    wchar_t chunk[256];
    // Converts what `in` holds (all of it, or up to an undefined byte), or
    // with no input hands out what the converter still holds: the 1255 and
    // 1258 converters keep a letter back in case a combining mark follows.
    auto convert = [&](char** source, size_t* sourceLeft) {
        char* outPtr = reinterpret_cast<char*>(chunk);
        size_t outLeft = sizeof chunk;
        const size_t result = iconv(cd, source, sourceLeft, &outPtr, &outLeft);
        out.append(chunk, static_cast<size_t>(reinterpret_cast<wchar_t*>(outPtr) - chunk));
        return result != static_cast<size_t>(-1) || errno == E2BIG;
    };
    while (inLeft > 0) {
        if (!convert(&in, &inLeft)) {
            // An undefined byte: keep it as its Latin-1 character, after
            // the letter held back before it, and go on.
            convert(nullptr, nullptr);
            out += static_cast<wchar_t>(static_cast<unsigned char>(*in));
            ++in;
            --inLeft;
        }
    }
    convert(nullptr, nullptr);
    iconv_close(cd);
    return out;
}

namespace {

std::string IconvName(unsigned codePage)
{
    return codePage == kUtf8CodePage ? "UTF-8" : "CP" + std::to_string(codePage);
}

// All of `input` converted, or nothing at the first byte or character that
// has no exact form in the target.
std::optional<std::string> ConvertExactly(std::string_view input, const std::string& to,
                                          const std::string& from)
{
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out;
    std::string source(input);
    char* in = source.data();
    size_t inLeft = source.size();
    bool exact = true;
    char chunk[1024];
    // The last round, without input, hands out a letter the converter
    // still holds back in case a combining mark follows.
    bool flushed = false;
    while (exact && !flushed) {
        char* outPtr = chunk;
        size_t outLeft = sizeof chunk;
        flushed = inLeft == 0;
        const size_t result = flushed ? iconv(cd, nullptr, nullptr, &outPtr, &outLeft)
                                      : iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(chunk, static_cast<size_t>(outPtr - chunk));
        // A count of irreversible conversions is a look-alike put in.
        exact = result == static_cast<size_t>(-1) ? errno == E2BIG : result == 0;
    }
    iconv_close(cd);
    if (!exact)
        return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::wstring> DecodeCodePageExactly(std::string_view bytes, unsigned codePage)
{
    const std::optional<std::string> wide = ConvertExactly(bytes, "WCHAR_T", IconvName(codePage));
    if (!wide)
        return std::nullopt;
    std::wstring out(wide->size() / sizeof(wchar_t), L'\0');
    std::memcpy(out.data(), wide->data(), out.size() * sizeof(wchar_t));
    return out;
}

std::optional<std::string> EncodeCodePageExactly(std::wstring_view text, unsigned codePage)
{
    const std::string_view wide(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    return ConvertExactly(wide, IconvName(codePage), "WCHAR_T");
}

#endif

}  // namespace trackmap
