#include "panel.h"

namespace wayloom {

namespace {

constexpr const wchar_t* kPanelClass = L"WayloomPanel";

LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_SETCURSOR:
        if (message != WM_SETCURSOR || reinterpret_cast<HWND>(wParam) != panel)
            return SendMessageW(GetParent(panel), message, wParam, lParam);
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(panel, &paint);
        RECT edges;
        GetClientRect(panel, &edges);
        DrawEdge(dc, &edges, BDR_RAISEDINNER, BF_RECT);
        EndPaint(panel, &paint);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(panel, message, wParam, lParam);
}

}  // namespace

const wchar_t* RegisterPanelClass(HINSTANCE instance)
{
    WNDCLASSEXW panelClass{};
    panelClass.cbSize = sizeof panelClass;
    panelClass.lpfnWndProc = PanelProc;
    panelClass.hInstance = instance;
    panelClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    panelClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    panelClass.lpszClassName = kPanelClass;
    RegisterClassExW(&panelClass);
    return kPanelClass;
}

}  // namespace wayloom
