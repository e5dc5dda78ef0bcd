#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "frontend/core/ansi_text.h"
#include "frontend/core/batch_text.h"
#include "frontend/core/front_error.h"
#include "frontend/core/step_fields.h"
#include "frontend/core/tools_ini.h"
#include "frontend/core/workflow.h"
#include "support/test_paths.h"
#include "trackmap/text/utf8.h"

namespace wayloom {
namespace {

using trackmap::test::FileExists;
using trackmap::test::MakeTempDir;
using trackmap::test::ReadFileBytes;
using trackmap::test::WriteFileBytes;

struct RecordingShell : Shell {
    void Open(const std::string& name) override
    {
        opened.push_back(name + " in " + std::filesystem::current_path().filename().string());
    }
    std::vector<std::string> opened;
};

// Each test gets a program folder of its own and leaves the process's
// current folder as it found it.
class WorkflowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = MakeTempDir(std::string("frontend-") + info->name()) + L"/prog";
        std::filesystem::create_directories(dir_);
        root_ = WideToAnsi(dir_) + "/";
        saved_ = std::filesystem::current_path();
    }
    void TearDown() override { std::filesystem::current_path(saved_); }

    std::wstring File(const std::string& name) const { return dir_ + L"/" + AnsiToWide(name); }
    // Names with Cyrillic letters reach the fields in the system's ANSI code
    // page, 1251 on a Russian system: the Windows run needs one.
    static std::string Ansi(const std::wstring& text) { return WideToAnsiForStep(text); }
    void MakeFolder(const std::wstring& name) const { std::filesystem::create_directories(Native(name)); }
    void WriteWide(const std::wstring& name, const std::string& bytes) const
    {
        MakeFolder(name.substr(0, name.rfind(L'/')));
        WriteFileBytes(dir_ + L"/" + name, bytes);
    }
    // Every file under the program's folder with its bytes.
    using Files = std::map<std::filesystem::path, std::string>;
    Files Snapshot() const
    {
        Files files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Native(L""))) {
            if (entry.is_regular_file()) {
                std::ifstream file(entry.path(), std::ios::binary);
                files[entry.path()] = std::string(std::istreambuf_iterator<char>(file), {});
            }
        }
        return files;
    }
    std::string Read(const std::string& name) const { return ReadFileBytes(File(name)); }
    // What the default fields of steps 3 and 6 read: a track to join, a
    // track to split.
    void MakeDefaultInputs() const
    {
        WriteWide(L"sources\\/drive.plt", "a track to join\r\n");
        MakeFolder(L"Result");
        Write("Result\\result_frag.plt", "a track to split\r\n");
    }
    void Write(const std::string& name, const std::string& bytes) const
    {
        WriteFileBytes(File(name), bytes);
    }

    // A path the file system takes whatever the locale.
    std::filesystem::path Native(const std::wstring& name) const
    {
#ifdef _WIN32
        return std::filesystem::path(dir_ + L"/" + name);
#else
        return std::filesystem::path(trackmap::WideToUtf8(dir_ + L"/" + name));
#endif
    }

    std::wstring dir_;
    std::string root_;
    std::filesystem::path saved_;
    RecordingShell shell_;
};

TEST_F(WorkflowTest, StartWithoutSettingsGivesTheDefaults)
{
    FormFields fields;
    Workflow::StartResult start;
    {
        Workflow workflow(root_, shell_);
        start = workflow.FormCreate(fields);
    }
    EXPECT_TRUE(start.complete);
    EXPECT_TRUE(start.errors.empty());
    EXPECT_EQ(start.helpText, "");
    EXPECT_EQ(fields.top, 210);
    EXPECT_EQ(fields.left, 407);
    EXPECT_EQ(fields.Edit2, "");
    EXPECT_EQ(fields.Edit4, "");
    EXPECT_EQ(fields.Edit8, "-");
    EXPECT_EQ(fields.Edit12, root_ + "ResultTracks\\");
    EXPECT_EQ(Read("~clear.bat"), "");
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir_));
}

TEST_F(WorkflowTest, SettingsSurviveACloseAndAStart)
{
    Write("readme.txt", "first\r\nsecond\nthird");
    FormFields fields;
    {
        Workflow workflow(root_, shell_);
        workflow.FormCreate(fields);
        EXPECT_EQ(workflow.FormCreate(fields).helpText, "first\r\nsecond\r\nthird");
    }
    Workflow first(root_, shell_);
    ASSERT_TRUE(first.FormCreate(fields).complete);
    fields.top = -5;
    fields.left = 1200;
    fields.Edit10 = "20";
    fields.Edit14 = "250";
    fields.Edit2 = "C:\\maps\\my city.img";
    fields.Edit4 = "D:\\raw\\";
    EXPECT_TRUE(first.FormClose(fields).empty());
    EXPECT_EQ(Read("tools.ini"), FormatToolsIni({-5, 1200, "250", "20", "C:\\maps\\my city.img",
                                                 "D:\\raw\\"}));
    EXPECT_EQ(Read("~clear.bat"),
              "del Splicework_run.cmd\r\ndel Gleaner_run.cmd\r\ndel ~Edgeclip.bat\r\n"
              "del ~Gapscout.bat\r\ndel ~Piecemill.bat\r\nexit\r\n");
    EXPECT_EQ(shell_.opened.back(), "~clear.bat in prog");

    Workflow second(root_, shell_);
    FormFields restored;
    ASSERT_TRUE(second.FormCreate(restored).complete);
    EXPECT_EQ(restored.top, -5);
    EXPECT_EQ(restored.left, 1200);
    EXPECT_EQ(restored.Edit10, "20");
    EXPECT_EQ(restored.Edit14, "250");
    EXPECT_EQ(restored.Edit2, "C:\\maps\\my city.img");
    EXPECT_EQ(restored.Edit4, "D:\\raw\\");
    EXPECT_EQ(restored.Edit8, "my city-");
}

