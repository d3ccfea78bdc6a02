#include "platform/message_box.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

#include "platform/secondary_window.h"

namespace vorla::platform {

namespace {

QMessageBox::Icon IconForStyle(int style) {
    switch (style) {
    case kMbCritical: return QMessageBox::Critical;
    case kMbExclamation: return QMessageBox::Warning;
    case kMbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

}  // namespace

QString AppTitle() {
    // Qt falls back on the program file's name when the program never named
    // itself; that is not a title.
    const QString name = QCoreApplication::applicationName();
    if (name.isEmpty()) return QStringLiteral("Vorla");
    const QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty() && name == QFileInfo(args.first()).fileName()) return QStringLiteral("Vorla");
    return name;
}

void MsgBox(const QString& text, int style, const QString& title, QWidget* parent) {
    // Owned by the window the player is in, so that it stays above it.
    QMessageBox box(IconForStyle(style), title.isEmpty() ? AppTitle() : title, text,
                    QMessageBox::Ok, parent ? parent : QApplication::activeWindow());
    MakeSecondaryWindow(&box);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

}  // namespace vorla::platform
