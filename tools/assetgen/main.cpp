// assetgen OUTPUT_DIR: writes every asset file of the game into OUTPUT_DIR.
#include "assetgen.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

namespace vorla::assetgen {

// An existing file is replaced, but a missing directory is not created, so opening then fails.
bool WriteBytes(const QString& path, const std::vector<uint8_t>& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    const auto size = static_cast<qint64>(bytes.size());
    // write() returns -1 on error or the count taken, so one comparison catches both; the partial
    // file stays behind.
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        std::fprintf(stderr, "assetgen: short write to %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace vorla::assetgen

int main(int argc, char** argv) {
    // Must precede QGuiApplication, which picks its platform plugin when constructed; a non-empty
    // setting is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen OUTPUT_DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    using namespace vorla::assetgen;
    // Stops at the first failing group, leaving files already written in place.
    const bool ok = WritePictures(dir) && WriteSounds(dir) && WriteTune(dir);
    return ok ? 0 : 1;
}