TEST_F(WorkflowTest, ABadNumberIsReportedAndTheRestIsStillRead)
{
    Write("tools.ini", FormatToolsIni({1, 2, "1.5", "1234", "C:\\m.mp", "D:\\raw\\"}));
    Workflow workflow(root_, shell_);
    FormFields fields;
    const auto start = workflow.FormCreate(fields);
    EXPECT_TRUE(start.complete);
    EXPECT_EQ(start.errors, std::vector<std::string>{"'1.5' is not a valid integer value"});
    EXPECT_EQ(fields.Edit14, "300");
    EXPECT_EQ(fields.Edit10, "999");  // the spin control's range holds
    EXPECT_EQ(fields.Edit2, "C:\\m.mp");
    EXPECT_EQ(fields.Edit4, "D:\\raw\\");
    EXPECT_EQ(fields.Edit8, "m-");
}

TEST_F(WorkflowTest, Step1WritesBothBatchFilesAndNotesThemForCleanUp)
{
    const std::wstring raw = dir_ + L"/raw tracks";
    std::filesystem::create_directories(raw);
    Write("Gleaner.cmd", "@echo off\r\n  @set root=\r\n\r\n@set temp_dir=\r\n@set result_folder=\r\n"
                         "echo %~1 %~2\r\n");
    Workflow workflow(root_, shell_);
    FormFields fields;
    workflow.FormCreate(fields);
    fields.Edit4 = WideToAnsi(raw) + "/";
    fields.CheckBox3 = true;
    workflow.Button3Click(fields);

    EXPECT_EQ(Read("Gleaner_run.cmd"), "@echo off\r\n@set root=" + root_ +
                                           "\r\n@set temp_dir=" + fields.Edit4 +
                                           "\r\n@set result_folder=" + root_ +
                                           "tracktowgs\\\r\necho %~1 %~2\r\n");
    EXPECT_EQ(ReadFileBytes(raw + L"/~Gleaner.cmd.bat"), GleanerBatchText(fields, root_));
    EXPECT_EQ(shell_.opened, std::vector<std::string>{"~Gleaner.cmd.bat in raw tracks"});
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir_));

    workflow.Button3Click(fields);  // each run notes its files again
    workflow.FormClose(fields);
    EXPECT_EQ(Read("~clear.bat"),
              GleanerClearLines(fields) + GleanerClearLines(fields) + FinalClearLines());
}

TEST_F(WorkflowTest, Step1WithoutARawTracksFolderWritesIntoTheProgramFolder)
{
    Write("Gleaner.cmd", "@set root\r\n");
    Workflow workflow(root_, shell_);
    FormFields fields;
    workflow.FormCreate(fields);
    workflow.Button3Click(fields);
    EXPECT_TRUE(FileExists(File("~Gleaner.cmd.bat")));
    EXPECT_EQ(shell_.opened, std::vector<std::string>{"~Gleaner.cmd.bat in prog"});
    workflow.FormClose(fields);
    EXPECT_EQ(Read("~clear.bat"), "del \"~Gleaner.cmd.bat\"\r\n" + FinalClearLines());
}

TEST_F(WorkflowTest, AMissingTemplateStopsTheStepWithAnEmptyRunFile)
{
    MakeDefaultInputs();
    Workflow workflow(root_, shell_);
    FormFields fields;
    workflow.FormCreate(fields);
    for (auto step : {&Workflow::Button3Click, &Workflow::Button6Click}) {
        try {
            (workflow.*step)(fields);
            ADD_FAILURE() << "no error";
        } catch (const FrontError& error) {
            EXPECT_STREQ(error.what(), "File not found");
        }
    }
    EXPECT_EQ(Read("Gleaner_run.cmd"), "");
    EXPECT_EQ(Read("Splicework_run.cmd"), "");
    EXPECT_FALSE(FileExists(File("~Gleaner.cmd.bat")));
    EXPECT_TRUE(shell_.opened.empty());
}

