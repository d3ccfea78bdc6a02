// Answers the modal windows a test opens, the way a player would, and fails
// the test when a window it expects never opens or one stays open unanswered.
//
// Arm an ExpectWindow before the call that opens the window: a timer looks for
// the active modal window every few milliseconds and, once a window of type W
// is up and active, runs the answer on it (once per window). When the
// ExpectWindow goes out of scope it fails the test unless the number of
// windows it answered lies in the range asked for. A window that nobody
// answers (of another type, or still open long after its answer) is closed
// after a while with a failure, so a broken test cannot hang.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <source_location>
#include <string>
#include <typeinfo>
#include <vector>

namespace vorla::test {

// How many windows an ExpectWindow is to answer, from least to most.
struct Times {
    int least;
    int most;
};
inline constexpr Times Once{1, 1};
inline constexpr Times Exactly(int n) { return {n, n}; }
inline constexpr Times AtLeast(int n) { return {n, std::numeric_limits<int>::max()}; }
// Windows that may or may not come (sudden events in a game played at random).
inline constexpr Times AnyNumber{0, std::numeric_limits<int>::max()};

namespace detail {

inline std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : type.name();
}

// Closes a window nobody answered: its close box, or, should it refuse, the
// dialog's rejection.
inline void ForceClose(QWidget* window) {
    window->close();
    if (window->isVisible())
        if (auto* dialog = qobject_cast<QDialog*>(window)) dialog->reject();
}

}  // namespace detail

template <class W = QWidget>
class ExpectWindow {
public:
    using Answer = std::function<void(W&)>;

    explicit ExpectWindow(Answer answer, Times times = Once,
                          std::source_location where = std::source_location::current())
        : answer_(std::move(answer)), times_(times), where_(where) {
        timer_.setInterval(kPollMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    ExpectWindow(Answer answer, std::source_location where)
        : ExpectWindow(std::move(answer), Once, where) {}

    ~ExpectWindow() {
        timer_.stop();
        if (answered_ < times_.least)
            ADD_FAILURE_AT(where_.file_name(), static_cast<int>(where_.line()))
                << "expected " << times_.least << " window(s) of type " << Name() << ", "
                << answered_ << " opened";
    }

    ExpectWindow(const ExpectWindow&) = delete;
    ExpectWindow& operator=(const ExpectWindow&) = delete;

    // Windows answered so far.
    int answered() const { return answered_; }

private:
    static constexpr int kPollMs = 5;
    // A window left open this long is taken to be stuck.
    static constexpr qint64 kStuckMs = 10000;

    static std::string Name() { return detail::TypeName(typeid(W)); }

    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) {
            waiting_ = nullptr;
            return;
        }
        W* window = dynamic_cast<W*>(modal);
        const bool answeredBefore = std::find(answered_windows_.begin(), answered_windows_.end(),
                                              modal) != answered_windows_.end();
        if (window != nullptr && !answeredBefore && answered_ < times_.most && modal->isActiveWindow()) {
            answered_windows_.emplace_back(modal);
            ++answered_;
            waiting_ = nullptr;
            answer_(*window);
            return;
        }
        // A window this one does not answer: fine while another answers it.
        if (modal != waiting_) {
            waiting_ = modal;
            since_.start();
            return;
        }
        if (since_.elapsed() < kStuckMs) return;
        ADD_FAILURE_AT(where_.file_name(), static_cast<int>(where_.line()))
            << "the window \"" << modal->windowTitle().toStdString() << "\" ("
            << detail::TypeName(typeid(*modal)) << ") stayed open "
            << (answeredBefore ? "after its answer" : "unanswered") << "; closed it";
        waiting_ = nullptr;
        detail::ForceClose(modal);
    }

    Answer answer_;
    Times times_;
    std::source_location where_;
    QTimer timer_;
    int answered_ = 0;
    std::vector<QPointer<QWidget>> answered_windows_;
    QPointer<QWidget> waiting_;
    QElapsedTimer since_;
};

// For a fixture under which a fault could open a window nobody expects: such
// a window, left open unanswered for long, is closed with a failure instead
// of hanging the test.
class StrayWindowGuard {
public:
    explicit StrayWindowGuard(std::source_location where = std::source_location::current())
        : guard_([](QWidget&) {}, Times{0, 0}, where) {}

private:
    ExpectWindow<QWidget> guard_;
};

// What a message box showed.
struct SeenMessageBox {
    bool modal = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    QString title;
    std::vector<QMessageBox::StandardButton> buttons;
};

// Answers message boxes with their OK button (or, lacking one, closes them)
// and notes what each showed.
class MessageBoxAnswerer {
public:
    explicit MessageBoxAnswerer(Times times = Once,
                                std::source_location where = std::source_location::current())
        : expect_([this](QMessageBox& box) { Answer(box); }, times, where) {}

    // Every box answered, in order.
    const std::vector<SeenMessageBox>& all() const { return seen_; }
    // The last box answered (an empty one when none came; the test fails then).
    const SeenMessageBox& seen() const {
        static const SeenMessageBox none;
        return seen_.empty() ? none : seen_.back();
    }
    QStringList texts() const {
        QStringList out;
        for (const SeenMessageBox& s : seen_) out << s.text;
        return out;
    }

private:
    void Answer(QMessageBox& box) {
        SeenMessageBox s;
        s.modal = box.isModal();
        s.icon = box.icon();
        s.text = box.text();
        s.title = box.windowTitle();
        for (QAbstractButton* button : box.buttons()) s.buttons.push_back(box.standardButton(button));
        seen_.push_back(std::move(s));
        if (QAbstractButton* ok = box.button(QMessageBox::Ok)) ok->click();
        else box.reject();
    }

    std::vector<SeenMessageBox> seen_;
    ExpectWindow<QMessageBox> expect_;
};

}  // namespace vorla::test
