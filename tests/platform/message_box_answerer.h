// Answers the next message box a test opens, the way a player would, and
// notes what it showed.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <vector>

namespace vorla::testing {

struct SeenMessageBox {
    bool found = false;
    bool modal = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    QString title;
    std::vector<QMessageBox::StandardButton> buttons;
};

// Arm it before the call that opens the box; it looks for the active modal
// message box every few milliseconds, notes it and presses its OK button
// (or, lacking one, closes it). Assert on seen() after the call returned.
class MessageBoxAnswerer {
public:
    explicit MessageBoxAnswerer(int giveUpMs = 5000) : triesLeft_(giveUpMs / kPollMs) {
        timer_.setInterval(kPollMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }

    const SeenMessageBox& seen() const { return seen_; }

private:
    static constexpr int kPollMs = 5;

    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            if (--triesLeft_ <= 0) timer_.stop();
            return;
        }
        timer_.stop();
        seen_.found = true;
        seen_.modal = box->isModal();
        seen_.icon = box->icon();
        seen_.text = box->text();
        seen_.title = box->windowTitle();
        for (QAbstractButton* button : box->buttons()) seen_.buttons.push_back(box->standardButton(button));
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
        else box->reject();
    }

    QTimer timer_;
    int triesLeft_;
    SeenMessageBox seen_;
};

}  // namespace vorla::testing
