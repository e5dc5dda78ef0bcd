#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_paths.h"
#include "trackmap/platform/file.h"

namespace trackmap {
namespace {

// Makes `dir` the working directory while it lives, so that a relative name
// means the same wherever the test program was started.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::wstring& dir) : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    ~WorkingDirectory() { std::filesystem::current_path(previous_); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

TEST(IsSameFile, KnowsAFileByItsIdentityNotItsSpelling)
{
    const std::wstring dir = test::MakeTempDir("same_file");
    const std::wstring first = dir + L"/first.plt";
    const std::wstring second = dir + L"/second.plt";
    test::WriteFileBytes(first, "a");
    test::WriteFileBytes(second, "a");

    EXPECT_TRUE(IsSameFile(first, first));
    EXPECT_TRUE(IsSameFile(first, dir + L"/./first.plt"));
    {
        const WorkingDirectory inDir(dir + L"/..");
        EXPECT_TRUE(IsSameFile(first, L"same_file/first.plt"));
        EXPECT_FALSE(IsSameFile(second, L"same_file/first.plt"));
    }
    EXPECT_FALSE(IsSameFile(first, second));
    EXPECT_FALSE(IsSameFile(first, dir + L"/missing.plt"));
    EXPECT_FALSE(IsSameFile(dir + L"/missing.plt", dir + L"/missing.plt"));
#ifdef _WIN32
    EXPECT_TRUE(IsSameFile(first, dir + L"/FIRST.PLT"));
#endif
}

}  // namespace
}  // namespace trackmap
