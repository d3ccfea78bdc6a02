// Writing an asset to a file in the shared temporary folder.
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "audio/bas_wave.h"
#include "audio_support.h"
#include "platform/assets.h"

namespace vorla {
namespace {

namespace fs = std::filesystem;
using testing::FakeAssets;
using testing::MakeTune;
using testing::ReadBytes;
using testing::WriteBytes;

class SaveResToFileTest : public ::testing::Test {
protected:
    // Only number 201 is stored, which leaves 202 free to serve as the missing asset. The folder
    // is asserted first because every path in these tests lies inside it.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        tune = MakeTune(400);
        assets.items[{201, "MIDI"}] = tune;
    }
    std::string Path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }

    QTemporaryDir dir;
    FakeAssets assets;
    std::vector<uint8_t> tune;
    // This initializer calls Path, which reads dir, so dir has to be declared above it: members
    // are initialized in declaration order.
    std::string path = Path("tempxxxx.mid");
};

TEST_F(SaveResToFileTest, WritesExactlyTheAssetForThisUserAlone) {
    ASSERT_TRUE(SaveResToFile(201, "MIDI", path, assets.Reader()));
    EXPECT_EQ(ReadBytes(path), tune);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions. 0600 is read and write for the
    // owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SaveResToFileTest, ALongerLeftoverIsReplacedExactly) {
    // The old file is three times as long as the tune. Writing over it without cutting it to
    // length would leave a tail of 0xEE bytes, and the comparison would fail.
    WriteBytes(path, std::vector<uint8_t>(tune.size() * 3, 0xEE));
    ASSERT_TRUE(SaveResToFile(201, "MIDI", path, assets.Reader()));
    EXPECT_EQ(ReadBytes(path), tune);
}

TEST_F(SaveResToFileTest, FailingBeforeWritingLeavesNothing) {
    const std::string inMissingFolder = Path("nosuchfolder/tempxxxx.mid");
    EXPECT_FALSE(SaveResToFile(201, "MIDI", inMissingFolder, assets.Reader()));
    EXPECT_FALSE(fs::exists(Path("nosuchfolder")));

    EXPECT_FALSE(SaveResToFile(202, "MIDI", path, assets.Reader()));  // no such asset
    // symlink_status examines the entry itself, so even a link pointing nowhere would count as
    // something left behind.
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
}

// What someone else may have put at the path beforehand: none of it is
// written to or through.
TEST_F(SaveResToFileTest, RefusesWhatIsPlantedAtThePath) {
    const std::vector<uint8_t> victimBytes = {'k', 'e', 'e', 'p'};
    struct Case {
        const char* name;
        std::function<void(const std::string& path, const std::string& victim)> plant;
        bool needsRoot;
    };
    // Each row needs its own kind of check. A link could be followed, a second name is an ordinary
    // file whose bytes are shared with the victim, and opening a pipe for writing can block when
    // nobody reads it, so that row also relies on the call returning.
    const Case cases[] = {
        {"a link to a file", [](const std::string& p, const std::string& v) { fs::create_symlink(v, p); }, false},
        {"a link to nothing yet",
         [](const std::string& p, const std::string& v) {
             // With the victim gone the link dangles. Creating a file through it would make the
             // victim appear, which the later comparison with victimThere detects.
             fs::remove(v);
             fs::create_symlink(v, p);
         },
         false},
        {"a second name of a file", [](const std::string& p, const std::string& v) { fs::create_hard_link(v, p); }, false},
        {"a pipe", [](const std::string& p, const std::string&) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, false},
        {"a folder", [](const std::string& p, const std::string&) { fs::create_directory(p); }, false},
        {"another user's file",
         [](const std::string& p, const std::string&) {
             WriteBytes(p, {'o', 't', 'h', 'e', 'r'});
             ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
         },
         true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0) continue;  // only root can hand a file to another user
        // Each case gets its own pair of names, so nothing planted earlier is in the way. The
        // increment belongs to the victim line, after both names have used the same n.
        const std::string at = Path("planted" + std::to_string(n) + ".mid");
        const std::string victim = Path("victim" + std::to_string(n++));
        WriteBytes(victim, victimBytes);
        c.plant(at, victim);
        const auto plantedType = fs::symlink_status(at).type();
        const bool victimThere = fs::exists(victim);
        // Bytes are read only from a regular file, because reading the pipe would wait for a
        // writer. For the links the victim's bytes are compared instead.
        const auto plantedBytes = fs::is_regular_file(fs::symlink_status(at)) ? ReadBytes(at) : std::vector<uint8_t>{};

        EXPECT_FALSE(SaveResToFile(201, "MIDI", at, assets.Reader()));

        EXPECT_EQ(fs::symlink_status(at).type(), plantedType);
        EXPECT_EQ(fs::exists(victim), victimThere);
        if (victimThere) {
            EXPECT_EQ(ReadBytes(victim), victimBytes);
        }
        if (fs::is_regular_file(fs::symlink_status(at))) {
            EXPECT_EQ(ReadBytes(at), plantedBytes);
        }
    }
}

TEST(ProgramTuneTest, TheTuneIsWrittenWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("tempxxxx.mid").toStdString();
    const auto asset = platform::LoadResData(201, "MIDI");
    ASSERT_TRUE(asset.has_value());
    // Without a reader argument the function takes the program's own assets, so the result is
    // compared with what LoadResData returns for the same number and type.
    ASSERT_TRUE(SaveResToFile(201, "MIDI", path));
    const auto written = ReadBytes(path);
    EXPECT_EQ(written, *asset);
    // A MIDI header chunk takes 14 bytes: a 4-byte tag, a 4-byte length and 6 bytes of data. The
    // assertion also keeps begin() + 4 within the vector.
    ASSERT_GE(written.size(), 14u);
    EXPECT_EQ(std::string(written.begin(), written.begin() + 4), "MThd");
}

}  // namespace
}  // namespace vorla
