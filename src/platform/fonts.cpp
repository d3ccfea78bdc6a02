#include "platform/fonts.h"

#include <QApplication>
#include <QStringList>
#include <fontconfig/fontconfig.h>

#include <system_error>

namespace vorla::platform {

void InstallGameFonts() {
    // Qt adds a substitute only once to a family's list, however often this runs.
    const QStringList ming{"AR PL UMing TW", "AR PL UMing TW MBE", "AR PL UMing HK"};
    QFont::insertSubstitutions(kFontArialBlack, QStringList{"Lato Black", "Lato"} + ming);
    QFont::insertSubstitutions(kFontArial, QStringList{"Lato"} + ming);
    QFont::insertSubstitutions(QString::fromUtf8(kFontMingLiu), ming);
    QFont::insertSubstitutions(QString::fromUtf8(kFontPMingLiu), ming);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setFont(GameFont(kFontPMingLiu, kWindowFontPoints));
}

QFont GameFont(const char* family, double points) {
    QFont font(QString::fromUtf8(family));
    font.setPointSizeF(points > 0 ? points : 1);
    font.setWeight(QString::fromUtf8(family) == kFontArialBlack ? QFont::Black : QFont::Normal);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

FontConfigurationReader::FontConfigurationReader() {
    try {
        // fontconfig may be started from any thread, and more than once: Qt's
        // own start finds the configuration that this one read.
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // Without a thread, Qt reads the configuration itself when it needs it.
    }
}

FontConfigurationReader::~FontConfigurationReader() { Wait(); }

void FontConfigurationReader::Wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace vorla::platform
