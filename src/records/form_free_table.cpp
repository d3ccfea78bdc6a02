/*
 * Builds a modal dialog that shows the free-mode score table for one choice of balls across, balls
 * down and colour count. The constructor lays out the controls and then fills the three lists; no
 * score file is read until the view button runs Cmd_Get_Click. That handler turns the choices into
 * a type code and a file path, then writes the records into labels that were created once and are
 * reused for each look-up. ShowFreeScoreViewer opens the dialog and returns when it closes.
 */
#include "records/form_free_table.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/files.h"
#include "platform/message_box.h"
#include "records/layout_util.h"
#include "records/score_files.h"

namespace vorla {

using records_ui::MakeLabel;
using records_ui::SetColours;

namespace {

// Horizontal place of one table column inside frame2_, in the units that Twips() converts. The
// alignment applies to the score rows only; headers are centred whatever it says.
struct Column {
    int left, width;
    Qt::Alignment align;
};
// Rank, name, score, balls left, level; headers and rows alike.
const Column kColumns[5] = {{120, 375, Qt::AlignHCenter},
                            {600, 1455, Qt::AlignLeft},
                            {2160, 855, Qt::AlignRight},
                            {3120, 615, Qt::AlignRight},
                            {3840, 615, Qt::AlignRight}};

}  // namespace

Form_FreeTable::Form_FreeTable(const ShellState& shell, const QIcon& icon, QWidget* parent)
    : platform::GameDialog(parent), shell_(shell) {
    // BuildControls must come first, because Form_Load writes into the frames and lists it
    // creates.
    BuildControls();
    Form_Load(icon);
}

void Form_FreeTable::BuildControls() {
    setWindowTitle(QStringLiteral("自由模式成績榜單"));
    setModal(true);
    records_ui::SetUpFixedDialog(this, 4995, 4500);

    frame1_ = new QGroupBox(this);
    frame1_->setGeometry(Twips().Rect(120, 120, 3615, 975));
    const char* listLabels[3] = {"球數寬值", "球數高值", "球花色數"};
    QComboBox** lists[3] = {&comboWidth_, &comboHeight_, &comboImgNum_};
    for (int i = 0; i < 3; ++i) {
        const int left = 120 + 1200 * i;
        MakeLabel(frame1_, Twips().Rect(left, 240, 975, 255), Qt::AlignHCenter, QString::fromUtf8(listLabels[i]));
        auto* combo = new QComboBox(frame1_);  // choice from the list only
        combo->setGeometry(Twips().Rect(left, 480, 975, 300));
        *lists[i] = combo;
    }

    cmdOut_ = new QPushButton(QStringLiteral("離開"), this);
    cmdOut_->setGeometry(Twips().Rect(3960, 120, 855, 375));
    connect(cmdOut_, &QPushButton::clicked, this, [this] { Cmd_Out_Click(); });
    cmdGet_ = new QPushButton(QStringLiteral("查看"), this);
    cmdGet_->setGeometry(Twips().Rect(3960, 720, 855, 375));
    connect(cmdGet_, &QPushButton::clicked, this, [this] { Cmd_Get_Click(); });
    // Neither button answers Enter on its own.
    cmdOut_->setAutoDefault(false);
    cmdGet_->setAutoDefault(false);

    frame2_ = new QGroupBox(this);
    frame2_->setGeometry(Twips().Rect(120, 1200, 4695, 3135));
    const char* headers[5] = {"排名", "姓名", "積分", "球餘數", "等級"};
    const QPalette system = palette();
    for (int c = 0; c < 5; ++c) {
        QLabel* label = MakeLabel(frame2_, Twips().Rect(kColumns[c].left, 240, kColumns[c].width, 255),
                                  Qt::AlignHCenter, QString::fromUtf8(headers[c]));
        SetColours(label, system.color(QPalette::Text), system.color(QPalette::Base), true);
    }
    for (int r = 0; r < kRecordRows; ++r) {
        const QColor back = r % 2 == 1 ? QColor(224, 224, 224) : system.color(QPalette::Button);
        QLabel** cells[5] = {&labNo_[r], &labName_[r], &labScore_[r], &labBall_[r], &labLevel_[r]};
        for (int c = 0; c < 5; ++c) {
            // Rows step by 240 but are 255 high, so neighbours overlap by 15: row 0 covers 480 to
            // 735 and row 1 starts at 720.
            QLabel* label = MakeLabel(frame2_, Twips().Rect(kColumns[c].left, 480 + 240 * r, kColumns[c].width, 255),
                                      kColumns[c].align);
            SetColours(label, system.color(QPalette::WindowText), back, true);
            *cells[c] = label;
        }
        // The rank is written once here; look-ups change only the other four labels, so blank rows
        // keep their number.
        labNo_[r]->setText(QString::number(r + 1));
    }

    // Qt's default tab order follows creation, which would put cmdOut_ ahead of cmdGet_; this
    // chain runs through the lists, then view, then leave.
    setTabOrder(comboWidth_, comboHeight_);
    setTabOrder(comboHeight_, comboImgNum_);
    setTabOrder(comboImgNum_, cmdGet_);
    setTabOrder(cmdGet_, cmdOut_);
    comboWidth_->setFocus();
}

void Form_FreeTable::Form_Load(const QIcon& icon) {
    frame1_->setTitle(QStringLiteral("型式資料設定"));
    frame2_->setTitle(QStringLiteral("記錄排名："));
    setWindowIcon(icon);
    // Width and height offer 4 to 20 and colours 3 to 7: index 16 gives 20, and index 4 gives 7 in
    // the shorter list.
    for (int i = 0; i <= 16; ++i) {
        comboWidth_->insertItem(i, QString::number(i + 4));
        comboHeight_->insertItem(i, QString::number(i + 4));
        if (i <= 4) comboImgNum_->insertItem(i, QString::number(i + 3));
    }
    comboWidth_->setCurrentIndex(0);
    comboHeight_->setCurrentIndex(0);
    comboImgNum_->setCurrentIndex(0);
}

void Form_FreeTable::Cmd_Get_Click() {
    const int width = comboWidth_->currentText().toInt();
    const int height = comboHeight_->currentText().toInt();
    const int colours = comboImgNum_->currentText().toInt();
    const auto imgNum = static_cast<int16_t>(colours);
    // Both helpers take width and height less one, while the colour count goes in as shown: the
    // preselected 4, 4 and 3 become 3, 3 and 3.
    const std::string code = TypeCode(width - 1, height - 1, imgNum);
    frame2_->setTitle(QStringLiteral("記錄排名：") + QString::fromStdString(code) + QStringLiteral("型式"));
    const std::string path = FreeRecordPath(shell_.RecordDir, width - 1, height - 1, imgNum);

    auto clearRow = [this](int r) {
        for (QLabel* l : {labName_[r], labScore_[r], labBall_[r], labLevel_[r]}) l->clear();
    };
    if (!platform::Exists(path)) {
        // Never played with the record challenge: nothing to show, no file made.
        for (int r = 0; r < kRecordRows; ++r) clearRow(r);
        return;
    }
    ScoreTable table;
    for (ScoreRecord& row : table) row = {std::string(), 0, 0, 0};
    if (!ReadScoreFile(path, table)) {
        platform::MsgBox(QStringLiteral("讀取成績記錄檔失敗！"), platform::kMbExclamation,
                         QStringLiteral("錯誤"), this);
        return;
    }
    for (int r = 0; r < kRecordRows; ++r) {
        const ScoreRecord& row = table[r];
        // A score of zero or less marks an unused row, so all four labels are blanked rather than
        // keeping text from the previous look-up.
        if (row.Score <= 0) {
            clearRow(r);
            continue;
        }
        labName_[r]->setText(QString::fromStdString(row.Name));
        labScore_[r]->setText(QString::number(row.Score));
        labBall_[r]->setText(QString::number(row.Ball));
        labLevel_[r]->setText(QString::number(row.Level));
    }
}

void Form_FreeTable::Cmd_Out_Click() { done(QDialog::Rejected); }


void ShowFreeScoreViewer(const ShellState& shell, const QIcon& icon, QWidget* parent) {
    // exec() runs its own event loop until the dialog ends, so the form can live on the stack.
    Form_FreeTable form(shell, icon, parent);
    form.exec();
}

}  // namespace vorla
