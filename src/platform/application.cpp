/*
 * Sets up the application object's surroundings in two steps: screen scaling before it exists,
 * then texts, style, fonts and icon once it does. The second step does nothing without a
 * QApplication.
 */
#include "platform/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#include "platform/assets.h"
#include "platform/fonts.h"
#include "platform/screen.h"

namespace vorla::platform {

void PrepareApplication() { UseWholeScreenPixels(); }

void SetUpApplication() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr) return;

    // Debian's qt6-translations-l10n; without it Qt's buttons stay English.
    // The application owns the texts.
    auto* qtTexts = new QTranslator(app);
    if (qtTexts->load(QStringLiteral("qtbase_zh_TW"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts);

    // An unknown style name gives null and keeps the default style; otherwise the application
    // takes ownership.
    if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(classic);
    InstallGameFonts();
    QApplication::setWindowIcon(ProgramIcon());
}

QIcon ProgramIcon() {
    QIcon icon;
    for (const char* name : {"icon32", "icon16"}) {
        const QImage image = LoadPicture(name);
        // A missing size is skipped; with both, Qt picks the one that fits best.
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace vorla::platform
