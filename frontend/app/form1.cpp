#include "form1.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <windowsx.h>

#include <iterator>
#include <utility>

#include "frontend/core/ansi_text.h"
#include "frontend/core/front_error.h"
#include "frontend/core/step_fields.h"
#include "frontend/core/whole_number.h"
#include "panel.h"

namespace wayloom {

namespace {

constexpr const wchar_t* kWindowClass = L"TForm1";
constexpr const wchar_t* kCaption = L"Обработка треков. Версия 3.0 (сборка от 8.02.2009)";
constexpr const wchar_t* kMessageCaption = L"Wayloom";
constexpr int kClientWidth = 658;
constexpr int kClientHeight = 617;
constexpr int kFontPoints = 8;

constexpr const char* kHomePage = "https://www.openstreetmap.org/";
constexpr const wchar_t* kHomePageCaption = L"www.openstreetmap.org";
constexpr const char* kForumPage = "https://community.openstreetmap.org/";
constexpr const wchar_t* kForumPageCaption = L"community.openstreetmap.org";

constexpr COLORREF kKeptFieldColour = RGB(223, 255, 224);  // the two paths tools.ini keeps
constexpr COLORREF kPathFieldColour = RGB(244, 236, 236);
constexpr COLORREF kLinkHoverColour = RGB(0, 0, 255);
constexpr COLORREF kLinkRestColour = RGB(0, 0, 0);

constexpr const wchar_t* kMapFilter =
    L"карты польского формата и формат Garmin (*.mp, *.img)|*.mp;*.img|все файлы (*.*)|*.*";
constexpr const wchar_t* kTrackFilter =
    L"файлы треков (*.mps;*.plt)|*.mps;*.plt|все файлы (*.*)|*.*";

constexpr const wchar_t* kStep2Text =
    L"Этот шаг необходим для приведения треков к \r\n"
    L"единому датуму (WGS-84)\r\n"
    L"\r\n"
    L"Треки берутся из каталога TRACKTOWGS \r\n"
    L"и после обработки складываются в каталог \r\n"
    L"SOURCES ";

enum ControlId {
    kSpeedButton1 = 101, kSpeedButton2, kSpeedButton3, kSpeedButton4, kSpeedButton5,
    kSpeedButton6, kSpeedButton7, kSpeedButton8, kSpeedButton9, kSpeedButton10, kSpeedButton11,
    kSpeedButton12, kButton1, kButton2, kButton3, kButton4, kButton5, kButton6, kButton7,
    kLabel2, kLabel3,
};

// Layout, in client pixels: the top row, then two columns of step boxes
// below it, which the help panel covers when shown.
constexpr int kMargin = 7;
constexpr int kMapBoxWidth = 460;
constexpr int kStepsTop = 68;
constexpr int kColumnWidth = 318;
constexpr int kLeftColumn = kMargin;
constexpr int kRightColumn = kClientWidth - kMargin - kColumnWidth;
constexpr int kInset = 8;                      // from a box's edge to what it holds
constexpr int kInnerWidth = kColumnWidth - 2 * kInset;
constexpr int kBoxCaption = 17;                // a box's caption line
constexpr int kFieldHeight = 21;
constexpr int kPathBoxHeight = 46;
constexpr int kDotsWidth = 23;
constexpr int kStepButtonHeight = 25;
constexpr int kStepGap = 4;      // between step boxes
constexpr int kPathGap = 3;      // between path boxes
constexpr int kButtonGap = 6;    // above a step button

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;

std::wstring WindowText(HWND control)
{
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(control, &text[0], length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string FieldText(HWND edit) { return WideToAnsi(WindowText(edit)); }

void SetFieldText(HWND edit, const std::string& text)
{
    SetWindowTextW(edit, AnsiToWide(text).c_str());
}

HFONT MakeFont(const wchar_t* face, int weight, BYTE charset)
{
    HDC screen = GetDC(nullptr);
    const int height = -MulDiv(kFontPoints, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    return CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
}

bool FontIs(HFONT font, const wchar_t* face, BYTE charset)
{
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    wchar_t actual[LF_FACESIZE] = {};
    GetTextFaceW(screen, LF_FACESIZE, actual);
    const int actualCharset = GetTextCharset(screen);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return lstrcmpiW(actual, face) == 0 && actualCharset == charset;
}

// MS Sans Serif where the system has it with Cyrillic letters (Russian
// systems); elsewhere its outline form, which has them everywhere.
HFONT MakeWindowFont(int weight)
{
    HFONT font = MakeFont(L"MS Sans Serif", weight, RUSSIAN_CHARSET);
    if (FontIs(font, L"MS Sans Serif", RUSSIAN_CHARSET))
        return font;
    DeleteObject(font);
    return MakeFont(L"Microsoft Sans Serif", weight, DEFAULT_CHARSET);
}

int TextWidth(HFONT font, const std::wstring& text)
{
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    SIZE size{};
    GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return size.cx;
}

}  // namespace

void TForm1::FitCaption(std::wstring& caption, std::wstring& continuation, int width) const
{
    while (TextWidth(font_, caption) > width) {
        const size_t blank = caption.rfind(L' ');
        if (blank == std::wstring::npos)
            return;
        continuation = caption.substr(blank + 1) + L" " + continuation;
        caption.resize(blank);
    }
}

void WindowsShell::Open(const std::string& name)
{
    ShellExecuteA(nullptr, "open", name.c_str(), nullptr, nullptr, SW_SHOW);
}

TForm1::TForm1(HINSTANCE instance)
    : instance_(instance),
      label2Colour_(GetSysColor(COLOR_WINDOWTEXT)),
      label3Colour_(GetSysColor(COLOR_WINDOWTEXT)),
      OpenDialog1(FileDialog::Kind::Open, kMapFilter,
                  OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLESIZING),
      OpenDialog2(FileDialog::Kind::Open, kTrackFilter, OFN_HIDEREADONLY | OFN_ENABLESIZING),
      SaveDialog1(FileDialog::Kind::Save, kTrackFilter, OFN_HIDEREADONLY | OFN_ENABLESIZING)
{
}

TForm1::~TForm1()
{
    delete workflow_;
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(font_), static_cast<HGDIOBJ>(boldFont_),
                           static_cast<HGDIOBJ>(keptFieldBrush_), static_cast<HGDIOBJ>(pathFieldBrush_),
                           static_cast<HGDIOBJ>(memoBrush_)}) {
        if (object)
            DeleteObject(object);
    }
}

bool TForm1::Create(int showCommand)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance_;
    windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    if (!RegisterClassExW(&windowClass))
        return false;
    RegisterPanelClass(instance_);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    const DWORD exStyle = WS_EX_CONTROLPARENT;
    RECT frame{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    FormFields initial;
    if (!CreateWindowExW(exStyle, kWindowClass, kCaption, style, initial.left, initial.top,
                         frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                         instance_, this))
        return false;
    CreateFonts();
    CreateControls();
    if (!FormCreate()) {
        DestroyWindow(Form1);
        return false;
    }
    ShowWindow(Form1, showCommand);
    UpdateWindow(Form1);
    return true;
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->Form1 = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        form->Form1 = nullptr;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return form->Handle(message, wParam, lParam);
}

LRESULT TForm1::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) != 0)
            OnCommand(LOWORD(wParam));
        return 0;
    case WM_CTLCOLOREDIT:
        if (HBRUSH brush = FieldBrush(reinterpret_cast<HWND>(lParam))) {
            SetBkColor(reinterpret_cast<HDC>(wParam),
                       brush == keptFieldBrush_ ? kKeptFieldColour : kPathFieldColour);
            return reinterpret_cast<LRESULT>(brush);
        }
        break;
    case WM_CTLCOLORSTATIC: {
        const HWND control = reinterpret_cast<HWND>(lParam);
        const HDC dc = reinterpret_cast<HDC>(wParam);
        if (control == Label2 || control == Label3) {
            SetTextColor(dc, control == Label2 ? label2Colour_ : label3Colour_);
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        if (control == mmo1) {
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(memoBrush_);
        }
        break;
    }
    case WM_SETCURSOR: {
        const HWND control = reinterpret_cast<HWND>(wParam);
        if (control == Label2 || control == Label3) {
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    }
    case WM_CLOSE:
        FormClose();
        DestroyWindow(Form1);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(Form1, message, wParam, lParam);
}

void TForm1::CreateFonts()
{
    font_ = MakeWindowFont(FW_NORMAL);
    boldFont_ = MakeWindowFont(FW_BOLD);
    keptFieldBrush_ = CreateSolidBrush(kKeptFieldColour);
    pathFieldBrush_ = CreateSolidBrush(kPathFieldColour);
    memoBrush_ = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
}

HWND TForm1::Add(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int x,
                 int y, int width, int height, int id, HFONT font)
{
    const DWORD exStyle = lstrcmpW(className, WC_EDITW) == 0 ? WS_EX_CLIENTEDGE : 0;
    HWND control = CreateWindowExW(exStyle, className, text, kChild | style, x, y, width, height,
                                   parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   instance_, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font : font_), FALSE);
    return control;
}

