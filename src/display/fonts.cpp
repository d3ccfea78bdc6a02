#include "display/fonts.h"

#include <QStringList>
#include <cmath>

namespace vorla {

void InstallFontSubstitutes() {
    static const bool once = [] {
        QFont::insertSubstitutions(kFontArialBlack, {"Lato Black", "Lato", "DejaVu Sans"});
        const QStringList ming{"AR PL UMing TW", "AR PL UMing TW MBE", "AR PL UMing HK",
                               "DejaVu Sans"};
        QFont::insertSubstitutions(kFontMingLiu, ming);
        QFont::insertSubstitutions(kFontPMingLiu, ming);
        return true;
    }();
    (void)once;
}

QFont GameFont(const char* family, int points) {
    InstallFontSubstitutes();
    QFont font(QString::fromUtf8(family));
    // Qt rejects point sizes of 0 or less, so 1 is the floor.
    font.setPointSize(points > 0 ? points : 1);
    if (QString::fromUtf8(family) == kFontArialBlack) font.setWeight(QFont::Black);
    return font;
}

int ScaledPoints(int32_t tppY, int n) {
    // At tppY 12 and n 12 this is 144 / 15 = 9.6, so 9.
    return static_cast<int>(std::floor(static_cast<double>(tppY * n) / 15.0));
}

}  // namespace vorla
