#include "records/score_files.h"

#include <cstdio>
#include <cstring>

#include "platform/ansi.h"
#include "platform/files.h"

namespace vorla {

namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A lead byte of a CP950 double-byte character.
bool IsAnsiLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

void PutLe(unsigned char* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t GetLe(const unsigned char* in, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<uint32_t>(in[i]) << (8 * i);
    return value;
}

// The bytes of an empty row on disk.
void FillEmptyRow(unsigned char (&bytes)[kRowBytes]) {
    std::memset(bytes, ' ', kNameBytes);
    std::memset(bytes + kNameBytes, 0, kRowBytes - kNameBytes);
}

}  // namespace

std::string TypeCode(int32_t freeMaxX, int32_t freeMaxY, int16_t freeImgNum) {
    char code[40];
    std::snprintf(code, sizeof code, "%02d%02d%d", static_cast<int>(freeMaxX) + 1,
                  static_cast<int>(freeMaxY) + 1, static_cast<int>(freeImgNum));
    return code;
}

std::string LevelRecordPath(const std::string& recordDir) {
    return recordDir + platform::kSeparator + "LEVEL.HST";
}

std::string FreeRecordPath(const std::string& recordDir, int32_t freeMaxX, int32_t freeMaxY,
                           int16_t freeImgNum) {
    return recordDir + platform::kSeparator + TypeCode(freeMaxX, freeMaxY, freeImgNum) + ".HST";
}

std::string PaddedName(const std::string& name) {
    std::string out;
    int chars = 0;
    for (char c : name) {
        if (!IsContinuation(c)) {
            if (chars == kNameChars) break;
            ++chars;
        }
        out.push_back(c);
    }
    out.append(static_cast<size_t>(kNameChars - chars), ' ');
    return out;
}

namespace {

// The name's bytes as the row was read, while they still read as its Name.
bool KeepsStoredName(const ScoreRecord& row) {
    return row.storedName.size() == static_cast<size_t>(kNameBytes) &&
           PaddedName(platform::FromAnsi(row.storedName)) == row.Name;
}

}  // namespace

void EncodeRow(const ScoreRecord& row, unsigned char (&bytes)[kRowBytes]) {
    PutLe(bytes + 8, static_cast<uint32_t>(row.Score), 4);
    PutLe(bytes + 12, static_cast<uint16_t>(row.Ball), 2);
    PutLe(bytes + 14, static_cast<uint16_t>(row.Level), 2);
    if (KeepsStoredName(row)) {
        std::memcpy(bytes, row.storedName.data(), kNameBytes);
        return;
    }
    const std::string ansi = platform::ToAnsi(row.Name);
    // Whole characters only: a lead byte goes with its trail byte or not at all.
    size_t kept = 0;
    while (kept < ansi.size()) {
        const size_t step = IsAnsiLead(static_cast<unsigned char>(ansi[kept])) ? 2 : 1;
        if (kept + step > static_cast<size_t>(kNameBytes)) break;
        kept += step;
    }
    if (kept > ansi.size()) kept = ansi.size();
    std::memset(bytes, ' ', kNameBytes);
    std::memcpy(bytes, ansi.data(), kept);
}

ScoreRecord DecodeRow(const unsigned char (&bytes)[kRowBytes]) {
    ScoreRecord row;
    row.storedName.assign(reinterpret_cast<const char*>(bytes), kNameBytes);
    row.Name = PaddedName(platform::FromAnsi(row.storedName));
    row.Score = static_cast<int32_t>(GetLe(bytes + 8, 4));
    row.Ball = static_cast<int16_t>(GetLe(bytes + 12, 2));
    row.Level = static_cast<int16_t>(GetLe(bytes + 14, 2));
    return row;
}

bool ReadScoreFile(const std::string& path, ScoreTable& table) {
    platform::BinaryFile file;
    // Reading only: a file that can be read but not written still shows.
    if (!file.Open(path, platform::BinaryFile::Mode::Read)) return false;
    for (ScoreRecord& row : table) {
        unsigned char bytes[kRowBytes];
        FillEmptyRow(bytes);
        // The end of the file keeps what it got over the empty row's bytes;
        // past the end every row is an empty row. A read error is a failure:
        // the rows before it hold the file's, this one and the rest keep theirs.
        if (file.Read(bytes, sizeof bytes) == platform::BinaryFile::ReadResult::Failed) return false;
        row = DecodeRow(bytes);
    }
    file.Close();  // nothing was written, so nothing can be lost here
    return true;
}

bool WriteScoreFile(const std::string& path, const ScoreTable& table) {
    platform::BinaryFile file;
    if (!file.Open(path)) return false;
    for (const ScoreRecord& row : table) {
        unsigned char bytes[kRowBytes];
        EncodeRow(row, bytes);
        if (!file.Write(bytes, sizeof bytes)) return false;
    }
    return file.Close();
}

void NewRecordFile(RecordsState& records, const std::string& path) {
    records.Record.fill(ScoreRecord{});
    WriteScoreFile(path, records.Record);
}

void LoadRecordFile(RecordsState& records, const std::string& path) {
    ReadScoreFile(path, records.Record);
}

}  // namespace vorla