void TForm1::AddPathBox(HWND parent, HWND& box, HWND& edit, HWND& button, const wchar_t* caption,
                        int x, int y, int width, int buttonId, HFONT captionFont)
{
    box = Add(parent, WC_BUTTONW, caption, BS_GROUPBOX, x, y, width, kPathBoxHeight, 0, captionFont);
    const int fieldTop = y + kBoxCaption;
    const int buttonLeft = x + width - kInset - kDotsWidth;
    edit = Add(parent, WC_EDITW, L"", WS_TABSTOP | ES_AUTOHSCROLL, x + kInset, fieldTop,
               buttonLeft - 2 - (x + kInset), kFieldHeight);
    button = Add(parent, WC_BUTTONW, L"...", WS_TABSTOP | BS_PUSHBUTTON | BS_FLAT, buttonLeft,
                 fieldTop, kDotsWidth, kFieldHeight, buttonId);
}

void TForm1::AddSpin(HWND& edit, HWND& spin, int x, int y, int position)
{
    edit = Add(Form1, WC_EDITW, L"", WS_TABSTOP | ES_AUTOHSCROLL, x, y, 60, kFieldHeight);
    spin = Add(Form1, UPDOWN_CLASSW, L"",
               UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, 0, 0, 0);
    SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
    SendMessageW(spin, UDM_SETRANGE32, kSpinMin, kSpinMax);
    SendMessageW(spin, UDM_SETPOS32, 0, position);
}