TEST_F(WorkflowTest, StepsWriteTheirBatchFilesInTheProgramFolderAndStartThem)
{
    Write("Splicework.cmd", "@set root=\r\n@set files_dir=\r\n");
    MakeDefaultInputs();
    Workflow workflow(root_, shell_);
    FormFields fields;
    workflow.FormCreate(fields);
    fields.Edit2 = "C:\\maps\\city.img";
    workflow.Button6Click(fields);
    workflow.Button1Click(fields);
    workflow.Button7Click(fields);
    workflow.Button5Click(fields);
    workflow.Button4Click();
    EXPECT_EQ(Read("Splicework_run.cmd"), "del \"" + root_ + "Result\\result.plt\"\r\n@set root=" +
                                              root_ + "\r\n@set files_dir=" + root_ +
                                              "sources\\\r\n");
    EXPECT_EQ(Read("~Edgeclip.bat"), EdgeclipBatchText(fields));
    EXPECT_EQ(Read("~Gapscout.bat"), GapscoutBatchText(fields));
    EXPECT_EQ(Read("~Piecemill.bat"), PiecemillBatchText(fields));
    EXPECT_EQ(shell_.opened,
              (std::vector<std::string>{"Splicework_run.cmd in prog", "~Edgeclip.bat in prog",
                                        "~Gapscout.bat in prog", "~Piecemill.bat in prog",
                                        "Datumfix.hta in prog"}));
}

TEST_F(WorkflowTest, ABatchFileThatCannotBeWrittenStartsNothing)
{
    std::filesystem::create_directories(File("~Edgeclip.bat"));  // a folder in its way
    Workflow workflow(root_, shell_);
    FormFields fields;
    workflow.FormCreate(fields);
    EXPECT_THROW(workflow.Button1Click(fields), FrontError);
    EXPECT_TRUE(shell_.opened.empty());
}

TEST_F(WorkflowTest, Step1ThatCannotWriteItsBatchFileNotesNothingForCleanUp)
{
    const std::wstring raw = dir_ + L"/raw";
    std::filesystem::create_directories(raw + L"/~Gleaner.cmd.bat");  // a folder in its way
    Write("Gleaner.cmd", "@set root\r\n");
    Workflow workflow(root_, shell_);
    FormFields fields;
    workflow.FormCreate(fields);
    fields.Edit4 = WideToAnsi(raw) + "/";
    EXPECT_THROW(workflow.Button3Click(fields), FrontError);
    EXPECT_TRUE(shell_.opened.empty());
    workflow.FormClose(fields);
    EXPECT_EQ(Read("~clear.bat"), FinalClearLines());
}

TEST_F(WorkflowTest, AStartThatCannotCreateTheCleanUpFileStopsThereAndClosesWithoutStartingIt)
{
    std::filesystem::create_directories(File("~clear.bat"));
    Write("tools.ini", FormatToolsIni({1, 2, "3", "4", "C:\\m.mp", ""}));
    Workflow workflow(root_, shell_);
    FormFields fields;
    const auto start = workflow.FormCreate(fields);
    EXPECT_FALSE(start.complete);
    ASSERT_EQ(start.errors.size(), 1u);
    EXPECT_EQ(fields.Edit2, "");  // the settings were not read
    EXPECT_EQ(fields.Edit5, "");
    const auto errors = workflow.FormClose(fields);
    EXPECT_EQ(errors, std::vector<std::string>{"I/O error 103"});
    EXPECT_TRUE(shell_.opened.empty());
    // Fields the settings never reached are not saved over them.
    EXPECT_EQ(Read("tools.ini"), FormatToolsIni({1, 2, "3", "4", "C:\\m.mp", ""}));
}

#ifdef _WIN32
TEST_F(WorkflowTest, ASecondCopyCannotTakeTheCleanUpFile)
{
    Workflow first(root_, shell_);
    FormFields fields;
    ASSERT_TRUE(first.FormCreate(fields).complete);
    Workflow second(root_, shell_);
    FormFields other;
    const auto start = second.FormCreate(other);
    EXPECT_FALSE(start.complete);
    EXPECT_EQ(start.errors, std::vector<std::string>{"I/O error 32"});
    // Closing the second copy keeps the first one's settings.
    fields.Edit2 = "C:\\maps\\city.mp";
    fields.Edit4 = "D:\\raw\\";
    const std::string saved = FormatToolsIni({1, 2, "300", "15", fields.Edit2, fields.Edit4});
    Write("tools.ini", saved);
    second.FormClose(other);
    EXPECT_EQ(Read("tools.ini"), saved);
    EXPECT_TRUE(shell_.opened.empty());
    EXPECT_TRUE(first.FormClose(fields).empty());
    EXPECT_EQ(shell_.opened, std::vector<std::string>{"~clear.bat in prog"});
}
#endif

