// Files and folders as the score files use them.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "support/fifo_guard.h"
#include "support/file_permissions.h"

namespace vorla::platform {
namespace {

// Runs the file and folder functions against real files in a temporary directory that each fixture
// object makes anew. Test bytes are laid down and read back through standard streams rather than
// BinaryFile, so an error in that class can't cancel itself out. Written contents are looked at
// only after Close or the destructor has run, since data may be held back until then. Other tests
// vary what stands at the path: nothing, a folder, a link, a pipe, a device, or a file without
// write permission.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // Only joins strings and creates nothing, so a test can also name paths that are meant to be
    // missing.
    std::string Path(const std::string& name) const {
        return dir_.path().toStdString() + kSeparator + name;
    }

    // A file that can't be opened reads as an empty string, so an expected value of "" would not
    // tell a missing file from an empty one.
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The stream is closed on return, so the bytes are in place before the test opens the same
    // path.
    static void WriteRaw(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    // Deletes the directory and what is in it when the fixture is destroyed, also after a failed
    // assertion.
    QTemporaryDir dir_;
};

TEST_F(FilesTest, ExistsMakeDirDeleteFile) {
    const std::string folder = Path("RECORD");
    const std::string file = Path("LEVEL.HST");
    EXPECT_FALSE(Exists(folder));
    EXPECT_TRUE(MakeDir(folder));
    EXPECT_TRUE(Exists(folder));
    EXPECT_FALSE(MakeDir(folder));                     // already there
    // The parent "a" is missing, so this could only succeed by making both levels. The next check
    // makes sure no half-finished "a" stays behind.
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
    // The umask belongs to the whole process, so it is put back straight after the call, before an
    // ASSERT can leave the test.
    const mode_t old = ::umask(022);
    const bool made = MakeDir(Path("RECORD"));
    ::umask(old);
    ASSERT_TRUE(made);
    struct stat info {};
    ASSERT_EQ(::stat(Path("RECORD").c_str(), &info), 0);
    // The mask 0777 drops the file type bits from st_mode. 0777 without 022 is 0755, so MakeDir
    // has to ask for full permissions and leave the narrowing to the umask.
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
    // Of these 14 bytes the write replaces the first 4. The other 10 must survive, which they
    // would not if opening truncated the file.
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
    for (const BinaryFile::Mode mode : {BinaryFile::Mode::Read, BinaryFile::Mode::ReadWrite}) {
        BinaryFile file;
        ASSERT_TRUE(file.Open(path, mode));
        char block[4] = {};
        EXPECT_EQ(file.Read(block, 4), BinaryFile::ReadResult::Complete);
        EXPECT_EQ(std::string(block, 4), "0123");
        EXPECT_EQ(file.Read(block, 4), BinaryFile::ReadResult::Complete);
        EXPECT_EQ(std::string(block, 4), "4567");
        // Without the stars the block would still hold "4567", and a short read would leave
        // "8967", hiding which bytes came from this read.
        std::memset(block, '*', sizeof block);
        EXPECT_EQ(file.Read(block, 4), BinaryFile::ReadResult::EndOfFile);  // only two bytes left
        EXPECT_EQ(std::string(block, 4), "89**");  // what was there is filled in
        EXPECT_EQ(file.Read(block, 1), BinaryFile::ReadResult::EndOfFile);
        EXPECT_TRUE(file.Close());
    }
}

// A read the system refuses is a failure, not the end of the file. Reading
// the unmapped first page of the program's own memory is such a read.
TEST(BinaryFileDevice, AReadErrorIsNotTheEndOfTheFile) {
    BinaryFile file;
    ASSERT_TRUE(file.Open("/proc/self/mem", BinaryFile::Mode::Read)) << "a plain file to the system";
    char block[16];
    EXPECT_EQ(file.Read(block, sizeof block), BinaryFile::ReadResult::Failed);
    EXPECT_TRUE(file.Close());
}

// The position is shared by reads and writes: 3 bytes read, 2 written at offsets 3 and 4, so the
// next read starts at 5 and gives "567". The caller does no seek between them, so BinaryFile
// itself must cope with the change of direction.
TEST_F(FilesTest, ReadThenWriteOnOneOpenFile) {
    const std::string path = Path("LEVEL.HST");
    WriteRaw(path, "0123456789");
    BinaryFile file;
    ASSERT_TRUE(file.Open(path));
    char block[3] = {};
    ASSERT_EQ(file.Read(block, 3), BinaryFile::ReadResult::Complete);
    EXPECT_TRUE(file.Write("ab", 2));  // at the position the read left
    ASSERT_EQ(file.Read(block, 3), BinaryFile::ReadResult::Complete);
    EXPECT_EQ(std::string(block, 3), "567");
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(Contents(path), "012ab56789");
}

TEST_F(FilesTest, ReadModeNeverWrites) {
    const std::string path = Path("LEVEL.HST");
    WriteRaw(path, "0123");
    BinaryFile file;
    ASSERT_TRUE(file.Open(path, BinaryFile::Mode::Read));
    // The refusal shows at the Write call itself; it is not put off until Close, which still
    // succeeds.
    EXPECT_FALSE(file.Write("ab", 2));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(Contents(path), "0123");
}

// Whatever else stands at a score file's name, opening it fails at once in
// both modes, and nothing is written through it.
TEST_F(FilesTest, OnlyAPlainFileIsOpened) {
    const std::string target = Path("target");
    WriteRaw(target, "target bytes");
    const std::string fifo = Path("fifo.HST");
    // Opening a pipe normally waits for its other end, so a plain open could hang the test here.
    // stuck() tells afterwards whether an open had to wait.
    vorla::test::FifoGuard guard(fifo);
    ASSERT_TRUE(guard.made());
    ASSERT_TRUE(MakeDir(Path("folder.HST")));
    ASSERT_EQ(::symlink(target.c_str(), Path("link.HST").c_str()), 0);
    // An open that creates missing files and follows links would make "nowhere" through this link,
    // which is why its absence is checked at the end.
    ASSERT_EQ(::symlink(Path("nowhere").c_str(), Path("dangling.HST").c_str()), 0);

    for (const std::string& path :
         {fifo, Path("folder.HST"), Path("link.HST"), Path("dangling.HST"), std::string("/dev/null")}) {
        for (const BinaryFile::Mode mode : {BinaryFile::Mode::Read, BinaryFile::Mode::ReadWrite}) {
            SCOPED_TRACE(path + (mode == BinaryFile::Mode::Read ? " read" : " read-write"));
            BinaryFile file;
            EXPECT_FALSE(file.Open(path, mode));
            EXPECT_FALSE(file.IsOpen());
        }
    }
    EXPECT_FALSE(guard.stuck()) << "an open waited on the pipe";
    EXPECT_EQ(Contents(target), "target bytes");
    EXPECT_FALSE(Exists(Path("nowhere"))) << "a link's target was made";
    // The link's target is missing, so Exists has to look at the link itself; following it would
    // give false.
    EXPECT_TRUE(Exists(Path("dangling.HST"))) << "a link counts as a name taken";
}

TEST_F(FilesTest, OpeningInAMissingFolderFailsCleanly) {
    const std::string path = Path("RECORD") + kSeparator + "LEVEL.HST";
    BinaryFile file;
    EXPECT_FALSE(file.Open(path));
    EXPECT_FALSE(file.IsOpen());
    // Read, Write and Close on a file that never opened must all report failure. For Read that is
    // Failed and not EndOfFile, so a caller can't mistake it for an empty file.
    char byte = 0;
    EXPECT_EQ(file.Read(&byte, 1), BinaryFile::ReadResult::Failed);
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

// A read-only score file opens for reading and shows what it holds; opening
// it for writing fails and leaves it as it was.
TEST_F(FilesTest, ReadOnlyFileOpensForReadingOnly) {
    const std::string path = Path("LEVEL.HST");
    WriteRaw(path, "keep");
    // File modes do not bind the superuser, so for root 0444 alone would not make the open for
    // writing fail.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    vorla::test::ScopedFilePermissions permissions;
    ASSERT_TRUE(permissions.ok());

    BinaryFile writer;
    EXPECT_FALSE(writer.Open(path));
    BinaryFile reader;
    ASSERT_TRUE(reader.Open(path, BinaryFile::Mode::Read));
    char block[4] = {};
    EXPECT_EQ(reader.Read(block, 4), BinaryFile::ReadResult::Complete);
    EXPECT_EQ(std::string(block, 4), "keep");
    EXPECT_TRUE(reader.Close());
    EXPECT_EQ(Contents(path), "keep");
}

TEST_F(FilesTest, ReopeningClosesTheFirstFile) {
    BinaryFile file;
    ASSERT_TRUE(file.Open(Path("a")));
    ASSERT_TRUE(file.Write("first", 5));
    ASSERT_TRUE(file.Open(Path("b")));  // the first file is flushed and closed
    ASSERT_TRUE(file.Write("second", 6));
    {
        // Close is left out on purpose: leaving the block must write the data out, or "c" would be
        // empty in the check below.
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
