// Score files: the byte layout, loading and saving, and what a failure leaves.
#include "records/score_files.h"

#include "platform/files.h"
#include "records/read_fault.h"
#include "records/records_support.h"
#include "support/fifo_guard.h"
#include "support/file_permissions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace vorla {
namespace {

using testing::Bytes;
using testing::EmptyRowBytes;
using testing::ReadBytes;
using testing::RowBytes;
using testing::ScratchDir;
using testing::WriteBytes;

const Bytes kChen = "\xb3\xaf\xa4\x6a\xa4\xe5";           // 陳大文 in CP950
const Bytes kOuyang = "\xbc\xda\xb6\xa7\xa4\x70\xa9\xfa";  // 歐陽小明 in CP950

// A table that differs from the empty one in every row.
ScoreTable Junk() {
    ScoreTable t;
    for (int r = 0; r < kRecordRows; ++r) t[r] = {"junk" + std::to_string(r) + "   ", 900 - r, 7, 3};
    return t;
}

class ScoreFiles : public ::testing::Test {
protected:
    ScratchDir dir;
    RecordsState state;
};

TEST_F(ScoreFiles, NewFileIsTenEmptyRowsAndEmptiesTheTable) {
    state.Record = Junk();
    const std::string path = dir.File("LEVEL.HST");
    NewRecordFile(state, path);
    Bytes expected;
    for (int r = 0; r < kRecordRows; ++r) expected += EmptyRowBytes();
    EXPECT_EQ(ReadBytes(path), expected);
    EXPECT_EQ(state.Record, ScoreTable{});
}

struct RowCase {
    const char* label;
    ScoreRecord row;
    Bytes bytes;
};

class RowLayout : public ScoreFiles, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowLayout, StoresTheRowAndReadsItBack) {
    const RowCase& c = GetParam();
    state.Record[3] = c.row;
    const std::string path = dir.File("00000.HST");
    ASSERT_TRUE(WriteScoreFile(path, state.Record));
    const Bytes file = ReadBytes(path);
    ASSERT_EQ(file.size(), static_cast<size_t>(kFileBytes));
    EXPECT_EQ(file.substr(3 * kRowBytes, kRowBytes), c.bytes);
    EXPECT_EQ(file.substr(4 * kRowBytes, kRowBytes), EmptyRowBytes());