TEST_F(WorkflowTest, AStepThatWouldDeleteOrOverwriteFilesElsewhereWritesAndStartsNothing)
{
    // Step 1 runs in the raw-tracks folder and step 6 in the program's
    // folder: an empty folder field would make their "del" lines and the
    // template's copies work there; step 3 would delete a whole folder.
    // Folders that coincide would have the raw tracks cleared, the program's
    // trimmer deleted at closing, or the track to split deleted as a piece;
    // a piece folder holding other .plt files would lose them to step 6.
    Write("Gleaner.cmd", "@set root\r\n");
    Write("Splicework.cmd", "@set root\r\n");
    MakeDefaultInputs();
    for (const wchar_t* name :
         {L"raw/\u043f\u043e\u0435\u0437\u0434\u043a\u0430.plt",  // raw/поездка.plt
          L"\u043a\u0443\u0441\u043a\u0438/\u0442\u0440\u0435\u043a1.plt",  // куски/трек1.plt
          L"odd/x.pltx", L"mixed/part001.plt", L"mixed/PART.PLT", L"Result/result.plt",
          L"empty/notes.txt", L"joined/all.plt",
          L"\u0418\u0442\u043e\u0433/a.plt"})  // Итог/a.plt
        WriteWide(name, "a user's file\r\n");
    const std::string rawDir = root_ + "raw/";
    const std::string pieces = root_ + Ansi(L"\u043a\u0443\u0441\u043a\u0438/");  // куски/
    const std::wstring root = AnsiToWide(root_);
    const std::wstring notPiece = L"\" \u0432 \u043a\u0430\u0442\u0430\u043b\u043e\u0433\u0435 "
                                  L"\u0434\u043b\u044f \u043a\u0443\u0441\u043a\u043e\u0432 \u2014 "
                                  L"\u043d\u0435 \u0442\u0430\u043a\u043e\u0439 \u043a\u0443\u0441\u043e\u043a";
    const std::wstring amongPieces = L"\u043b\u0435\u0436\u0438\u0442 \u0441\u0440\u0435\u0434\u0438 "
                                     L"\u043a\u0443\u0441\u043a\u043e\u0432";  // лежит среди кусков
    const std::wstring joinedNotOne = L"\u043d\u0435 \u043e\u0434\u043d\u0438\u043c "
                                      L"\u0444\u0430\u0439\u043b\u043e\u043c";  // не одним файлом
    const std::wstring isFolder = L"\" \u2014 \u044d\u0442\u043e \u0441\u0443\u0449\u0435\u0441\u0442"
                                  L"\u0432\u0443\u044e\u0449\u0438\u0439 \u043a\u0430\u0442\u0430\u043b"
                                  L"\u043e\u0433";  // " — это существующий каталог
    const std::wstring clearsRaw = L"\u043e\u0447\u0438\u0441\u0442\u043a\u0430 \u0443\u0434\u0430"
                                   L"\u043b\u0438\u043b\u0430 \u0431\u044b \u043d\u0435\u043e\u0431"
                                   L"\u0440\u0430\u0431\u043e\u0442\u0430\u043d\u043d\u044b\u0435";
    struct Case {
        void (Workflow::*step)(const FormFields&);
        std::vector<std::pair<std::string FormFields::*, std::string>> texts;
        std::wstring reason;
    } cases[] = {
        {&Workflow::Button3Click, {{&FormFields::Edit5, ""}},
         L"\u041d\u0435 \u0443\u043a\u0430\u0437\u0430\u043d \u043a\u0430\u0442\u0430\u043b\u043e\u0433, "
         L"\u043a\u0443\u0434\u0430 \u0441\u043a\u043b\u0430\u0434\u044b\u0432\u0430\u044e\u0442\u0441\u044f"},
        {&Workflow::Button3Click, {{&FormFields::Edit5, rawDir}}, clearsRaw},
        {&Workflow::Button3Click, {{&FormFields::Edit5, "."}}, clearsRaw},
        {&Workflow::Button3Click, {{&FormFields::Edit4, root_}}, L"Edgeclip.exe"},
        {&Workflow::Button6Click, {{&FormFields::Edit13, ""}}, joinedNotOne},
        {&Workflow::Button6Click, {{&FormFields::Edit13, "C:\\W\\Result\\"}}, joinedNotOne},
        {&Workflow::Button6Click, {{&FormFields::Edit13, "C:\\W\\*.plt"}}, joinedNotOne},
        {&Workflow::Button6Click, {{&FormFields::Edit13, root_ + "Result"}}, root + L"Result" + isFolder},
        {&Workflow::Button6Click, {{&FormFields::Edit13, "Result"}}, L"\"Result" + isFolder},
        {&Workflow::Button6Click, {{&FormFields::Edit13, root_ + Ansi(L"\u0418\u0442\u043e\u0433")}},
         L"\u0418\u0442\u043e\u0433" + isFolder},
        {&Workflow::Button5Click, {{&FormFields::Edit12, ""}},
         L"\u041d\u0435 \u0443\u043a\u0430\u0437\u0430\u043d \u043a\u0430\u0442\u0430\u043b\u043e\u0433, "
         L"\u043a\u0443\u0434\u0430 \u0431\u0443\u0434\u0443\u0442"},
        {&Workflow::Button5Click, {{&FormFields::Edit12, rawDir}, {&FormFields::Edit11, rawDir + "x.plt"}},
         amongPieces},
        {&Workflow::Button5Click,
         {{&FormFields::Edit12, rawDir + "piece"}, {&FormFields::Edit11, rawDir + "PIECE7.PLT"}}, amongPieces},
        {&Workflow::Button5Click, {{&FormFields::Edit12, "piece"}, {&FormFields::Edit11, "piece.plt"}},
         amongPieces},
        // Pieces "Трек" and the track "трек1.plt", which exists; "ЁЛКА" and
        // "ёлка.plt", which does not: del ignores the case of every letter.
        {&Workflow::Button5Click,
         {{&FormFields::Edit12, pieces + Ansi(L"\u0422\u0440\u0435\u043a")},
          {&FormFields::Edit11, pieces + Ansi(L"\u0442\u0440\u0435\u043a1.plt")}},
         amongPieces},
        {&Workflow::Button5Click,
         {{&FormFields::Edit12, pieces + Ansi(L"\u0401\u041b\u041a\u0410")},
          {&FormFields::Edit11, pieces + Ansi(L"\u0451\u043b\u043a\u0430.plt")}},
         amongPieces},
        // Any folder holding a .plt that is no piece.
        {&Workflow::Button5Click, {{&FormFields::Edit12, pieces}}, L"\"\u0442\u0440\u0435\u043a1.plt" + notPiece},
        {&Workflow::Button5Click, {{&FormFields::Edit12, root_ + "odd/"}}, L"\"x.pltx" + notPiece},
        {&Workflow::Button5Click, {{&FormFields::Edit12, root_ + "mixed/part"}}, L"\"PART.PLT" + notPiece},
        {&Workflow::Button5Click, {{&FormFields::Edit12, root_ + "*"}},
         L"\u0443\u043a\u0430\u0437\u0430\u043d \u0448\u0430\u0431\u043b\u043e\u043d\u043e\u043c"},
        // Without their input steps 6 and 3 would delete the earlier result
        // and make none.
        {&Workflow::Button5Click, {{&FormFields::Edit11, ""}}, L"Не указан трек, который будет разделяться"},
        {&Workflow::Button5Click, {{&FormFields::Edit11, root_ + "nosuch.plt"}},
         L"Трек, который будет разделяться, \"" + root + L"nosuch.plt\" не найден"},
        {&Workflow::Button5Click, {{&FormFields::Edit11, root_ + "mixed"}}, L"\" не найден"},
        {&Workflow::Button6Click, {{&FormFields::Edit9, ""}}, L"Не указан каталог с треками на объединение"},
        {&Workflow::Button6Click, {{&FormFields::Edit9, root_ + "nosuch/"}},
         L"Каталог с треками на объединение \"" + root + L"nosuch/\" не найден"},
        {&Workflow::Button6Click, {{&FormFields::Edit9, root_ + "empty"}}, L"нет треков (*.plt)"},
        {&Workflow::Button6Click,
         {{&FormFields::Edit9, root_ + "joined/"}, {&FormFields::Edit13, root_ + "joined/all.plt"}},
         L"нет треков (*.plt)"},
    };
    Workflow workflow(root_, shell_);
    FormFields fields;
    workflow.FormCreate(fields);
    fields.Edit4 = rawDir;
    fields.CheckBox1 = true;
    const Files before = Snapshot();
    for (const auto& c : cases) {
        FormFields refused = fields;
        for (const auto& [field, text] : c.texts)
            refused.*field = text;
        try {
            (workflow.*c.step)(refused);
            ADD_FAILURE() << "not refused: " << c.texts[0].second;
        } catch (const StepRefused& refusal) {
            EXPECT_NE(refusal.Message().find(c.reason), std::wstring::npos) << c.texts[0].second;
        }
        EXPECT_EQ(Snapshot(), before) << c.texts[0].second;
    }
    EXPECT_TRUE(shell_.opened.empty());
    workflow.FormClose(fields);
    EXPECT_EQ(Read("~clear.bat"), FinalClearLines());
}

