// Message boxes: modal, an OK button alone, the icon by style value.
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>
#include <ostream>
#include <string>

#include "support/modal_windows.h"

namespace vorla::platform {
namespace {

using vorla::test::MessageBoxAnswerer;

// Opens real message boxes through MsgBox and checks what the player would see: icon, text, title
// and buttons. MsgBox returns only after its box is closed, so a test sets up a MessageBoxAnswerer
// first and reads what it noted once the call is over. The title tests change the application
// name, which the whole process shares, and put it back afterwards.
struct StyleCase {
    const char* label;
    int style;
    QMessageBox::Icon icon;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StyleCase; otherwise a failing case prints as raw bytes.
void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.label; }

class MsgBoxStyle : public ::testing::TestWithParam<StyleCase> {};

TEST_P(MsgBoxStyle, ShowsTheIconTheTextAndOkAlone) {
    const StyleCase& c = GetParam();
    const QString text = QStringLiteral("恭喜過關！\r\n得分：1000");
    // Has to exist before MsgBox is called. Set up afterwards it would never run, because the call
    // would still be waiting for OK.
    MessageBoxAnswerer answer;
    MsgBox(text, c.style, QStringLiteral("闖關模式"));
    ASSERT_EQ(answer.all().size(), 1u);
    const auto& seen = answer.seen();
    EXPECT_TRUE(seen.modal);
    EXPECT_EQ(seen.icon, c.icon);
    EXPECT_EQ(seen.text, text);
    EXPECT_EQ(seen.title, QStringLiteral("闖關模式"));
    EXPECT_EQ(seen.buttons, std::vector<QMessageBox::StandardButton>{QMessageBox::Ok});
}

// The last two cases show that the style is matched as one whole value, not bit by bit: 16 | 64 is
// 80, which equals no known style, so no icon is shown although both bits are set.
INSTANTIATE_TEST_SUITE_P(
    Styles, MsgBoxStyle,
    ::testing::Values(StyleCase{"critical", kMbCritical, QMessageBox::Critical},
                      StyleCase{"exclamation", kMbExclamation, QMessageBox::Warning},
                      StyleCase{"information", kMbInformation, QMessageBox::Information},
                      StyleCase{"none", 0, QMessageBox::NoIcon},
                      StyleCase{"question_is_no_icon_here", 32, QMessageBox::NoIcon},
                      StyleCase{"critical_and_information_is_no_icon", 16 | 64, QMessageBox::NoIcon}),
    [](const auto& info) { return std::string(info.param.label); });

class AppTitleTest : public ::testing::Test {
protected:
    void TearDown() override { QCoreApplication::setApplicationName(saved_); }
    // Read when the fixture is built, before the test body, so TearDown can restore the name even
    // if an assertion ends the test early.
    QString saved_ = QCoreApplication::applicationName();
};

TEST_F(AppTitleTest, IsVorlaUntilTheProgramNamesItself) {
    // The test program never names itself: Qt's fallback is the file name.
    EXPECT_EQ(AppTitle(), QStringLiteral("Vorla"));
    QCoreApplication::setApplicationName(QStringLiteral("Vorla Test"));
    EXPECT_EQ(AppTitle(), QStringLiteral("Vorla Test"));
}

TEST_F(AppTitleTest, EmptyTitleMeansTheApplicationsTitle) {
    QCoreApplication::setApplicationName(QStringLiteral("Vorla"));
    MessageBoxAnswerer answer;
    MsgBox(QStringLiteral("There was an Error; music may not have been loaded correctly"));
    ASSERT_EQ(answer.all().size(), 1u);
    EXPECT_EQ(answer.seen().title, QStringLiteral("Vorla"));
    EXPECT_EQ(answer.seen().icon, QMessageBox::NoIcon);
}

TEST(MsgBoxParent, ReturnsAfterOkOverAParentWindow) {
    QWidget parent;
    parent.show();
    MessageBoxAnswerer first;
    MsgBox(QStringLiteral("讀取成績記錄檔失敗！"), kMbExclamation, QStringLiteral("錯誤"), &parent);
    // Made only once the first box is gone, so that each answerer meets one box. The count of the
    // first is checked after both calls, which also shows that it left the second box alone.
    MessageBoxAnswerer second;  // a second box after the first has gone
    MsgBox(QStringLiteral("two"), kMbInformation, QString(), &parent);
    EXPECT_EQ(first.all().size(), 1u);
    EXPECT_EQ(first.seen().title, QStringLiteral("錯誤"));
    ASSERT_EQ(second.all().size(), 1u);
    EXPECT_EQ(second.seen().text, QStringLiteral("two"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace vorla::platform
