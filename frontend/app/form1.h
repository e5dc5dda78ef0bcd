#pragma once

#include <windows.h>

#include <string>

#include "frontend/core/form_fields.h"
#include "frontend/core/step_fields.h"
#include "frontend/core/workflow.h"
#include "pickers.h"

namespace wayloom {

// Starts what the shell opens for a file name or web address.
class WindowsShell : public Shell {
public:
    void Open(const std::string& name) override;
};

// The workflow window: a member for every control and the handlers that turn
// clicks into the workflow's actions.
class TForm1 {
public:
    explicit TForm1(HINSTANCE instance);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;
    ~TForm1();

    // Creates the window and its controls, runs the start and shows it.
    bool Create(int showCommand);

    // The window sees every key and mouse move before the control it is
    // meant for; true when the message was used up here.
    bool PreviewMessage(const MSG& message);
    HWND Handle() const { return Form1; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    void CreateFonts();
    void CreateControls();
    void CreateTopRow();
    void CreateLeftColumn();
    void CreateRightColumn();
    void CreateHelpPanel();
    HWND Add(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int x, int y,
             int width, int height, int id = 0, HFONT font = nullptr);
    void AddPathBox(HWND parent, HWND& box, HWND& edit, HWND& button, const wchar_t* caption, int x,
                    int y, int width, int buttonId, HFONT captionFont = nullptr);
    void FitCaption(std::wstring& caption, std::wstring& continuation, int width) const;
    void AddSpin(HWND& edit, HWND& spin, int x, int y, int position);

    bool FormCreate();  // false when the window cannot work at all
    void FormClose();
    struct FieldControl {
        std::string FormFields::*field;
        HWND TForm1::*control;
    };
    static const FieldControl* FieldControls(size_t& count);
    WindowTexts Texts() const;
    FormFields ReadFields() const;
    FormFields StepFields(int step) const;
    void ShowFields(const FormFields& fields);
    void ShowError(const std::string& text, HWND owner);
    template <typename Action>
    void Guarded(Action action);

    void OnCommand(int id);
    void OnMapPicked();
    void FillFromDialog(FileDialog& dialog, HWND edit);
    void FillFromFolderPicker(HWND edit);
    void ShowHelp(bool show);
    void SetLinkColours(COLORREF label2, COLORREF label3);
    HBRUSH FieldBrush(HWND control) const;

    HINSTANCE instance_;
    WindowsShell shell_;
    Workflow* workflow_ = nullptr;
    HFONT font_ = nullptr;
    HFONT boldFont_ = nullptr;
    HBRUSH keptFieldBrush_ = nullptr;
    HBRUSH pathFieldBrush_ = nullptr;
    HBRUSH memoBrush_ = nullptr;
    COLORREF label2Colour_;
    COLORREF label3Colour_;
    FileDialog OpenDialog1;
    FileDialog OpenDialog2;
    FileDialog SaveDialog1;

    HWND Form1 = nullptr;
    HWND GroupBox1 = nullptr, Edit2 = nullptr, SpeedButton1 = nullptr;
    HWND Panel1 = nullptr, SpeedButton9 = nullptr, Label2 = nullptr, Label3 = nullptr;
    HWND GroupBox2 = nullptr, GroupBox3 = nullptr, Edit4 = nullptr, SpeedButton3 = nullptr;
    HWND GroupBox4 = nullptr, Edit5 = nullptr, SpeedButton4 = nullptr, CheckBox1 = nullptr;
    HWND GroupBox13 = nullptr, CheckBox3 = nullptr, Edit8 = nullptr, Button3 = nullptr;
    HWND GroupBox5 = nullptr, mmo1 = nullptr, Button4 = nullptr;
    HWND GroupBox6 = nullptr, GroupBox14 = nullptr, Edit9 = nullptr, SpeedButton8 = nullptr;
    HWND GroupBox18 = nullptr, Edit13 = nullptr, SpeedButton12 = nullptr, Button6 = nullptr;
    HWND GroupBox10 = nullptr, GroupBox11 = nullptr, Edit1 = nullptr, SpeedButton2 = nullptr;
    HWND GroupBox12 = nullptr, Edit3 = nullptr, SpeedButton7 = nullptr, Button1 = nullptr;
    HWND GroupBox7 = nullptr, GroupBox8 = nullptr, Edit6 = nullptr, SpeedButton5 = nullptr;
    HWND GroupBox9 = nullptr, Edit7 = nullptr, SpeedButton6 = nullptr;
    HWND Label1 = nullptr, Edit10 = nullptr, UpDown1 = nullptr;
    HWND Label4 = nullptr, Edit14 = nullptr, UpDown2 = nullptr, Button7 = nullptr;
    HWND GroupBox15 = nullptr, GroupBox16 = nullptr, Edit11 = nullptr, SpeedButton10 = nullptr;
    HWND GroupBox17 = nullptr, lbl1 = nullptr, Edit12 = nullptr, SpeedButton11 = nullptr;
    HWND Button5 = nullptr;
    HWND Panel2 = nullptr, Memo1 = nullptr, Button2 = nullptr;
};

}  // namespace wayloom
