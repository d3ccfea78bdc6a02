// The program's folder, the temporary folder, one copy running, the web page.
#include "platform/system.h"

#include <gtest/gtest.h>
#include "support/scoped_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorla::platform {
namespace {

TEST(ProgramDirTest, IsTheFolderOfThisTestProgram) {
    const std::string dir = ProgramDir();
    const QString expected =
        QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath();
    EXPECT_EQ(QFileInfo(QString::fromStdString(dir)).canonicalFilePath(), expected);
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.front(), '/');
    if (dir != "/") {
        EXPECT_NE(dir.back(), '/');
    }
}

using vorla::test::ScopedEnv;

TEST(TempPathTest, EndsInTheSeparatorAndExists) {
    const std::string path = TempPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), '/');
    EXPECT_TRUE(QFileInfo(QString::fromStdString(path)).isDir());
}

TEST(TempPathTest, FollowsTmpdir) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const std::string& given : {dir.path().toStdString(), dir.path().toStdString() + "/"}) {
        ScopedEnv env("TMPDIR", given);
        EXPECT_EQ(TempPath(), dir.path().toStdString() + "/") << given;
    }
    // A $TMPDIR that names no folder: the system's own, never the root folder.
    ScopedEnv missing("TMPDIR", dir.path().toStdString() + "/nosuch");
    EXPECT_EQ(TempPath(), "/tmp/");
}

// Each test gets a runtime folder of its own for the lock file.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(runtime_.isValid()); }

    std::string LockPath(const std::string& name) const {
        return runtime_.path().toStdString() + "/" + name + ".lock";
    }

    // Whether a separate process could take the locks now.
    static bool ChildAcquires(const std::string& name, const std::string& scoreFolder = std::string()) {
        const pid_t child = ::fork();
        if (child < 0) {
            ADD_FAILURE() << "fork failed";
            return false;
        }
        if (child == 0) {
            SingleInstance second(name);
            ::_exit(second.Acquire(scoreFolder) ? 0 : 1);
        }
        int status = 0;
        if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
            ADD_FAILURE() << "the child did not end normally";
            return false;
        }
        return WEXITSTATUS(status) == 0;
    }

    QTemporaryDir runtime_;
    ScopedEnv env_{"XDG_RUNTIME_DIR", runtime_.path().toStdString()};
};

TEST_F(SingleInstanceTest, SecondCopyIsRefusedWhileTheFirstRuns) {
    std::optional<SingleInstance> first;
    first.emplace("Vorla2");
    ASSERT_TRUE(first->Acquire());
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(LockPath("Vorla2"))));
    EXPECT_FALSE(ChildAcquires("Vorla2"));
    {
        SingleInstance sameProcess("Vorla2");  // a second open of the file conflicts too
        EXPECT_FALSE(sameProcess.Acquire());
    }
    EXPECT_TRUE(ChildAcquires("Other"));       // another name is another lock
    first.reset();                             // the first copy ends
    EXPECT_TRUE(ChildAcquires("Vorla2"));
}

TEST_F(SingleInstanceTest, CrashedCopyLeavesNothingStuck) {
    // A copy that takes the lock and dies without any clean-up.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* leaked = new SingleInstance("Vorla2");
        ::_exit(leaked->Acquire() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(LockPath("Vorla2"))));  // left behind

    SingleInstance next("Vorla2");
    EXPECT_TRUE(next.Acquire());
}

TEST_F(SingleInstanceTest, PlantedLinkIsNotFollowed) {
    const std::string target = runtime_.path().toStdString() + "/victim";
    ASSERT_EQ(::symlink(target.c_str(), LockPath("Vorla2").c_str()), 0);
    SingleInstance instance("Vorla2");
    instance.Acquire();  // whatever it answers, the link's target is not made
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(target)));
}

