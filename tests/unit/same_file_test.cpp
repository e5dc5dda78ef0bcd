#include <gtest/gtest.h>

#include "support/test_paths.h"
#include "trackmap/platform/file.h"

namespace trackmap {
namespace {

TEST(IsSameFile, KnowsAFileByItsIdentityNotItsSpelling)
{
    const std::wstring dir = test::MakeTempDir("same_file");
    const std::wstring first = dir + L"/first.plt";
    const std::wstring second = dir + L"/second.plt";
    test::WriteFileBytes(first, "a");
    test::WriteFileBytes(second, "a");

    EXPECT_TRUE(IsSameFile(first, first));
    EXPECT_TRUE(IsSameFile(first, dir + L"/./first.plt"));
    // The tests run in the folder that holds tmp/.
    EXPECT_TRUE(IsSameFile(first, L"tmp/same_file/first.plt"));
    EXPECT_FALSE(IsSameFile(first, second));
    EXPECT_FALSE(IsSameFile(first, dir + L"/missing.plt"));
    EXPECT_FALSE(IsSameFile(dir + L"/missing.plt", dir + L"/missing.plt"));
#ifdef _WIN32
    EXPECT_TRUE(IsSameFile(first, dir + L"/FIRST.PLT"));
#endif
}

}  // namespace
}  // namespace trackmap
