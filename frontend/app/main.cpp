#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <exception>

#include "form1.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);  // the shell's folder dialog needs it
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    int code = 0;
    try {
        wayloom::TForm1 form(instance);
        if (!form.Create(showCommand))
            return 1;
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (form.PreviewMessage(message))
                continue;
            if (form.Handle() && IsDialogMessageW(form.Handle(), &message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    } catch (const std::exception& error) {
        MessageBoxA(nullptr, error.what(), "Wayloom", MB_OK | MB_ICONERROR);
        code = 1;
    }
    CoUninitialize();
    return code;
}
