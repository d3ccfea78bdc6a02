// Assets compiled into the program, by type and id.
#include "platform/assets.h"

#include <gtest/gtest.h>

namespace vorla::platform {
namespace {

TEST(LoadResDataTest, UnknownAssetsGiveNothing) {
    EXPECT_EQ(LoadResData(999, "SOUND"), std::nullopt);
    EXPECT_EQ(LoadResData(101, "NOSUCHTYPE"), std::nullopt);
    EXPECT_EQ(LoadResData(101, ""), std::nullopt);
    EXPECT_EQ(LoadResData(-1, "MIDI"), std::nullopt);
}

TEST(LoadPictureTest, UnknownPictureIsNull) {
    EXPECT_TRUE(LoadPicture("nosuchpicture").isNull());
    EXPECT_TRUE(LoadPicture("").isNull());
    EXPECT_TRUE(LoadPicture("../SOUND/101").isNull());
}

}  // namespace
}  // namespace vorla::platform
