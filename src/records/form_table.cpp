/*
 * Runs the score window from construction to close, working on the program's records by reference.
 * The constructor makes the widgets, then Form_Load fills them and either lists the table or
 * enters the game's result. The name box reports to the form before its text changes, so an entry
 * that grows too long can be taken back. PlayerName follows the box at each change, but the new
 * row in Record gets its final name in Form_QueryUnload, which also writes the file.
 */
#include "records/form_table.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "platform/ansi.h"
#include "platform/fonts.h"
#include "platform/message_box.h"
#include "records/layout_util.h"
#include "records/score_files.h"
#include "records/score_table.h"

namespace vorla {

using records_ui::MakeLabel;
using records_ui::SetColours;

namespace {

const QColor kRgbYellow(255, 255, 0);
const QColor kRgbGreen(0, 255, 0);
const QColor kRgbDarkBlue(0, 0, 64);
const QColor kRgbDarkGrey(64, 64, 64);
const QColor kRgbRed(255, 0, 0);

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }
QString Num(long long n) { return QString::number(n); }

}  // namespace

// --- the name box ----------------------------------------------------------

NameBox::NameBox(Form_Table& form, QWidget* parent) : QLineEdit(parent), form_(form) {}

// The form selects the whole name after the base class has handled the focus, so the first
// character typed replaces the old name.
void NameBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    form_.Text_Name_GotFocus();
}

// Shows the key to the form before QLineEdit acts on it, because PrevName must hold the text from
// before the key. Enter becomes 13; a key without text, such as an arrow, becomes 0 and still
// refreshes PrevName.
void NameBox::keyPressEvent(QKeyEvent* event) {
    int keyAscii = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) keyAscii = 13;
    else if (!event->text().isEmpty()) keyAscii = event->text().at(0).unicode();
    if (form_.Text_Name_KeyPress(keyAscii)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void NameBox::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty()) form_.RememberName();
    QLineEdit::inputMethodEvent(event);
}

void NameBox::contextMenuEvent(QContextMenuEvent* event) {
    form_.RememberName();
    QLineEdit::contextMenuEvent(event);
}

void NameBox::dropEvent(QDropEvent* event) {
    form_.RememberName();
    QLineEdit::dropEvent(event);
}

void NameBox::mouseReleaseEvent(QMouseEvent* event) {
    form_.RememberName();  // a middle click pastes here
    QLineEdit::mouseReleaseEvent(event);
}

// --- the window ------------------------------------------------------------

Form_Table::Form_Table(RecordsState& records, const GameInProgress& game, const ShellState& shell,
                       ScoreTableMemory& memory, const QIcon& icon, QWidget* parent)
    : platform::GameDialog(parent), records_(records), game_(game), shell_(shell), memory_(memory) {
    BuildControls();
    Form_Load(icon);
}

void Form_Table::BuildControls() {
    setWindowTitle(QStringLiteral("成績單"));
    setModal(true);
    records_ui::SetUpFixedDialog(this, 4335, 4155);
    SetColours(this, palette().color(QPalette::WindowText), Qt::black, true);

    frame1_ = new QGroupBox(this);
    frame1_->setGeometry(Twips().Rect(120, 0, 4080, 3400));
    SetColours(frame1_, kRgbYellow, Qt::black, true);

    struct Header {
        const char* text;
        int left, width;
    };
    const Header headers[] = {{"名次", 120, 400},
                              {"姓名", 550, 1500},
                              {"積分", 2085, 800},
                              {"餘球數", 2910, 600},
                              {"等級", 3540, 405}};
    for (const Header& h : headers) {
        QLabel* label = MakeLabel(frame1_, Twips().Rect(h.left, 250, h.width, 250), Qt::AlignHCenter,
                                  QString::fromUtf8(h.text));
        SetColours(label, kRgbGreen, kRgbDarkBlue, true);
    }

    const QFont rowFont = platform::GameFont(platform::kFontArial, 9);
    for (int r = 0; r < kRecordRows; ++r) {
        // Row 0 starts at 525, just under the headers that end at 500; row 9 starts at 3000 and
        // ends at 3250, inside the frame's 3400.
        const int top = 525 + 275 * r;
        const QColor back = r % 2 == 0 ? kRgbDarkGrey : kRgbDarkBlue;
        auto row = [&](int left, int width, Qt::Alignment align, const QString& text = {}) {
            QLabel* label = MakeLabel(frame1_, Twips().Rect(left, top, width, 250), align, text);
            label->setFont(rowFont);
            SetColours(label, kRgbYellow, back, true);
            return label;
        };
        row(120, 400, Qt::AlignHCenter, Num(r + 1));
        labName_[r] = row(550, 1500, Qt::AlignLeft);
        labTime_[r] = row(2080, 800, Qt::AlignRight);
        labBall_[r] = row(2910, 600, Qt::AlignRight);
        labLevel_[r] = row(3540, r == 0 ? 400 : 405, Qt::AlignHCenter);
    }

    QLabel* label2 = MakeLabel(this, Twips().Rect(120, 3600, 855, 255), Qt::AlignHCenter,
                               QStringLiteral("玩家姓名"));
    // An invalid colour leaves the background colour as it is, and without a fill of its own the
    // label shows the dialog's black.
    SetColours(label2, Qt::white, QColor(), false);

    textName_ = new NameBox(*this, this);
    textName_->setGeometry(Twips().Rect(1080, 3600, 1440, 300));
    {
        QPalette p = textName_->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        textName_->setPalette(p);
    }
    // Fires for setText as well as for typing. Connected before Form_Load runs, so the name loaded
    // there passes the length limit too.
    connect(textName_, &QLineEdit::textChanged, this, [this] { Text_Name_Change(); });

    cmdOk_ = new QPushButton(QStringLiteral("確定"), this);
    cmdOk_->setGeometry(Twips().Rect(3240, 3600, 975, 375));
    connect(cmdOk_, &QPushButton::clicked, this, [this] { Cmd_Ok_Click(); });

    setTabOrder(textName_, cmdOk_);
    textName_->setFocus();
}

