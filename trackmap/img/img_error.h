#pragma once

#include <stdexcept>
#include <string>

namespace trackmap::img {

// The one error of the .img reader: the container or a structure inside it
// cannot be read as it claims to be. The text names the fault for the
// message that ends the reading.
class ImgError : public std::runtime_error {
public:
    explicit ImgError(const std::string& what) : std::runtime_error(what) {}
};

// Bytes of the file, such as a subfile's extension, as a message may show
// them: printable ASCII as it stands, any other byte as \xNN.
inline std::string Printable(const std::string& bytes)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            text += c;
        } else {
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 0xF];
        }
    }
    return text;
}

}  // namespace trackmap::img
