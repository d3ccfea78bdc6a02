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

#include "records/score_files.h"

namespace vorla {

namespace {

constexpr int Px(int twips) { return platform::TwipsToPixels(twips); }

constexpr int kClientWidth = Px(5820);   // 388
constexpr int kClientHeight = Px(3915);  // 261

QPushButton* Button(const char* caption, int left, int top, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setGeometry(Px(left), Px(top), Px(975), Px(375));
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// A frame of option buttons "first" to "first + count - 1", in rows of
// nine.
template <size_t N>
QGroupBox* OptionFrame(const char* caption, int left, int top, int width, int height, int first,
                       std::array<QRadioButton*, N>& options, QWidget* parent) {
    auto* frame = new QGroupBox(QString::fromUtf8(caption), parent);
    frame->setGeometry(Px(left), Px(top), Px(width), Px(height));
    // The option buttons are narrow: keep the gap between the dot and its
    // number small so that two-digit sizes show whole.
    frame->setStyleSheet(QStringLiteral("QRadioButton { spacing: 2px; }"));
    for (size_t i = 0; i < N; ++i) {
        const int index = static_cast<int>(i);
        const int column = index < 9 ? index : index - 9;
        const int row = index < 9 ? 240 : 600;
        options[i] = new QRadioButton(QString::number(first + index), frame);
        options[i]->setGeometry(Px(120 + 600 * column), Px(row), Px(495), Px(255));
    }
    return frame;
}

}  // namespace

Form_FreeMode::Form_FreeMode(GameState& state, const QIcon& mainIcon, QWidget* parent)
    : platform::GameDialog(parent),
      state_(state),
      mainIcon_(mainIcon) {
    setWindowTitle(QString::fromUtf8("自由模式資料設定"));
    setFixedSize(kClientWidth, kClientHeight);
    // The controls' own face: two-digit captions fit their small buttons.
    QFont controls(QString::fromUtf8("新細明體"));
    controls.setPointSize(9);
    setFont(controls);

    Frame_Width = OptionFrame("置放球數寬度", 120, 480, 5535, 975, 4, Opt_Width, this);
    Frame_Height = OptionFrame("置放球數高度", 120, 1680, 5535, 975, 4, Opt_Height, this);
    Frame_Img = OptionFrame("球花色種類", 120, 2880, 3135, 735, 3, Opt_Img, this);

    Chk_Record = new QCheckBox(QString::fromUtf8("挑戰最佳記錄"), this);
    Chk_Record->setGeometry(Px(3480), Px(2880), Px(1455), Px(255));
    Cmd_OK = Button("確定", 3480, 3360, this);
    Cmd_Cancel = Button("取消", 4680, 3360, this);

    Lab_Msg = new QLabel(this);
    Lab_Msg->setGeometry(Px(120), Px(120), Px(6615), Px(375));
    Lab_Msg->setAutoFillBackground(false);
    QFont font(QString::fromUtf8("新細明體"));
    font.setPointSizeF(9.75);
    Lab_Msg->setFont(font);

    // Width buttons, height buttons, colour buttons, OK, Cancel, the check
    // box; frames and label take no focus.
    std::vector<QWidget*> order(Opt_Width.begin(), Opt_Width.end());
    order.insert(order.end(), Opt_Height.begin(), Opt_Height.end());
    order.insert(order.end(), Opt_Img.begin(), Opt_Img.end());
    order.insert(order.end(), {Cmd_OK, Cmd_Cancel, Chk_Record});
    for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    connect(Cmd_OK, &QPushButton::clicked, this, &Form_FreeMode::Cmd_Ok_Click);
    connect(Cmd_Cancel, &QPushButton::clicked, this, &Form_FreeMode::Cmd_Cancel_Click);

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
    select(Opt_Width, int64_t{state_.FreeMaxX} - 3);
    select(Opt_Height, int64_t{state_.FreeMaxY} - 3);
    select(Opt_Img, int64_t{state_.FreeImgNum} - 3);

    setWindowIcon(mainIcon_);
    Chk_Record->setChecked(state_.ChkRecord);
}

void Form_FreeMode::Cmd_Ok_Click() {
    for (size_t i = 0; i < Opt_Width.size(); ++i) {
        if (Opt_Width[i]->isChecked()) state_.FreeMaxX = static_cast<int32_t>(i) + 3;
        if (Opt_Height[i]->isChecked()) state_.FreeMaxY = static_cast<int32_t>(i) + 3;
        if (i < Opt_Img.size() && Opt_Img[i]->isChecked())
            state_.FreeImgNum = static_cast<int16_t>(i + 3);
    }
    if (Chk_Record->isChecked()) {
        state_.ChkRecord = true;
        state_.RecordFile =
            FreeRecordPath(state_.RecordDir, state_.FreeMaxX, state_.FreeMaxY, state_.FreeImgNum);
    } else {
        state_.ChkRecord = false;
        state_.RecordFile.clear();
    }
    state_.FreeOk = true;
    accept();
}

void Form_FreeMode::Cmd_Cancel_Click() { reject(); }

void ShowFreeModeDialog(GameState& state, const QIcon& icon, QWidget* parent) {
    Form_FreeMode dialog(state, icon, parent);
    dialog.CentreOnScreen();
    dialog.exec();
}

}  // namespace vorla
