// Score files: the byte layout, loading and saving, and what a failure leaves.
#include "records/score_files.h"

#include "platform/files.h"
#include "records/records_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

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
    GameState state;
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

    GameState loaded;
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

TEST(TypeCode, TwoDigitsForWidthAndHeightThenTheColours) {
    EXPECT_EQ(TypeCode(8, 11, 5), "09125");
    EXPECT_EQ(TypeCode(3, 3, 3), "04043");
    EXPECT_EQ(TypeCode(19, 19, 7), "20207");
    EXPECT_EQ(FreeRecordPath("/games/RECORD", 8, 11, 5), "/games/RECORD/09125.HST");
    EXPECT_EQ(LevelRecordPath("/games/RECORD"), "/games/RECORD/LEVEL.HST");
}

}  // namespace
}  // namespace vorla
