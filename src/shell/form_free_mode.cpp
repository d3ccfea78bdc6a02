/*
 * Lets the player choose the size, colours and record challenge of a free game. The constructor
 * builds three frames of option buttons and ends with Form_Load, which checks the buttons that
 * match the stored settings. OK turns the checked buttons back into settings and sets or clears
 * the score file's path; Cancel writes nothing. The button arrays tie the two directions together:
 * a button's index, not its caption, stands for the value, so the offsets used for loading and
 * storing must agree.
 */
#include "shell/form_free_mode.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "records/score_files.h"

namespace vorla {

namespace {

using platform::TwipsScale;

// The client, 388 x 261 pixels at 15 twips per pixel.
constexpr int kClientWidth = 5820;
constexpr int kClientHeight = 3915;

QPushButton* Button(const char* caption, int left, int top, const TwipsScale& twips,
                    QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setGeometry(twips.Rect(left, top, 975, 375));
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// A frame of option buttons "first" to "first + count - 1", in rows of
// nine.
template <size_t N>
QGroupBox* OptionFrame(const char* caption, int left, int top, int width, int height, int first,
                       std::array<QRadioButton*, N>& options, const TwipsScale& twips,
                       QWidget* parent) {
    auto* frame = new QGroupBox(QString::fromUtf8(caption), parent);
    frame->setGeometry(twips.Rect(left, top, width, height));
    // The option buttons are narrow: keep the gap between the dot and its
    // number small so that two-digit sizes show whole.
    frame->setStyleSheet(QStringLiteral("QRadioButton { spacing: 2px; }"));
    for (size_t i = 0; i < N; ++i) {
        const int index = static_cast<int>(i);
        // The first nine buttons fill the upper row and the rest start again at column 0 of the
        // lower one. In a frame that starts at 4, "13" has index 9 and stands at the left of the
        // second row, while "20" has index 16, column 7 and a left edge of 120 + 4200 = 4320
        // twips.
        const int column = index < 9 ? index : index - 9;
        const int row = index < 9 ? 240 : 600;
        // The frame is the parent because Qt makes radio buttons exclusive among siblings; under
        // one common parent, choosing a height would clear the width.
        options[i] = new QRadioButton(QString::number(first + index), frame);
        options[i]->setGeometry(twips.Rect(120 + 600 * column, row, 495, 255));
    }
    return frame;
}

}  // namespace

// Keeps references to shell and records, so both must outlive the dialog.
Form_FreeMode::Form_FreeMode(ShellState& shell, RecordsState& records, const QIcon& mainIcon,
                             QWidget* parent)
    : platform::GameDialog(parent),
      shell_(shell),
      records_(records),
      mainIcon_(mainIcon) {
    setWindowTitle(QString::fromUtf8("自由模式資料設定"));
    const TwipsScale& twips = Twips();
    setFixedSize(twips.X(kClientWidth), twips.Y(kClientHeight));

    Frame_Width = OptionFrame("置放球數寬度", 120, 480, 5535, 975, 4, Opt_Width, twips, this);
    Frame_Height = OptionFrame("置放球數高度", 120, 1680, 5535, 975, 4, Opt_Height, twips, this);
    Frame_Img = OptionFrame("球花色種類", 120, 2880, 3135, 735, 3, Opt_Img, twips, this);

    Chk_Record = new QCheckBox(QString::fromUtf8("挑戰最佳記錄"), this);
    Chk_Record->setGeometry(twips.Rect(3480, 2880, 1455, 255));
    Cmd_OK = Button("確定", 3480, 3360, twips, this);
    Cmd_Cancel = Button("取消", 4680, 3360, twips, this);

    Lab_Msg = new QLabel(this);
    Lab_Msg->setGeometry(twips.Rect(120, 120, 6615, 375));
    Lab_Msg->setAutoFillBackground(false);
    Lab_Msg->setFont(platform::GameFont(platform::kFontPMingLiu, 9.75));

    // Width buttons, height buttons, colour buttons, OK, Cancel, the check
    // box; frames and label take no focus.
    std::vector<QWidget*> order(Opt_Width.begin(), Opt_Width.end());
    order.insert(order.end(), Opt_Height.begin(), Opt_Height.end());
    order.insert(order.end(), Opt_Img.begin(), Opt_Img.end());
    order.insert(order.end(), {Cmd_OK, Cmd_Cancel, Chk_Record});
    // Each call places one widget directly after the one before it, so the pairs must be linked
    // from front to back to form a single chain.
    for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    connect(Cmd_OK, &QPushButton::clicked, this, &Form_FreeMode::Cmd_Ok_Click);
    connect(Cmd_Cancel, &QPushButton::clicked, this, &Form_FreeMode::Cmd_Cancel_Click);

    // Comes last because it writes to the label, the option buttons and the check box, which are
    // null until built above.
    Form_Load();
}

void Form_FreeMode::Form_Load() {
    Lab_Msg->setText(QString::fromUtf8("請選擇想要玩的型式："));

    // The buttons of the stored width, height and number of colours; a
    // stored value out of range selects nothing, and OK then keeps it.
    const auto select = [](auto& options, int64_t index) {
        if (index >= 0 && index < static_cast<int64_t>(options.size()))
            options[static_cast<size_t>(index)]->setChecked(true);
    };
    // The same offset serves two kinds of value. FreeMaxX and FreeMaxY hold the size less one and
    // the captions start at 4, so a width of 12 is stored as 11 and selects index 8. FreeImgNum
    // holds the number of colours itself and its captions start at 3. The subtraction is done in
    // 64 bits so that an extreme stored value cannot overflow.
    select(Opt_Width, int64_t{shell_.FreeMaxX} - 3);
    select(Opt_Height, int64_t{shell_.FreeMaxY} - 3);
    select(Opt_Img, int64_t{shell_.FreeImgNum} - 3);

    setWindowIcon(mainIcon_);
    Chk_Record->setChecked(shell_.ChkRecord);
}

void Form_FreeMode::Cmd_Ok_Click() {
    // One loop reads all three arrays: width and height have the same length, and the shorter
    // colour array is guarded by its own size. Where a frame has no checked button, its old
    // setting stays.
    for (size_t i = 0; i < Opt_Width.size(); ++i) {
        if (Opt_Width[i]->isChecked()) shell_.FreeMaxX = static_cast<int32_t>(i) + 3;
        if (Opt_Height[i]->isChecked()) shell_.FreeMaxY = static_cast<int32_t>(i) + 3;
        if (i < Opt_Img.size() && Opt_Img[i]->isChecked())
            shell_.FreeImgNum = static_cast<int16_t>(i + 3);
    }
    if (Chk_Record->isChecked()) {
        shell_.ChkRecord = true;
        // The path is built after the loop, so it names the file for the sizes and colours just
        // chosen.
        records_.RecordFile =
            FreeRecordPath(shell_.RecordDir, shell_.FreeMaxX, shell_.FreeMaxY, shell_.FreeImgNum);
    } else {
        shell_.ChkRecord = false;
        // An empty path means that the records belong to no file.
        records_.RecordFile.clear();
    }
    shell_.FreeOk = true;
    accept();
}

void Form_FreeMode::Cmd_Cancel_Click() { reject(); }

void ShowFreeModeDialog(ShellState& shell, RecordsState& records, const QIcon& icon,
                        QWidget* parent) {
    Form_FreeMode dialog(shell, records, icon, parent);
    dialog.CentreOnScreen();
    dialog.exec();
}

}  // namespace vorla
