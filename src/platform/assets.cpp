#include "platform/assets.h"

#include <QFile>
#include <QString>

// The compiled-in resources of the assets library. Q_INIT_RESOURCE names a
// function of the global namespace, so it is called from out here.
static void InitAssetResources() { Q_INIT_RESOURCE(assets); }

namespace vorla::platform {

namespace {

void EnsureAssets() {
    static const bool done = (InitAssetResources(), true);
    (void)done;
}

}  // namespace

std::optional<std::vector<uint8_t>> LoadResData(int id, const std::string& type) {
    EnsureAssets();
    QFile file(QStringLiteral(":/%1/%2").arg(QString::fromStdString(type)).arg(id));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = file.readAll();
    return std::vector<uint8_t>(data.begin(), data.end());
}

QImage LoadPicture(const std::string& name) {
    EnsureAssets();
    return QImage(QStringLiteral(":/PICTURE/%1").arg(QString::fromStdString(name)));
}

}  // namespace vorla::platform