TEST_F(WorkflowTest, Step6TakesAFolderOfEarlierPiecesOnly)
{
    // Whatever case the pieces' names come in, and beside folders, which
    // del leaves alone.
    for (const wchar_t* name : {L"ResultTracks/000.plt", L"ResultTracks/001.plt", L"ResultTracks/1000.plt",
                                L"\u043a\u0443\u0441\u043a\u0438/\u0422\u0420\u0415\u041a000.plt",
                                L"\u043a\u0443\u0441\u043a\u0438/\u0442\u0440\u0435\u043a001.PLT",
                                L"\u043a\u0443\u0441\u043a\u0438/\u0442\u0440\u0435\u043a.txt"})
        WriteWide(name, "an earlier piece\r\n");
    MakeFolder(L"\u043a\u0443\u0441\u043a\u0438/\u0442\u0440\u0435\u043a.plt");
    MakeDefaultInputs();
    Workflow workflow(root_, shell_);
    FormFields fields;
    workflow.FormCreate(fields);
    for (const std::string& pieces :
         {root_ + "ResultTracks\\", root_ + Ansi(L"\u043a\u0443\u0441\u043a\u0438/\u0442\u0440\u0435\u043a")}) {
        fields.Edit12 = pieces;
        workflow.Button5Click(fields);
        EXPECT_EQ(Read("~Piecemill.bat"), PiecemillBatchText(fields)) << pieces;
    }
    EXPECT_EQ(shell_.opened, (std::vector<std::string>{"~Piecemill.bat in prog", "~Piecemill.bat in prog"}));
}

