#pragma once

#include <windows.h>

namespace wayloom {

// A plain raised panel that holds controls of its own and passes their
// notifications and colour requests on to the window it lies in.
const wchar_t* RegisterPanelClass(HINSTANCE instance);

}  // namespace wayloom
