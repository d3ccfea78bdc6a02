#include "platform/ansi.h"

#include <cerrno>
#include <cstddef>
#include <iconv.h>

namespace vorla::platform {

namespace {

constexpr const char* kUtf8 = "UTF-8";
constexpr const char* kAnsi = "CP950";

// One iconv conversion descriptor for the length of a call.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// How many bytes to step over after a byte sequence that cannot be converted,
// starting at in[0], with n bytes left.
using SkipRule = size_t (*)(const unsigned char* in, size_t n);

// A UTF-8 character: the lead byte and the continuation bytes that follow it,
// at most as many as the lead byte announces. A stray byte goes alone.
size_t SkipUtf8(const unsigned char* in, size_t n) {
    const unsigned char lead = in[0];
    size_t want = 1;
    if (lead >= 0xC0 && lead < 0xE0) want = 2;
    else if (lead >= 0xE0 && lead < 0xF0) want = 3;
    else if (lead >= 0xF0 && lead < 0xF8) want = 4;
    size_t len = 1;
    while (len < want && len < n && (in[len] & 0xC0) == 0x80) ++len;
    return len;
}

// A CP950 character: a lead byte 0x81..0xFE with a trail byte 0x40..0x7E or
// 0xA1..0xFE makes a pair (one unknown character); anything else goes alone,
// so an ASCII byte after a broken lead byte still comes through.
size_t SkipAnsi(const unsigned char* in, size_t n) {
    const unsigned char lead = in[0];
    if (lead >= 0x81 && lead <= 0xFE && n >= 2) {
        const unsigned char trail = in[1];
        if ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE)) return 2;
    }
    return 1;
}

// Converts the whole text; every piece that cannot be converted becomes one
// "?" and the conversion goes on after it.
std::string Convert(std::string_view text, const char* to, const char* from, SkipRule skip) {
    std::string out;
    if (text.empty()) return out;
    Converter conv(to, from);
    if (!conv.ok()) return std::string(text.size(), '?');

    out.reserve(text.size() * 2);
    char* in = const_cast<char*>(text.data());  // iconv does not write the input
    size_t inLeft = text.size();
    char buffer[256];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t result = iconv(conv.get(), &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (result != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) continue;  // the buffer is full; go round again
        // EILSEQ (not convertible here) or EINVAL (cut off at the end).
        out.push_back('?');
        const size_t step = skip(reinterpret_cast<const unsigned char*>(in), inLeft);
        in += step;
        inLeft -= step;
    }
    // Finish the conversion (no shift state in these code pages, but harmless).
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    iconv(conv.get(), nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<size_t>(outPtr - buffer));
    return out;
}

}  // namespace

std::string ToAnsi(std::string_view utf8) { return Convert(utf8, kAnsi, kUtf8, SkipUtf8); }

std::string FromAnsi(std::string_view ansi) { return Convert(ansi, kUtf8, kAnsi, SkipAnsi); }

int AnsiLen(std::string_view utf8) { return static_cast<int>(ToAnsi(utf8).size()); }

}  // namespace vorla::platform
