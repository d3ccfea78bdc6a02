// Files and folders as the score files use them.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorla::platform {
namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    std::string Path(const std::string& name) const {
        return dir_.path().toStdString() + kSeparator + name;
    }

    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static void WriteRaw(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    QTemporaryDir dir_;
};

TEST_F(FilesTest, ExistsMakeDirDeleteFile) {
    const std::string folder = Path("RECORD");
    const std::string file = Path("LEVEL.HST");
    EXPECT_FALSE(Exists(folder));
    EXPECT_TRUE(MakeDir(folder));
    EXPECT_TRUE(Exists(folder));
    EXPECT_FALSE(MakeDir(folder));                     // already there
    EXPECT_FALSE(MakeDir(Path("a") + kSeparator + "b"));  // one level only
    EXPECT_FALSE(Exists(Path("a")));

    WriteRaw(file, "x");
    EXPECT_TRUE(Exists(file));
    EXPECT_FALSE(DeleteFile(folder));  // a folder is not a file
    EXPECT_TRUE(Exists(folder));
    EXPECT_TRUE(DeleteFile(file));
    EXPECT_FALSE(Exists(file));
    EXPECT_FALSE(DeleteFile(file));    // gone already
    EXPECT_FALSE(Exists(""));
}

TEST_F(FilesTest, MadeFolderFollowsTheUmask) {
    const mode_t old = ::umask(022);
    const bool made = MakeDir(Path("RECORD"));
    ::umask(old);
    ASSERT_TRUE(made);
    struct stat info {};
    ASSERT_EQ(::stat(Path("RECORD").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
}

TEST_F(FilesTest, OpenCreatesAMissingFileAndWritesFromTheStart) {
    const std::string path = Path("09125.HST");
    BinaryFile file;
    ASSERT_TRUE(file.Open(path));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_TRUE(Exists(path));
    EXPECT_TRUE(file.Write("abcd", 4));
    EXPECT_TRUE(file.Write("ef", 2));
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(Contents(path), "abcdef");
}

TEST_F(FilesTest, WritingNeverTruncatesALongerFile) {
    const std::string path = Path("LEVEL.HST");
    WriteRaw(path, "0123456789TAIL");
    BinaryFile file;
    ASSERT_TRUE(file.Open(path));
    EXPECT_TRUE(file.Write("ABCD", 4));
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(Contents(path), "ABCD456789TAIL");
}

TEST_F(FilesTest, ReadsBlocksInOrderAndStopsShortAtTheEnd) {
    const std::string path = Path("LEVEL.HST");
    WriteRaw(path, "0123456789");
    BinaryFile file;
    ASSERT_TRUE(file.Open(path));
    char block[4] = {};
    EXPECT_TRUE(file.Read(block, 4));
    EXPECT_EQ(std::string(block, 4), "0123");
    EXPECT_TRUE(file.Read(block, 4));
    EXPECT_EQ(std::string(block, 4), "4567");
    std::memset(block, '*', sizeof block);
    EXPECT_FALSE(file.Read(block, 4));              // only two bytes left
    EXPECT_EQ(std::string(block, 4), "89**");       // what was there is filled in
    EXPECT_FALSE(file.Read(block, 1));
    EXPECT_TRUE(file.Close());
}

TEST_F(FilesTest, ReadThenWriteOnOneOpenFile) {
    const std::string path = Path("LEVEL.HST");
    WriteRaw(path, "0123456789");
    BinaryFile file;
    ASSERT_TRUE(file.Open(path));
    char block[3] = {};
    ASSERT_TRUE(file.Read(block, 3));
    EXPECT_TRUE(file.Write("ab", 2));  // at the position the read left
    ASSERT_TRUE(file.Read(block, 3));
    EXPECT_EQ(std::string(block, 3), "567");
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(Contents(path), "012ab56789");
}

TEST_F(FilesTest, OpeningInAMissingFolderFailsCleanly) {
    const std::string path = Path("RECORD") + kSeparator + "LEVEL.HST";
    BinaryFile file;
    EXPECT_FALSE(file.Open(path));
    EXPECT_FALSE(file.IsOpen());
    char byte = 0;
    EXPECT_FALSE(file.Read(&byte, 1));
    EXPECT_FALSE(file.Write(&byte, 1));
    EXPECT_FALSE(file.Close());
    EXPECT_FALSE(Exists(path));
    EXPECT_FALSE(Exists(Path("RECORD")));
}

TEST_F(FilesTest, OpeningAFolderFails) {
    ASSERT_TRUE(MakeDir(Path("RECORD")));
    BinaryFile file;
    EXPECT_FALSE(file.Open(Path("RECORD")));
    EXPECT_FALSE(file.IsOpen());
}

// A read-only score file cannot be opened for writing and stays as it was.
// The superuser may write any file, so then the check runs as "nobody" in a
// child process.
TEST_F(FilesTest, ReadOnlyFileIsRefusedAndKept) {
    const std::string path = Path("LEVEL.HST");
    WriteRaw(path, "keep");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(dir_.path().toLocal8Bit().constData(), 0755), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        BinaryFile file;
        const bool opened = file.Open(path);
        if (opened) file.Write("gone", 4);
        ::_exit(opened ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 3) << "could not drop privileges";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a read-only file was opened for writing";
    EXPECT_EQ(Contents(path), "keep");
}

// Data that cannot be written out makes Close report the failure.
TEST(BinaryFileDevice, CloseReportsAFailedFlush) {
    if (!Exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    BinaryFile file;
    ASSERT_TRUE(file.Open("/dev/full"));
    EXPECT_TRUE(file.Write("0123456789abcdef", 16));  // still in the buffer
    EXPECT_FALSE(file.Close());
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(FilesTest, ReopeningClosesTheFirstFile) {
    BinaryFile file;
    ASSERT_TRUE(file.Open(Path("a")));
    ASSERT_TRUE(file.Write("first", 5));
    ASSERT_TRUE(file.Open(Path("b")));  // the first file is flushed and closed
    ASSERT_TRUE(file.Write("second", 6));
    {
        BinaryFile other;
        ASSERT_TRUE(other.Open(Path("c")));
        ASSERT_TRUE(other.Write("third", 5));
    }  // closed by its destructor
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(Contents(Path("a")), "first");
    EXPECT_EQ(Contents(Path("b")), "second");
    EXPECT_EQ(Contents(Path("c")), "third");
}

}  // namespace
}  // namespace vorla::platform