void TForm1::CreateControls()
{
    CreateTopRow();
    CreateLeftColumn();
    CreateRightColumn();
    CreateHelpPanel();

    // Boxes lie under what they hold; the help panel over everything.
    for (HWND box : {GroupBox3, GroupBox4, GroupBox13, GroupBox14, GroupBox18, GroupBox11,
                     GroupBox12, GroupBox8, GroupBox9, GroupBox16, GroupBox17, GroupBox1, GroupBox2,
                     GroupBox5, GroupBox6, GroupBox10, GroupBox7, GroupBox15})
        SetWindowPos(box, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(Panel2, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The map box and the panel with help and links.
void TForm1::CreateTopRow()
{
    GroupBox1 = Add(Form1, WC_BUTTONW,
                    L"Карта, для которой нужно получить попадающие в нее (карту) треки",
                    BS_GROUPBOX, kMargin, 6, kMapBoxWidth, 56, 0, boldFont_);
    Edit2 = Add(Form1, WC_EDITW, L"", WS_TABSTOP | ES_AUTOHSCROLL, kMargin + kInset, 6 + 21,
                kMapBoxWidth - 2 * kInset - kDotsWidth - 2, kFieldHeight);
    SpeedButton1 = Add(Form1, WC_BUTTONW, L"...", WS_TABSTOP | BS_PUSHBUTTON | BS_FLAT,
                       kMargin + kMapBoxWidth - kInset - kDotsWidth, 6 + 21, kDotsWidth, kFieldHeight,
                       kSpeedButton1);
    const int panelLeft = kMargin + kMapBoxWidth + 3;
    Panel1 = CreateWindowExW(WS_EX_CONTROLPARENT, L"WayloomPanel", L"", kChild, panelLeft, 8,
                             kClientWidth - kMargin - panelLeft, 54, Form1, nullptr, instance_,
                             nullptr);
    const int panelInner = kClientWidth - kMargin - panelLeft - 6;
    SpeedButton9 = Add(Panel1, WC_BUTTONW, L"Справка", WS_TABSTOP | BS_PUSHBUTTON, 3, 5, panelInner,
                       20, kSpeedButton9);
    Label2 = Add(Panel1, WC_STATICW, kHomePageCaption, SS_LEFT | SS_NOTIFY, 3, 27, panelInner + 1,
                 13, kLabel2);
    Label3 = Add(Panel1, WC_STATICW, kForumPageCaption, SS_LEFT | SS_NOTIFY, 3, 40, panelInner + 1,
                 13, kLabel3);
}

// Steps 1, 2 and 3.
void TForm1::CreateLeftColumn()
{
    const int x = kLeftColumn + kInset;
    int y = kStepsTop;
    int top = y;
    y += kBoxCaption;
    AddPathBox(Form1, GroupBox3, Edit4, SpeedButton3, L"Каталог с необработаными треками ", x, y,
               kInnerWidth, kSpeedButton3, boldFont_);
    y += kPathBoxHeight + kPathGap;
    AddPathBox(Form1, GroupBox4, Edit5, SpeedButton4, L"Каталог, куда складываются найденые треки ",
               x, y, kInnerWidth, kSpeedButton4);
    y += kPathBoxHeight + kPathGap;
    CheckBox1 = Add(Form1, WC_BUTTONW, L"Очищать этот каталог перед поиском",
                    WS_TABSTOP | BS_AUTOCHECKBOX, x + kInset, y, kInnerWidth - kInset, 17);
    y += 21;
    GroupBox13 = Add(Form1, WC_BUTTONW, L"Префикс, который будет добавлятся к именам", BS_GROUPBOX,
                     x, y, kInnerWidth, kPathBoxHeight);
    CheckBox3 = Add(Form1, WC_BUTTONW, L"Добавлять префикс", WS_TABSTOP | BS_AUTOCHECKBOX,
                    x + kInset, y + kBoxCaption + 2, 150, 17);
    Edit8 = Add(Form1, WC_EDITW, L"", WS_TABSTOP | ES_AUTOHSCROLL, x + 162, y + kBoxCaption,
                kInnerWidth - 162 - kInset, kFieldHeight);
    y += kPathBoxHeight + kButtonGap;
    Button3 = Add(Form1, WC_BUTTONW, L"Выполнить шаг №1", WS_TABSTOP | BS_PUSHBUTTON, x, y,
                  kInnerWidth, kStepButtonHeight, kButton3, boldFont_);
    y += kStepButtonHeight + kInset;
    GroupBox2 = Add(Form1, WC_BUTTONW, L"Шаг №1 - Поиск треков, попадающих в карту", BS_GROUPBOX,
                    kLeftColumn, top, kColumnWidth, y - top);

    y += kStepGap;
    top = y;
    y += kBoxCaption;
    mmo1 = Add(Form1, WC_EDITW, kStep2Text, ES_MULTILINE | ES_READONLY, x, y, kInnerWidth, 96);
    y += 96 + kButtonGap;
    Button4 = Add(Form1, WC_BUTTONW, L"Выполнить шаг №2", WS_TABSTOP | BS_PUSHBUTTON, x, y,
                  kInnerWidth, kStepButtonHeight, kButton4, boldFont_);
    y += kStepButtonHeight + kInset;
    GroupBox5 = Add(Form1, WC_BUTTONW, L"Шаг №2 - Приведение треков к единому датуму", BS_GROUPBOX,
                    kLeftColumn, top, kColumnWidth, y - top);

    y += kStepGap;
    top = y;
    y += kBoxCaption;
    AddPathBox(Form1, GroupBox14, Edit9, SpeedButton8, L"Каталог с треками на объединение ", x, y,
               kInnerWidth, kSpeedButton8);
    y += kPathBoxHeight + kPathGap;
    AddPathBox(Form1, GroupBox18, Edit13, SpeedButton12, L"Объединенный трек ", x, y, kInnerWidth,
               kSpeedButton12);
    y += kPathBoxHeight + kButtonGap;
    Button6 = Add(Form1, WC_BUTTONW, L"Выполнить шаг №3", WS_TABSTOP | BS_PUSHBUTTON, x, y,
                  kInnerWidth, kStepButtonHeight, kButton6, boldFont_);
    y += kStepButtonHeight + kInset;
    GroupBox6 = Add(Form1, WC_BUTTONW, L"Шаг №3 - Обьединение всех треков в один трек", BS_GROUPBOX,
                    kLeftColumn, top, kColumnWidth, y - top);
}

// Steps 4, 5 and 6.
void TForm1::CreateRightColumn()
{
    const int x = kRightColumn + kInset;
    int y = kStepsTop;
    int top = y;
    y += kBoxCaption;
    AddPathBox(Form1, GroupBox11, Edit1, SpeedButton2, L"Трек, который будет анализироватся ", x, y,
               kInnerWidth, kSpeedButton2);
    y += kPathBoxHeight + kPathGap;
    AddPathBox(Form1, GroupBox12, Edit3, SpeedButton7, L"Трек, обрезаный по контуру карты", x, y,
               kInnerWidth, kSpeedButton7);
    y += kPathBoxHeight + kButtonGap;
    Button1 = Add(Form1, WC_BUTTONW, L"Выполнить шаг №4", WS_TABSTOP | BS_PUSHBUTTON, x, y,
                  kInnerWidth, kStepButtonHeight, kButton1, boldFont_);
    y += kStepButtonHeight + kInset;
    GroupBox10 = Add(Form1, WC_BUTTONW, L"Шаг №4 - Обрезка трека по контуру карты", BS_GROUPBOX,
                     kRightColumn, top, kColumnWidth, y - top);

    y += kStepGap;
    top = y;
    y += kBoxCaption;
    AddPathBox(Form1, GroupBox8, Edit6, SpeedButton5, L"Трек, который будет анализироватся ", x, y,
               kInnerWidth, kSpeedButton5);
    y += kPathBoxHeight + kPathGap;
    AddPathBox(Form1, GroupBox9, Edit7, SpeedButton6, L"Трек с несовпадающими фрагментами", x, y,
               kInnerWidth, kSpeedButton6);
    y += kPathBoxHeight + kButtonGap;
    const int spinLeft = x + kInnerWidth - 60;
    Label1 = Add(Form1, WC_STATICW, L"Точность совпадения треков, м", SS_LEFT, x + 2, y + 4,
                 spinLeft - x - 8, 13);
    AddSpin(Edit10, UpDown1, spinLeft, y, 15);
    y += kFieldHeight + 4;
    Label4 = Add(Form1, WC_STATICW,
                 L"Длина совпадающих участков, которые нужно оставлять на концах, м", SS_LEFT, x + 2,
                 y, spinLeft - x - 8, 28);
    AddSpin(Edit14, UpDown2, spinLeft, y + 3, 300);
    y += 28 + kButtonGap;
    Button7 = Add(Form1, WC_BUTTONW, L"Выполнить шаг №5", WS_TABSTOP | BS_PUSHBUTTON, x, y,
                  kInnerWidth, kStepButtonHeight, kButton7, boldFont_);
    y += kStepButtonHeight + kInset;
    GroupBox7 = Add(Form1, WC_BUTTONW, L"Шаг №5 - Выделение несовпадающих фрагментов", BS_GROUPBOX,
                    kRightColumn, top, kColumnWidth, y - top);

    y += kStepGap;
    top = y;
    y += kBoxCaption;
    AddPathBox(Form1, GroupBox16, Edit11, SpeedButton10, L"Трек, который будет разделятся ", x, y,
               kInnerWidth, kSpeedButton10);
    y += kPathBoxHeight + kPathGap;
    // The piece folder's caption runs on into a label of its own; words that
    // do not fit on the box's frame in this system's font move into it.
    std::wstring piecesCaption = L"Каталог, куда будут складываться куски в виде отдельных";
    std::wstring piecesMore = L"треков - несовпадения с имеющимися дорогами карты";
    FitCaption(piecesCaption, piecesMore, kInnerWidth - 3 * kInset);
    AddPathBox(Form1, GroupBox17, Edit12, SpeedButton11, piecesCaption.c_str(), x, y, kInnerWidth,
               kSpeedButton11);
    lbl1 = Add(Form1, WC_STATICW, piecesMore.c_str(), SS_LEFT, x + kInset, y + kBoxCaption - 2,
               kInnerWidth - 2 * kInset, 26);
    const int piecesExtra = 24;
    SetWindowPos(GroupBox17, nullptr, 0, 0, kInnerWidth, kPathBoxHeight + piecesExtra,
                 SWP_NOMOVE | SWP_NOZORDER);
    for (HWND control : {Edit12, SpeedButton11}) {
        RECT place;
        GetWindowRect(control, &place);
        MapWindowPoints(nullptr, Form1, reinterpret_cast<POINT*>(&place), 2);
        SetWindowPos(control, nullptr, place.left, place.top + piecesExtra, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
    }
    y += kPathBoxHeight + piecesExtra + kButtonGap;
    Button5 = Add(Form1, WC_BUTTONW, L"Выполнить шаг №6", WS_TABSTOP | BS_PUSHBUTTON, x, y,
                  kInnerWidth, kStepButtonHeight, kButton5, boldFont_);
    y += kStepButtonHeight + kInset;
    GroupBox15 = Add(Form1, WC_BUTTONW, L"Шаг №6 - Разбивка трека с фрагментами на куски",
                     BS_GROUPBOX, kRightColumn, top, kColumnWidth, y - top);
}

// The help panel, hidden until asked for, covers both columns.
void TForm1::CreateHelpPanel()
{
    Panel2 = CreateWindowExW(WS_EX_CONTROLPARENT, L"WayloomPanel", L"",
                             WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, kMargin, kStepsTop,
                             kClientWidth - 2 * kMargin, 544, Form1, nullptr, instance_, nullptr);
    Memo1 = Add(Panel2, WC_EDITW, L"",
                WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 6, 6,
                kClientWidth - 2 * kMargin - 12, 544 - 12 - kStepButtonHeight - 6);
    Button2 = Add(Panel2, WC_BUTTONW, L"Закрыть окно справки", WS_TABSTOP | BS_PUSHBUTTON, 6,
                  544 - 6 - kStepButtonHeight, kClientWidth - 2 * kMargin - 12, kStepButtonHeight,
                  kButton2);
}

// The text fields and the FormFields members they hold.
const TForm1::FieldControl* TForm1::FieldControls(size_t& count)
{
    static const FieldControl controls[] = {
        {&FormFields::Edit2, &TForm1::Edit2},   {&FormFields::Edit4, &TForm1::Edit4},
        {&FormFields::Edit5, &TForm1::Edit5},   {&FormFields::Edit8, &TForm1::Edit8},
        {&FormFields::Edit9, &TForm1::Edit9},   {&FormFields::Edit13, &TForm1::Edit13},
        {&FormFields::Edit1, &TForm1::Edit1},   {&FormFields::Edit3, &TForm1::Edit3},
        {&FormFields::Edit6, &TForm1::Edit6},   {&FormFields::Edit7, &TForm1::Edit7},
        {&FormFields::Edit10, &TForm1::Edit10}, {&FormFields::Edit14, &TForm1::Edit14},
        {&FormFields::Edit11, &TForm1::Edit11}, {&FormFields::Edit12, &TForm1::Edit12},
    };
    count = std::size(controls);
    return controls;
}

WindowTexts TForm1::Texts() const
{
    WindowTexts texts;
    size_t count = 0;
    const FieldControl* controls = FieldControls(count);
    for (size_t i = 0; i < count; ++i)
        texts.emplace_back(controls[i].field, WindowText(this->*controls[i].control));
    return texts;
}

// A step refuses text that would reach its batch files as other names.
FormFields TForm1::StepFields(int step) const
{
    FormFields fields = ReadFields();
    ConvertForStep(Texts(), step, fields);
    return fields;
}

FormFields TForm1::ReadFields() const
{
    FormFields fields;
    for (const auto& [field, text] : Texts())
        fields.*field = WideToAnsi(text);
    fields.CheckBox1 = Button_GetCheck(CheckBox1) == BST_CHECKED;
    fields.CheckBox3 = Button_GetCheck(CheckBox3) == BST_CHECKED;
    // A minimised window keeps the place it will come back to.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    RECT place{};
    if (IsIconic(Form1) && GetWindowPlacement(Form1, &placement)) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromRect(&placement.rcNormalPosition, MONITOR_DEFAULTTOPRIMARY),
                        &monitor);
        place = placement.rcNormalPosition;
        OffsetRect(&place, monitor.rcWork.left - monitor.rcMonitor.left,
                   monitor.rcWork.top - monitor.rcMonitor.top);
    } else {
        GetWindowRect(Form1, &place);
    }
    fields.top = place.top;
    fields.left = place.left;
    return fields;
}

void TForm1::ShowFields(const FormFields& fields)
{
    size_t count = 0;
    const FieldControl* controls = FieldControls(count);
    for (size_t i = 0; i < count; ++i)
        SetFieldText(this->*controls[i].control, fields.*controls[i].field);
    // The spin controls take up what their fields show.
    for (auto [text, spin] : {std::pair{&fields.Edit10, UpDown1}, std::pair{&fields.Edit14, UpDown2}}) {
        int position = 0;
        if (ParseWholeNumber(*text, position))
            SendMessageW(spin, UDM_SETPOS32, 0, position);
    }
    SetWindowPos(Form1, nullptr, fields.left, fields.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TForm1::FormCreate()
{
    std::wstring program(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, &program[0], static_cast<DWORD>(program.size()));
        if (length < program.size()) {
            program.resize(length);
            break;
        }
        program.resize(program.size() * 2);
    }
    std::string rootDir;
    try {
        rootDir = RootDirOf(program, SystemCodePages());
    } catch (const StepRefused& refusal) {
        // Nothing the window does could find its files: it reports that and ends.
        MessageBoxW(nullptr, refusal.Message().c_str(), kMessageCaption, MB_OK | MB_ICONERROR);
        return false;
    }
    workflow_ = new Workflow(rootDir, shell_);
    FormFields fields;
    fields.Edit10 = FieldText(Edit10);
    fields.Edit14 = FieldText(Edit14);
    const Workflow::StartResult start = workflow_->FormCreate(fields);
    SetWindowTextW(Memo1, AnsiToWide(start.helpText).c_str());
    ShowFields(fields);
    if (start.complete)
        OpenDialog1.SetInitialFolder(AnsiToWide(rootDir));
    for (const std::string& error : start.errors)
        ShowError(error, nullptr);
    return true;
}

void TForm1::FormClose()
{
    for (const std::string& error : workflow_->FormClose(ReadFields()))
        ShowError(error, Form1);
}

void TForm1::ShowError(const std::string& text, HWND owner)
{
    MessageBoxW(owner, AnsiToWide(MessageBoxText(text)).c_str(), kMessageCaption,
                MB_OK | MB_ICONERROR);
}

template <typename Action>
void TForm1::Guarded(Action action)
{
    try {
        action();
    } catch (const StepRefused& refusal) {
        MessageBoxW(Form1, refusal.Message().c_str(), kMessageCaption, MB_OK | MB_ICONERROR);
    } catch (const std::exception& error) {
        ShowError(error.what(), Form1);
    }
}

void TForm1::OnCommand(int id)
{
    switch (id) {
    case kButton3: Guarded([&] { workflow_->Button3Click(StepFields(1)); }); break;
    case kButton4: Guarded([&] { workflow_->Button4Click(); }); break;
    case kButton6: Guarded([&] { workflow_->Button6Click(StepFields(3)); }); break;
    case kButton1: Guarded([&] { workflow_->Button1Click(StepFields(4)); }); break;
    case kButton7: Guarded([&] { workflow_->Button7Click(StepFields(5)); }); break;
    case kButton5: Guarded([&] { workflow_->Button5Click(StepFields(6)); }); break;
    case kSpeedButton1: OnMapPicked(); break;
    case kSpeedButton3: FillFromFolderPicker(Edit4); break;
    case kSpeedButton4: FillFromFolderPicker(Edit5); break;
    case kSpeedButton8: FillFromFolderPicker(Edit9); break;
    case kSpeedButton11: FillFromFolderPicker(Edit12); break;
    case kSpeedButton12: FillFromDialog(SaveDialog1, Edit13); break;
    case kSpeedButton7: FillFromDialog(SaveDialog1, Edit3); break;
    case kSpeedButton6: FillFromDialog(SaveDialog1, Edit7); break;
    case kSpeedButton2: FillFromDialog(OpenDialog2, Edit1); break;
    case kSpeedButton5: FillFromDialog(OpenDialog2, Edit6); break;
    case kSpeedButton10: FillFromDialog(OpenDialog2, Edit11); break;
    case kSpeedButton9: ShowHelp(!IsWindowVisible(Panel2)); break;
    case kButton2: ShowHelp(false); break;
    case kLabel2: shell_.Open(kHomePage); break;
    case kLabel3: shell_.Open(kForumPage); break;
    default: break;
    }
}

void TForm1::OnMapPicked()
{
    FillFromDialog(OpenDialog1, Edit2);
    // Cancelled or not, the prefix follows the map field.
    SetCurrentFolder(workflow_->RootDir());
    SetFieldText(Edit8, MapPrefix(FieldText(Edit2)));
}

void TForm1::FillFromDialog(FileDialog& dialog, HWND edit)
{
    std::wstring chosen;
    if (dialog.Execute(Form1, chosen))
        SetWindowTextW(edit, chosen.c_str());
}

void TForm1::FillFromFolderPicker(HWND edit)
{
    std::wstring chosen;
    if (PickFolder(Form1, chosen))
        SetWindowTextW(edit, chosen.c_str());
}

void TForm1::ShowHelp(bool show)
{
    if (show)
        SetWindowPos(Panel2, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShowWindow(Panel2, show ? SW_SHOW : SW_HIDE);
}

void TForm1::SetLinkColours(COLORREF label2, COLORREF label3)
{
    if (label2 != label2Colour_) {
        label2Colour_ = label2;
        InvalidateRect(Label2, nullptr, TRUE);
    }
    if (label3 != label3Colour_) {
        label3Colour_ = label3;
        InvalidateRect(Label3, nullptr, TRUE);
    }
}

HBRUSH TForm1::FieldBrush(HWND control) const
{
    if (control == Edit2 || control == Edit4)
        return keptFieldBrush_;
    for (HWND path : {Edit5, Edit9, Edit13, Edit1, Edit3, Edit6, Edit7, Edit11, Edit12}) {
        if (control == path)
            return pathFieldBrush_;
    }
    return nullptr;
}

bool TForm1::PreviewMessage(const MSG& message)
{
    if (!Form1 || (message.hwnd != Form1 && !IsChild(Form1, message.hwnd)))
        return false;
    switch (message.message) {
    case WM_KEYDOWN:
        if (message.wParam == VK_ESCAPE) {
            PostMessageW(Form1, WM_CLOSE, 0, 0);
            return true;
        }
        break;
    case WM_CHAR:
        // Any key typed into the prefix, Backspace and Ctrl+V included, asks for it.
        if (message.hwnd == Edit8)
            Button_SetCheck(CheckBox3, BST_CHECKED);
        break;
    case WM_MOUSEMOVE:
        if (message.hwnd == Label2)
            SetLinkColours(kLinkHoverColour, label3Colour_);
        else if (message.hwnd == Label3)
            SetLinkColours(label2Colour_, kLinkHoverColour);
        else if (message.hwnd == Panel1)
            SetLinkColours(kLinkRestColour, kLinkRestColour);
        break;
    default:
        break;
    }
    return false;
}

}  // namespace wayloom
