// Assets compiled into the program, by type and id.
#include "platform/assets.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vorla::platform {
namespace {

uint32_t LittleEndian32(const std::vector<uint8_t>& data, size_t at) {
    return data[at] | data[at + 1] << 8 | data[at + 2] << 16 | static_cast<uint32_t>(data[at + 3]) << 24;
}

uint32_t BigEndian32(const std::vector<uint8_t>& data, size_t at) {
    return static_cast<uint32_t>(data[at]) << 24 | data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3];
}

bool StartsWith(const std::vector<uint8_t>& data, size_t at, const char* tag) {
    return data.size() >= at + 4 && std::memcmp(data.data() + at, tag, 4) == 0;
}

TEST(LoadResDataTest, LoadsEverySoundEffectWhole) {
    for (int id = 101; id <= 107; ++id) {
        const auto data = LoadResData(id, "SOUND");
        ASSERT_TRUE(data.has_value()) << id;
        ASSERT_GE(data->size(), 44u) << id;
        EXPECT_TRUE(StartsWith(*data, 0, "RIFF")) << id;
        EXPECT_TRUE(StartsWith(*data, 8, "WAVE")) << id;
        // The RIFF size counts every byte after the first eight.
        EXPECT_EQ(LittleEndian32(*data, 4) + 8u, data->size()) << id;
    }
}

TEST(LoadResDataTest, LoadsTheTuneWhole) {
    const auto data = LoadResData(201, "MIDI");
    ASSERT_TRUE(data.has_value());
    // A standard MIDI file is chunks of a tag and a big-endian size; walking
    // them must end exactly at the end of the data.
    ASSERT_TRUE(StartsWith(*data, 0, "MThd"));
    size_t at = 0;
    int tracks = 0;
    while (at + 8 <= data->size()) {
        if (StartsWith(*data, at, "MTrk")) ++tracks;
        at += 8 + BigEndian32(*data, at + 4);
    }
    EXPECT_EQ(at, data->size());
    EXPECT_GE(tracks, 1);
}

TEST(LoadResDataTest, UnknownAssetsGiveNothing) {
    EXPECT_EQ(LoadResData(108, "SOUND"), std::nullopt);
    EXPECT_EQ(LoadResData(201, "SOUND"), std::nullopt);  // the tune is not a sound effect
    EXPECT_EQ(LoadResData(101, "MIDI"), std::nullopt);
    EXPECT_EQ(LoadResData(101, "sound"), std::nullopt);  // types keep their capitals
    EXPECT_EQ(LoadResData(101, ""), std::nullopt);
    EXPECT_EQ(LoadResData(-1, "MIDI"), std::nullopt);
}

TEST(LoadPictureTest, LoadsPicturesByName) {
    struct Case {
        const char* name;
        QSize size;
    };
    for (const Case& c : {Case{"sprites", {120, 240}}, Case{"icon16", {16, 16}}}) {
        const QImage picture = LoadPicture(c.name);
        ASSERT_FALSE(picture.isNull()) << c.name;
        EXPECT_EQ(picture.size(), c.size) << c.name;
    }
}

TEST(LoadPictureTest, UnknownPictureIsNull) {
    EXPECT_TRUE(LoadPicture("nosuchpicture").isNull());
    EXPECT_TRUE(LoadPicture("").isNull());
    EXPECT_TRUE(LoadPicture("../SOUND/101").isNull());
}

}  // namespace
}  // namespace vorla::platform