TEST_F(WorkflowTest, FoldersThatOnlyLookAlikeDoNotStopAStep)
{
    const std::wstring raw = dir_ + L"/raw";
    std::filesystem::create_directories(raw + L"/found");
    Write("Gleaner.cmd", "@set root\r\n");
    Workflow workflow(root_, shell_);
    FormFields fields;
    workflow.FormCreate(fields);
    fields.Edit4 = WideToAnsi(raw) + "/";
    fields.Edit5 = "found/";  // the found tracks in a folder under the raw tracks
    fields.CheckBox1 = true;
    workflow.Button3Click(fields);
    // The pieces in a folder under the raw tracks, made by the step.
    WriteWide(L"raw/track.plt", "a track to split\r\n");
    fields.Edit12 = fields.Edit4 + "pieces/piece";
    fields.Edit11 = fields.Edit4 + "track.plt";
    workflow.Button5Click(fields);
    EXPECT_EQ(shell_.opened,
              (std::vector<std::string>{"~Gleaner.cmd.bat in raw", "~Piecemill.bat in prog"}));
}

TEST_F(WorkflowTest, Step1WithCyrillicPathsWritesWhatTheInterpreterReads)
{
    // A Russian system: the window's text in code page 1251, batch files
    // read in 866. The template's own lines are the interpreter's already
    // and pass unchanged.
    const std::wstring raw = dir_ + L"/raw";
    std::filesystem::create_directories(raw);
    Write("Gleaner.cmd", "rem \xaa\xa0\xe0\xe2\xeb\r\n@set result_folder=\r\n");  // "карты" in 866
    Workflow workflow(root_, shell_, {1251, 866});
    FormFields fields;
    workflow.FormCreate(fields);
    fields.Edit4 = WideToAnsi(raw) + "/";
    fields.Edit5 = "D:\\\xed\xe0\xe9\xe4\xe5\xed\xee 100%\\";  // "D:\найдено 100%\" in 1251
    fields.Edit2 = "C:\\\xa8\xe6\xe8\xea.mp";                    // "C:\Ёжик.mp"
    fields.CheckBox1 = true;
    workflow.Button3Click(fields);
    const std::string found = "D:\\\xad\xa0\xa9\xa4\xa5\xad\xae 100%%\\";
    EXPECT_EQ(Read("Gleaner_run.cmd"), "rem \xaa\xa0\xe0\xe2\xeb\r\n@set result_folder=" + found + "\r\n");
    const std::string batch = ReadFileBytes(raw + L"/~Gleaner.cmd.bat");
    EXPECT_EQ(batch.substr(0, batch.find("\r\n")), "del \"" + found + "*.plt\"");
    EXPECT_NE(batch.find(" \"C:\\\xf0\xa6\xa8\xaa.mp\" \r\n"), std::string::npos);
    EXPECT_EQ(shell_.opened, std::vector<std::string>{"~Gleaner.cmd.bat in raw"});

    // A map the interpreter's code page cannot name starts nothing.
    fields.Edit2 = "C:\\\xab.mp";
    EXPECT_THROW(workflow.Button3Click(fields), StepRefused);
    EXPECT_EQ(shell_.opened.size(), 1u);
}

TEST_F(WorkflowTest, Step3JoinsIntoTheTrackTheFieldNames)
{
    // The joined track reaches the template through its marker line; a
    // template without that line is filled as before.
    Write("Splicework.cmd", "@set root=\r\n@set joined_track=\r\nrem uses %joined_track%\r\n");
    MakeDefaultInputs();
    Workflow workflow(root_, shell_);
    FormFields fields;
    workflow.FormCreate(fields);
    fields.Edit13 = "C:\\tracks\\all.plt";
    workflow.Button6Click(fields);
    EXPECT_EQ(Read("Splicework_run.cmd"), "del \"C:\\tracks\\all.plt\"\r\n@set root=" + root_ +
                                              "\r\n@set joined_track=C:\\tracks\\all.plt\r\n"
                                              "rem uses %joined_track%\r\n");
    Write("Splicework.cmd", "@set root=\r\n");
    workflow.Button6Click(fields);
    EXPECT_EQ(Read("Splicework_run.cmd"), "del \"C:\\tracks\\all.plt\"\r\n@set root=" + root_ + "\r\n");
}