    RecordsState loaded;
    LoadRecordFile(loaded, path);
    EXPECT_EQ(loaded.Record[3], c.row);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RowLayout,
    ::testing::Values(
        RowCase{"player_two_spaces", {"Player  ", 0, 0, 0}, RowBytes("Player  ", 0, 0, 0)},
        RowCase{"figures_little_endian", {"Player  ", 1000, 3, 2},
                Bytes("Player  ") + Bytes("\xE8\x03\x00\x00\x03\x00\x02\x00", 8)},
        RowCase{"negative_figures", {"abcdefgh", -2, -1, -32768},
                Bytes("abcdefgh") + Bytes("\xFE\xFF\xFF\xFF\xFF\xFF\x00\x80", 8)},
        RowCase{"four_chinese_fill_the_field", {"歐陽小明    ", 77, 0, 0}, RowBytes(kOuyang, 77, 0, 0)},
        RowCase{"three_chinese_and_two_spaces", {"陳大文     ", 5, 1, 0}, RowBytes(kChen + "  ", 5, 1, 0)},
        RowCase{"mixed", {"陳a大b    ", 1, 0, 6}, RowBytes("\xb3\xaf" "a" "\xa4\x6a" "b  ", 1, 0, 6)}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(PaddedName, PadsToEightCharactersNotBytes) {
    EXPECT_EQ(PaddedName("Player"), "Player  ");
    EXPECT_EQ(PaddedName(""), "        ");
    EXPECT_EQ(PaddedName("陳大文"), "陳大文     ");
    EXPECT_EQ(PaddedName("abcdefghij"), "abcdefgh");
}

TEST(EncodeRow, NeverCutsADoubleByteCharacter) {
    // 9 bytes; the name box never allows it, but a row must not end in half
    // a character.
    unsigned char bytes[kRowBytes];
    EncodeRow({"a陳大文陳", 0, 0, 0}, bytes);
    EXPECT_EQ(Bytes(reinterpret_cast<char*>(bytes), 8), "a" + kChen + " ");
}

TEST_F(ScoreFiles, LoadingAndWritingBackGivesTheSameBytes) {
    Bytes original = RowBytes(kOuyang, 5000, 0, 6) + RowBytes("Player  ", 1000, 3, 2) +
                     RowBytes(kChen + "  ", 1000, 12, 1) + RowBytes("ab\xb3\xaf" "cd  ", 3, 0, 1);
    for (int r = 4; r < kRecordRows; ++r) original += EmptyRowBytes();
    const std::string path = dir.File("LEVEL.HST");
    WriteBytes(path, original);

    LoadRecordFile(state, path);
    EXPECT_EQ(state.Record[0], (ScoreRecord{"歐陽小明    ", 5000, 0, 6}));
    EXPECT_EQ(state.Record[2], (ScoreRecord{"陳大文     ", 1000, 12, 1}));
    EXPECT_EQ(state.Record[3], (ScoreRecord{"ab陳cd   ", 3, 0, 1}));
    ASSERT_TRUE(WriteScoreFile(path, state.Record));
    EXPECT_EQ(ReadBytes(path), original);
}

TEST_F(ScoreFiles, AFailedLoadKeepsEveryRow) {
    ::mkdir(dir.File("LEVEL.HST").c_str(), 0777);  // a folder where the file should be
    for (const std::string& path : {dir.File("missing/LEVEL.HST"), dir.File("LEVEL.HST")}) {
        SCOPED_TRACE(path);
        state.Record = Junk();
        LoadRecordFile(state, path);
        EXPECT_EQ(state.Record, Junk());
    }
    EXPECT_FALSE(platform::Exists(dir.File("missing")));
}

TEST_F(ScoreFiles, MissingFolderFailsSilently) {
    const std::string path = dir.File("missing/LEVEL.HST");
    state.Record = Junk();
    NewRecordFile(state, path);
    EXPECT_EQ(state.Record, ScoreTable{});  // emptied before the file is opened
    EXPECT_FALSE(platform::Exists(path));
    EXPECT_FALSE(WriteScoreFile(path, Junk()));
}

TEST_F(ScoreFiles, ALongerFileKeepsItsTail) {
    Bytes head;
    for (int r = 0; r < kRecordRows; ++r) head += RowBytes("row" + std::to_string(r) + "    ", 100 - r, 1, 1);
    const Bytes tail = RowBytes("tail    ", 42, 42, 42) + "\xAB\xCD";
    const std::string path = dir.File("04043.HST");
    WriteBytes(path, head + tail);

    LoadRecordFile(state, path);
    EXPECT_EQ(state.Record[9], (ScoreRecord{"row9    ", 91, 1, 1}));
    state.Record[9] = {"Player  ", 95, 2, 0};
    ASSERT_TRUE(WriteScoreFile(path, state.Record));
    const Bytes after = ReadBytes(path);
    EXPECT_EQ(after.substr(0, 9 * kRowBytes), head.substr(0, 9 * kRowBytes));
    EXPECT_EQ(after.substr(9 * kRowBytes, kRowBytes), RowBytes("Player  ", 95, 2, 0));
    EXPECT_EQ(after.substr(kFileBytes), tail);
}

TEST_F(ScoreFiles, AShortFileReadsAsEmptyRowsPastItsEnd) {
    struct Case {
        const char* label;
        Bytes file;
        ScoreRecord row0, row1;
    };
    const Case cases[] = {
        {"empty_file", "", {}, {}},
        {"one_row_and_a_name", RowBytes("Player  ", 1000, 3, 2) + "Somebody",
         {"Player  ", 1000, 3, 2}, {"Somebody", 0, 0, 0}},
        {"cut_inside_the_score", RowBytes("Player  ", 1000, 3, 2) + "Somebody" + Bytes("\x10\x27", 2),
         {"Player  ", 1000, 3, 2}, {"Somebody", 10000, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = dir.File("short.HST");
        WriteBytes(path, c.file);
        state.Record = Junk();
        LoadRecordFile(state, path);
        EXPECT_EQ(state.Record[0], c.row0);
        EXPECT_EQ(state.Record[1], c.row1);
        for (int r = 2; r < kRecordRows; ++r) EXPECT_EQ(state.Record[r], ScoreRecord{}) << "row " << r;
        EXPECT_EQ(ReadBytes(path), c.file);  // reading never writes
    }
}

// Ten codes of CP950 read as a character that another code stands for as
// well (十 is A2CC and A451, ═ is F9F9 and A2A4, ...). A row read with one of
// them writes it back as it was, and only a name that changed takes the
// code page's own code.
const Bytes kTwinCodes[] = {"\xA2\xCC", "\xA2\xCE", "\xF9\xE9", "\xF9\xEA", "\xF9\xEB",
                            "\xF9\xF9", "\xF9\xFA", "\xF9\xFB", "\xF9\xFC", "\xF9\xFD"};

Bytes TwinCodeFile() {
    Bytes file;
    for (int r = 0; r < kRecordRows; ++r) {
        // The code at the start, between ASCII and after a Chinese character.
        const Bytes& code = kTwinCodes[r];
        const Bytes name = r % 3 == 0 ? code + "Amy   " : r % 3 == 1 ? "ab" + code + "cd  " : kChen + code;
        file += RowBytes(name, 1000 - r, static_cast<int16_t>(r), 1);
    }
    return file;
}

TEST_F(ScoreFiles, TwinCodesAreWrittenBackAsTheyWereRead) {
    const std::string path = dir.File("LEVEL.HST");
    const Bytes original = TwinCodeFile();
    WriteBytes(path, original);
    LoadRecordFile(state, path);
    EXPECT_EQ(state.Record[0].Name, "十Amy    ");
    EXPECT_EQ(state.Record[5].Name, "陳大文═    ");
    ASSERT_TRUE(WriteScoreFile(path, state.Record));
    EXPECT_EQ(ReadBytes(path), original);

    // A new entry moves the rows below it down: each keeps its own bytes,
    // and the row that was dropped is gone.
    state.Record[9] = {"十       ", 2000, 0, 1};
    std::rotate(state.Record.begin(), state.Record.begin() + 9, state.Record.end());
    ASSERT_TRUE(WriteScoreFile(path, state.Record));
    const Bytes moved = ReadBytes(path);
    EXPECT_EQ(moved.substr(0, kRowBytes), RowBytes("\xA4\x51      ", 2000, 0, 1))
        << "a name typed in the game takes the code page's own code";
    EXPECT_EQ(moved.substr(kRowBytes), original.substr(0, 9 * kRowBytes));

    // A row whose name was changed is written from its new name.
    state.Record[1].Name = "Bob     ";
    ASSERT_TRUE(WriteScoreFile(path, state.Record));
    EXPECT_EQ(ReadBytes(path).substr(kRowBytes, kRowBytes), RowBytes("Bob     ", 1000, 0, 1));
}

// A pipe, a folder or a link at the name of a score file: loading fails as
// for a file that cannot be read (the table is left as it was), writing fails
// as for one that cannot be written, nothing waits on the pipe and nothing is
// written through a link.
TEST_F(ScoreFiles, OnlyAPlainFileIsReadOrWritten) {
    const std::string target = dir.File("elsewhere.HST");
    Bytes targetBytes;
    for (int r = 0; r < kRecordRows; ++r) targetBytes += RowBytes("Target  ", 500, 1, 1);
    WriteBytes(target, targetBytes);
    vorla::test::FifoGuard fifo(dir.File("FIFO.HST"));
    ASSERT_TRUE(fifo.made());
    ASSERT_EQ(::mkdir(dir.File("FOLDER.HST").c_str(), 0777), 0);
    ASSERT_EQ(::symlink(target.c_str(), dir.File("LINK.HST").c_str()), 0);
    ASSERT_EQ(::symlink(dir.File("nowhere.HST").c_str(), dir.File("DANGLING.HST").c_str()), 0);

    for (const char* name : {"FIFO.HST", "FOLDER.HST", "LINK.HST", "DANGLING.HST"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.File(name);
        state.Record = Junk();
        LoadRecordFile(state, path);
        EXPECT_EQ(state.Record, Junk());
        ScoreTable table = Junk();
        EXPECT_FALSE(ReadScoreFile(path, table));
        EXPECT_FALSE(WriteScoreFile(path, Junk()));
        NewRecordFile(state, path);
        EXPECT_EQ(state.Record, ScoreTable{});
    }
    EXPECT_FALSE(fifo.stuck()) << "a load or a save waited on the pipe";
    EXPECT_EQ(ReadBytes(target), targetBytes) << "written through the link";
    EXPECT_FALSE(platform::Exists(dir.File("nowhere.HST"))) << "made through the dangling link";
}

// A file that can be read but not written: its rows load, and a save fails.
TEST_F(ScoreFiles, AReadOnlyFileLoadsAndRefusesASave) {
    const std::string path = dir.File("LEVEL.HST");
    Bytes original = RowBytes(kChen + "  ", 3000, 2, 6);
    for (int r = 1; r < kRecordRows; ++r) original += EmptyRowBytes();
    WriteBytes(path, original);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    vorla::test::ScopedFilePermissions permissions;
    ASSERT_TRUE(permissions.ok());

    state.Record = Junk();
    LoadRecordFile(state, path);
    EXPECT_EQ(state.Record[0], (ScoreRecord{"陳大文     ", 3000, 2, 6}));
    EXPECT_EQ(state.Record[1], ScoreRecord{});
    state.Record[1] = {"Player  ", 10, 0, 1};
    EXPECT_FALSE(WriteScoreFile(path, state.Record));
    EXPECT_EQ(ReadBytes(path), original);
}

// A read that fails part-way (the disk gives an error at the fourth row) is a
// failed load: the rows before it hold the file's, the rest keep theirs.
TEST_F(ScoreFiles, AReadErrorPartWayIsAFailedLoad) {
    const std::string path = dir.File("LEVEL.HST");
    Bytes file;
    for (int r = 0; r < kRecordRows; ++r) file += RowBytes("file" + std::to_string(r) + "   ", 100 - r, 1, 1);
    WriteBytes(path, file);
    testing::ReadFault fault(path, 3 * kRowBytes + 5);
    ASSERT_TRUE(fault.armed());

    state.Record = Junk();
    LoadRecordFile(state, path);
    EXPECT_GT(fault.failures(), 0);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(state.Record[r], (ScoreRecord{"file" + std::to_string(r) + "   ", 100 - r, 1, 1}));
    for (int r = 3; r < kRecordRows; ++r) EXPECT_EQ(state.Record[r], Junk()[r]) << "row " << r;
    ScoreTable table;
    EXPECT_FALSE(ReadScoreFile(path, table));

    // The same from the system itself: the first page of the program's own
    // memory, a plain file to it, cannot be read.
    state.Record = Junk();
    LoadRecordFile(state, "/proc/self/mem");
    EXPECT_EQ(state.Record, Junk());
}

TEST(TypeCode, TwoDigitsForWidthAndHeightThenTheColours) {
    EXPECT_EQ(TypeCode(8, 11, 5), "09125");
    EXPECT_EQ(TypeCode(3, 3, 3), "04043");
    EXPECT_EQ(TypeCode(19, 19, 7), "20207");
    EXPECT_EQ(FreeRecordPath("/games/RECORD", 8, 11, 5), "/games/RECORD/09125.HST");
    EXPECT_EQ(LevelRecordPath("/games/RECORD"), "/games/RECORD/LEVEL.HST");
}

}  // namespace
}  // namespace vorla