TEST_F(SingleInstanceTest, LockFileIsPrivate) {
    SingleInstance instance("Vorla2");
    ASSERT_TRUE(instance.Acquire());
    struct stat info {};
    ASSERT_EQ(::lstat(LockPath("Vorla2").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0077, 0u);
}

TEST_F(SingleInstanceTest, WithoutARuntimeFolderTheTempFolderIsUsed) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    ScopedEnv tmp("TMPDIR", temp.path().toStdString());
    for (const std::optional<std::string>& runtime :
         {std::optional<std::string>{}, std::optional<std::string>{"/nonexistent/run"}}) {
        ScopedEnv noRuntime("XDG_RUNTIME_DIR", runtime);
        SingleInstance instance("Vorla2");
        ASSERT_TRUE(instance.Acquire());
        EXPECT_TRUE(QFileInfo::exists(temp.path() + "/Vorla2-" + QString::number(::geteuid()) + ".lock"));
        EXPECT_FALSE(ChildAcquires("Vorla2"));
    }
}

// In the shared temporary folder a lock file of the plain name that cannot be
// opened (another user's, here a folder in its place) does not let a second
// copy in: the user's lock there carries the user's id.
TEST_F(SingleInstanceTest, AnotherUsersLockInTheTempFolderIsNoObstacle) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    ScopedEnv tmp("TMPDIR", temp.path().toStdString());
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", std::nullopt);
    ASSERT_TRUE(QDir(temp.path()).mkdir("Vorla2.lock"));
    SingleInstance instance("Vorla2");
    ASSERT_TRUE(instance.Acquire());
    EXPECT_FALSE(ChildAcquires("Vorla2"));
}

// Two copies never share a score folder, whatever their lock files: the
// folder itself is locked.
TEST_F(SingleInstanceTest, TwoCopiesNeverShareAScoreFolder) {
    QTemporaryDir scores, otherScores;
    ASSERT_TRUE(scores.isValid() && otherScores.isValid());
    SingleInstance first("Vorla2");
    ASSERT_TRUE(first.Acquire(scores.path().toStdString()));
    EXPECT_FALSE(ChildAcquires("OtherUser", scores.path().toStdString()));
    EXPECT_TRUE(ChildAcquires("OtherUser", otherScores.path().toStdString()));
    EXPECT_TRUE(ChildAcquires("OtherUser"));
}

// A lock file made unopenable (a folder where it should be) still keeps a
// second copy out through the score folder; where neither can be had at all
// (no score folder either), a copy starts rather than not at all.
TEST_F(SingleInstanceTest, AnUnopenableLockFileLeavesItToTheScoreFolder) {
    ASSERT_EQ(::mkdir(LockPath("Vorla2").c_str(), 0700), 0);
    QTemporaryDir scores;
    ASSERT_TRUE(scores.isValid());
    SingleInstance first("Vorla2");
    ASSERT_TRUE(first.Acquire(scores.path().toStdString()));
    EXPECT_FALSE(ChildAcquires("Vorla2", scores.path().toStdString()));
    {
        SingleInstance sameProcess("Vorla2");
        EXPECT_FALSE(sameProcess.Acquire(scores.path().toStdString()));
    }
    const std::string noFolder = scores.path().toStdString() + "/missing";
    EXPECT_TRUE(ChildAcquires("Vorla2", noFolder));
    // The folder made later is taken by a later call.
    SingleInstance late("Vorla2");
    ASSERT_TRUE(late.Acquire(noFolder));
    ASSERT_EQ(::mkdir(noFolder.c_str(), 0700), 0);
    ASSERT_TRUE(late.Acquire(noFolder));
    EXPECT_FALSE(ChildAcquires("Vorla2", noFolder));
}

TEST(OpenWebPageTest, NoAddressOpensNothing) {
    EXPECT_FALSE(OpenWebPage(""));
    EXPECT_FALSE(OpenWebPage("http://[not an address"));
}

}  // namespace
}  // namespace vorla::platform