TEST_F(WorkflowTest, Step6TakesNoFolderOfWholeTracksAndOnlyNamesThePieceWriterWrites)
{
    // Loggers name tracks by digits, as a piece is named: the raw, found and
    // joined tracks' folders are refused however the piece field names them,
    // and elsewhere only a name the piece writer can have written is taken
    // for a piece.
    for (const wchar_t* name : {L"raw/20240512.plt", L"raw/0001.plt", L"raw/123.plt",
                                L"found/\u043a\u0430\u0440\u0442\u0430-20240512.plt",  // карта-
                                L"sources/123.plt", L"loggers/0001.plt", L"loggers/0999.plt",
                                L"pieces/000.plt", L"pieces/999.plt", L"pieces/1000.plt",
                                L"pieces/123456789.plt"})
        WriteWide(name, "a track\r\n");
    WriteWide(L"Result/frag.plt", "a track to split\r\n");
    Workflow workflow(root_, shell_);
    FormFields fields;
    workflow.FormCreate(fields);
    fields.Edit4 = root_ + "raw/";
    fields.Edit5 = "../found/";  // from the raw tracks, where step 1 runs
    fields.Edit9 = root_ + "sources";
    fields.Edit11 = root_ + "Result/frag.plt";
    const std::wstring raw = L"Каталог для кусков — это каталог с необработанными треками";
    const std::wstring found = L"Каталог для кусков — это каталог, куда складываются найденные треки";
    const std::wstring joined = L"Каталог для кусков — это каталог с треками на объединение";
    struct Case {
        std::string pieces;
        std::wstring reason;  // empty: the step runs
    } cases[] = {
        {root_ + "raw/", raw},
        {root_ + "raw/2024", raw},
        {root_ + "raw/0", raw},
        {root_ + "sources/../raw/x", raw},
        {root_ + "found/", found},
        {root_ + Ansi(L"found/\u043a\u0430\u0440\u0442\u0430-"), found},
        {root_ + "sources/", joined},
        {root_ + "loggers/", L"\"0001.plt\" в каталоге для кусков — не такой кусок"},
        {root_ + "loggers/00", L"\"0001.plt\" в каталоге для кусков — не такой кусок"},
        {root_ + "loggers/0", L""},  // 0001.plt and 0999.plt: pieces 1 and 999 of "0"
        {root_ + "pieces/", L""},
        {root_ + "pieces/1", L""},
    };
    const Files before = Snapshot();
    for (const auto& c : cases) {
        fields.Edit12 = c.pieces;
        try {
            workflow.Button5Click(fields);
            EXPECT_EQ(c.reason, L"") << c.pieces;
        } catch (const StepRefused& refusal) {
            EXPECT_NE(c.reason, L"") << c.pieces;
            EXPECT_NE(refusal.Message().find(c.reason), std::wstring::npos) << c.pieces;
        }
    }
    Files after = Snapshot();
    after.erase(Native(L"~Piecemill.bat"));
    EXPECT_EQ(after, before);
    EXPECT_EQ(shell_.opened.size(), 3u);
}

TEST_F(WorkflowTest, APathInQuotesNamesWhatItNamesWithout)
{
    // Explorer's "Copy as path" puts quotes around a path. Each field below,
    // with and without its trailing separator, gives the step the same
    // outcome in quotes as without: the same refusal, or the same files.
    WriteWide(L"raw/\u043f\u043e\u0435\u0437\u0434\u043a\u0430.plt", "a raw track\r\n");  // поездка
    WriteWide(L"Result/result.plt", "a joined track\r\n");
    WriteWide(L"Result/result_frag.plt", "a track to split\r\n");
    WriteWide(L"sources/drive.plt", "a track to join\r\n");
    Write("Gleaner.cmd", "@set root\r\n@set temp_dir\r\n@set result_folder\r\n");
    Write("Splicework.cmd", "@set root\r\n@set files_dir\r\n");
    Workflow workflow(root_, shell_);
    FormFields base;
    workflow.FormCreate(base);
    base.Edit2 = root_ + "city.mp";
    base.Edit4 = root_ + "raw/";
    base.Edit5 = root_ + "found/";
    base.Edit9 = root_ + "sources/";
    base.Edit13 = root_ + "Result/result.plt";
    base.Edit1 = root_ + "Result/result.plt";
    base.Edit11 = root_ + "Result/result_frag.plt";
    base.Edit12 = root_ + "pieces/";
    base.CheckBox1 = true;
    struct Case {
        int step;
        std::string FormFields::*field;
        std::string path;
    } cases[] = {
        {6, &FormFields::Edit12, root_ + "raw/"},     // would delete the raw tracks
        {6, &FormFields::Edit12, root_ + "Result/"},  // would delete the track to split
        {3, &FormFields::Edit13, root_ + "Result/"},  // would delete all of Result
        {1, &FormFields::Edit5, root_ + "raw/"},      // would clear the raw tracks
        {1, &FormFields::Edit4, root_},               // would delete the trimmer at closing
        {1, &FormFields::Edit4, root_ + "raw/"},
        {3, &FormFields::Edit9, root_ + "sources/"},
        {4, &FormFields::Edit1, root_ + "Result/result.plt"},
        {5, &FormFields::Edit2, root_ + "city.mp"},
        {6, &FormFields::Edit11, root_ + "Result/result_frag.plt"},
        {6, &FormFields::Edit12, root_ + "pieces/"},
    };
    const std::function<void(const FormFields&)> steps[] = {
        [&](const FormFields& f) { workflow.Button3Click(f); }, nullptr,
        [&](const FormFields& f) { workflow.Button6Click(f); },
        [&](const FormFields& f) { workflow.Button1Click(f); },
        [&](const FormFields& f) { workflow.Button7Click(f); },
        [&](const FormFields& f) { workflow.Button5Click(f); }};
    // The refusal, or every file of the program's folder, the lines noted
    // for clean-up and what was started.
    const auto outcome = [&](int step, std::string FormFields::*field, const std::string& text) {
        WindowTexts texts;
        for (auto member : {&FormFields::Edit2, &FormFields::Edit4, &FormFields::Edit5, &FormFields::Edit8,
                            &FormFields::Edit9, &FormFields::Edit13, &FormFields::Edit1, &FormFields::Edit3,
                            &FormFields::Edit6, &FormFields::Edit7, &FormFields::Edit10,
                            &FormFields::Edit14, &FormFields::Edit11, &FormFields::Edit12})
            texts.emplace_back(member, AnsiToWide(member == field ? text : base.*member));
        FormFields fields = base;
        ConvertForStep(texts, step, fields);
        shell_.opened.clear();
        try {
            steps[step - 1](fields);
        } catch (const StepRefused& refusal) {
            return trackmap::WideToUtf8(refusal.Message());
        }
        std::string files;
        for (const auto& [name, bytes] : Snapshot()) {
            if (name != Native(L"~clear.bat"))
                files += name.string() + ": " + bytes + "\n";
        }
        return files + (step == 1 ? GleanerClearLines(fields) : "") + shell_.opened.at(0);
    };
    for (const auto& c : cases) {
        for (const std::string& path : {c.path, c.path.substr(0, c.path.find_last_not_of("\\/") + 1)}) {
            const std::string unquoted = outcome(c.step, c.field, path);
            EXPECT_EQ(outcome(c.step, c.field, "\"" + path + "\""), unquoted) << c.step << " " << path;
        }
    }
}

