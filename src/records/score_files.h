// Score files: ten rows of 16 bytes each, row 0 (the best) first, nothing else.
// A row is the name in CP950 padded with spaces to 8 bytes, then the score
// (32-bit), the balls left and the level (16-bit each), little-endian.
#pragma once

#include <cstdint>
#include <string>

#include "shared/game_state.h"

namespace vorla {

inline constexpr int kNameChars = 8;   // a name is padded to 8 characters in memory
inline constexpr int kNameBytes = 8;   // ... and takes at most 8 CP950 bytes on disk
inline constexpr int kRowBytes = 16;
inline constexpr int kFileBytes = kRowBytes * kRecordRows;

// The board type of a free game: width and height two digits each, then the
// number of colours, e.g. "09125" for 9 wide, 12 high, 5 colours.
std::string TypeCode(int32_t freeMaxX, int32_t freeMaxY, int16_t freeImgNum);

// The file of the level-mode table, and of a free-mode board type.
std::string LevelRecordPath(const std::string& recordDir);
std::string FreeRecordPath(const std::string& recordDir, int32_t freeMaxX, int32_t freeMaxY,
                           int16_t freeImgNum);

// A name as a row holds it: followed by spaces up to 8 characters (cut to 8
// characters should it be longer).
std::string PaddedName(const std::string& name);

// One row on disk, and back. A name whose CP950 form is longer than 8 bytes
// keeps the whole characters that fit, so a double-byte character is never cut.
// A row read from a file keeps its name bytes (storedName) and writes them
// back while they still read as its Name, so an unchanged row is written as
// it was read, byte for byte.
void EncodeRow(const ScoreRecord& row, unsigned char (&bytes)[kRowBytes]);
ScoreRecord DecodeRow(const unsigned char (&bytes)[kRowBytes]);

// Reads the ten rows of the file into table, row by row. False when the file
// cannot be opened (missing, not a plain file, a link, not readable): the
// table is then untouched; or when a read fails: the rows before the failure
// hold the file's, the others keep theirs. A file shorter than 160 bytes is
// read as if the missing bytes were those of empty rows (eight spaces, eight
// zero bytes), so a row past the end is an empty row and a row cut short keeps
// the bytes it has. Bytes past the first 160 are never read.
bool ReadScoreFile(const std::string& path, ScoreTable& table);

// Writes the ten rows over the first 160 bytes of the file, making it when
// missing and never shortening it. True when every byte reached the file;
// false for anything at the path that is not a plain file (a pipe, a folder,
// a link: nothing is written through it).
bool WriteScoreFile(const std::string& path, const ScoreTable& table);

// Empties every row of Record, then writes them as the file path. Fails
// silently; Record holds the empty rows either way.
void NewRecordFile(RecordsState& records, const std::string& path);

// Reads the file path into Record. Fails silently, leaving the rows not read
// as they were.
void LoadRecordFile(RecordsState& records, const std::string& path);

}  // namespace vorla