void Form_Table::Form_Load(const QIcon& icon) {
    setWindowIcon(icon);
    // Runs Text_Name_Change at once when the text is not empty; inserted_ is still false, so no
    // row label is touched.
    textName_->setText(Q(records_.PlayerName));
    switch (records_.TableKind) {
    case 0:
        // FreeMaxX 8, FreeMaxY 11 and FreeImgNum 5 put 09125 in the caption.
        setWindowTitle(QStringLiteral("自由模式：") +
                       Q(TypeCode(shell_.FreeMaxX, shell_.FreeMaxY, shell_.FreeImgNum)) +
                       QStringLiteral("型式記錄表單"));
        break;
    case 1: setWindowTitle(QStringLiteral("闖關模式：記錄表單")); break;
    default: break;  // the design caption stays
    }
    if (records_.NewRecord) InsertRecord();
    else ListRecords();
}

void Form_Table::ListRecords() {
    for (int r = 0; r < kRecordRows; ++r) {
        const ScoreRecord& row = records_.Record[r];
        labName_[r]->setText(Q(row.Name));
        // An empty row has Score 0, so its numbers stay blank while its name of spaces is still
        // set.
        const bool shown = row.Score > 0;
        labTime_[r]->setText(shown ? Num(row.Score) : QString());
        labBall_[r]->setText(shown ? Num(row.Ball) : QString());
        labLevel_[r]->setText(shown ? Num(row.Level) : QString());
    }
}

void Form_Table::InsertRecord() {
    const ScoreRecord result{PaddedName(records_.PlayerName), game_.Score, game_.BallNum, game_.Level};
    const TableEntry entry = EnterResult(records_.Record, result);
    if (entry.row < 0) return;  // no place earned: nothing changes
    // Record changes in memory here, before the player has settled the name. inserted_ then lets
    // the name box drive the label at HighlightRow and lets the close save the table.
    records_.Record = entry.table;
    memory_.HighlightRow = entry.row;
    inserted_ = true;

    for (int r = 0; r < kRecordRows; ++r) {
        const ScoreRecord& row = records_.Record[r];
        if (r == memory_.HighlightRow) SetColours(labName_[r], kRgbYellow, kRgbRed, true);
        labName_[r]->setText(Q(row.Name));
        labTime_[r]->setText(row.Score <= 0 ? QString() : Num(row.Score));
        // Zero balls left is a real result and is shown, unlike a zero score or level.
        labBall_[r]->setText(row.Ball < 0 || row.Score <= 0 ? QString() : Num(row.Ball));
        labLevel_[r]->setText(row.Level <= 0 ? QString() : Num(row.Level));
    }
}

void Form_Table::Cmd_Ok_Click() { done(QDialog::Accepted); }

void Form_Table::Text_Name_GotFocus() { textName_->selectAll(); }

// Refreshes PrevName even for Enter, then closes the window on 13 alone; false lets QLineEdit
// handle the key.
bool Form_Table::Text_Name_KeyPress(int keyAscii) {
    RememberName();
    if (keyAscii != 13) return false;
    done(QDialog::Accepted);
    return true;
}

void Form_Table::RememberName() { memory_.PrevName = textName_->text().toStdString(); }

void Form_Table::Text_Name_Change() {
    const int pos = textName_->cursorPosition();
    if (platform::AnsiLen(textName_->text().toStdString()) > kNameBytes) {
        // Too long for the score file: back to the text before the key.
        std::string previous = memory_.PrevName;
        // Empty text is the fallback when PrevName is over the limit itself, so the nested call
        // finds a text that fits and goes no deeper.
        if (platform::AnsiLen(previous) > kNameBytes) previous.clear();
        textName_->setText(Q(previous));  // comes back here once with that text
        textName_->setCursorPosition(std::min(pos, static_cast<int>(textName_->text().size())));
    }
    records_.PlayerName = textName_->text().toStdString();
    if (records_.NewRecord && inserted_) labName_[memory_.HighlightRow]->setText(textName_->text());
}

void Form_Table::Form_QueryUnload() {
    // A second call does nothing, so the file is written and a failure reported at most once per
    // window.
    if (unloaded_) return;
    unloaded_ = true;
    if (records_.NewRecord && inserted_) {
        records_.Record[memory_.HighlightRow].Name = PaddedName(records_.PlayerName);
        // The new row stays in Record either way, so the game goes on; the
        // player is told when it could not be kept on disk.
        if (!WriteScoreFile(records_.RecordFile, records_.Record)) {
            platform::MsgBox(QStringLiteral("成績記錄檔儲存失敗！"), platform::kMbExclamation,
                             QStringLiteral("錯誤"), this);
        }
    }
    // Cleared even when the result earned no row, so the next showing lists the table unless
    // NewRecord is set again.
    records_.NewRecord = false;
    setWindowIcon(QIcon());
}

void ShowScoreTable(RecordsState& records, const GameInProgress& game, const ShellState& shell,
                    ScoreTableMemory& memory, const QIcon& icon, QWidget* parent) {
    Form_Table form(records, game, shell, memory, icon, parent);
    form.exec();
}

}  // namespace vorla