TEST_F(WorkflowTest, Step1LeavesFilesItDidNotPutInTheRawTracksFolderAlone)
{
    // The raw-tracks folder of another copy of the program holds its own
    // trimmer and run file: step 1 would replace them and the clean-up
    // delete them. Files it put there itself it replaces and deletes.
    Write("Gleaner.cmd", "@set root\r\n");
    WriteWide(L"raw/drive.plt", "a raw track\r\n");
    Workflow workflow(root_, shell_);
    FormFields fields;
    workflow.FormCreate(fields);
    fields.Edit4 = root_ + "raw/";
    for (const char* name : {"Edgeclip.exe", "Gleaner_run.cmd", "~Gleaner.cmd.bat"}) {
        WriteWide(L"copy/" + AnsiToWide(name), "another copy's file\r\n");
        WriteWide(L"copy/drive.plt", "a raw track\r\n");
        fields.Edit4 = root_ + "copy";
        Write("Gleaner_run.cmd", "");
        const Files before = Snapshot();
        try {
            workflow.Button3Click(fields);
            ADD_FAILURE() << "not refused: " << name;
        } catch (const StepRefused& refusal) {
            EXPECT_NE(refusal.Message().find(L"уже есть файл \"" + AnsiToWide(name) + L"\""),
                      std::wstring::npos);
        }
        EXPECT_EQ(Snapshot(), before) << name;
        std::filesystem::remove_all(Native(L"copy"));
    }
    EXPECT_TRUE(shell_.opened.empty());

    fields.Edit4 = root_ + "raw/";
    workflow.Button3Click(fields);
    Write("raw/Edgeclip.exe", "this copy's trimmer, copied by the batch\r\n");
    Write("raw/Gleaner_run.cmd", "this copy's run file, copied by the batch\r\n");
    workflow.Button3Click(fields);
    EXPECT_EQ(shell_.opened.size(), 2u);
    workflow.FormClose(fields);
    EXPECT_EQ(Read("~clear.bat"),
              GleanerClearLines(fields) + GleanerClearLines(fields) + FinalClearLines());
}

TEST_F(WorkflowTest, Step6MakesAPieceFolderThatIsNotThereYet)
{
    // As steps 1 and 3 make the folders they write into; the splitter makes
    // none, and its console would close before the user read why.
    WriteWide(L"Result/frag.plt", "a track to split\r\n");
    Write("a file", "");
    Workflow workflow(root_, shell_);
    FormFields fields;
    workflow.FormCreate(fields);
    fields.Edit11 = root_ + "Result/frag.plt";
    fields.Edit12 = root_ + Ansi(L"\u043d\u043e\u0432\u044b\u0439/\u043a\u0443\u0441\u043a\u0438/piece");  // новый/куски/
    workflow.Button5Click(fields);
    EXPECT_TRUE(std::filesystem::is_directory(Native(L"\u043d\u043e\u0432\u044b\u0439/\u043a\u0443\u0441\u043a\u0438")));
    EXPECT_EQ(Read("~Piecemill.bat"), PiecemillBatchText(fields));

    fields.Edit12 = root_ + "a file/pieces/";
    try {
        workflow.Button5Click(fields);
        ADD_FAILURE() << "not refused";
    } catch (const StepRefused& refusal) {
        EXPECT_NE(refusal.Message().find(L"Каталог для кусков \"" + AnsiToWide(root_) +
                                         L"a file/pieces/\" не существует, и создать его не удалось"),
                  std::wstring::npos);
    }
    EXPECT_EQ(shell_.opened.size(), 1u);
}

}  // namespace
}  // namespace wayloom
