// Helpers shared by the score-record tests: a scratch score folder and whole
// files as bytes.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "shared/score_record.h"

namespace vorla {

inline void PrintTo(const ScoreRecord& r, std::ostream* os) {
    *os << "{\"" << r.Name << "\", " << r.Score << ", " << r.Ball << ", " << r.Level << "}";
}

}  // namespace vorla

namespace vorla::testing {

using Bytes = std::string;

inline Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The 16 bytes of an empty row on disk.
inline Bytes EmptyRowBytes() { return Bytes(8, ' ') + Bytes(8, '\0'); }

// One row on disk from its name bytes (already padded to 8) and figures.
inline Bytes RowBytes(const Bytes& name8, int32_t score, int16_t ball, int16_t level) {
    Bytes out = name8;
    const auto u = static_cast<uint32_t>(score);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(u >> (8 * i)));
    for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>(static_cast<uint16_t>(ball) >> (8 * i)));
    for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>(static_cast<uint16_t>(level) >> (8 * i)));
    return out;
}

// A key as the player presses it: a key code and the text it types.
inline void PressKey(QWidget* w, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &release);
}

// Types each character of the text as one key press.
inline void TypeText(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        const int key = c.isLetterOrNumber() && c.unicode() < 128 ? c.toUpper().unicode() : 0;
        PressKey(w, key, QString(c));
    }
}

// A score folder of its own for each test.
class ScratchDir {
public:
    std::string Path() const { return dir_.path().toStdString(); }
    std::string File(const std::string& name) const { return Path() + "/" + name; }

private:
    QTemporaryDir dir_;
};

}  // namespace vorla::testing
