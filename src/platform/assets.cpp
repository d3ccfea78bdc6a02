#include "platform/assets.h"

#include <QFile>
#include <QString>

// The compiled-in resources of the assets library. Q_INIT_RESOURCE names a
// function of the global namespace, so it is called from out here. Qt keeps
// the data registered once, whatever the number of calls, so each load makes
// sure of it: no program or test has to remember to.
static void InitAssetResources() { Q_INIT_RESOURCE(assets); }

namespace vorla::platform {

std::optional<std::vector<uint8_t>> LoadResData(int id, const std::string& type) {
    InitAssetResources();
    QFile file(QStringLiteral(":/%1/%2").arg(QString::fromStdString(type)).arg(id));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = file.readAll();
    return std::vector<uint8_t>(data.begin(), data.end());
}

QImage LoadPicture(const std::string& name) {
    InitAssetResources();
    return QImage(QStringLiteral(":/PICTURE/%1").arg(QString::fromStdString(name)));
}

}  // namespace vorla::platform
