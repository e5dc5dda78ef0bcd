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

}  // namespace trackmap::img
