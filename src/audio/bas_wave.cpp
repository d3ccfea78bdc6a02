#include "audio/bas_wave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/assets.h"
#include "platform/files.h"

namespace vorla {

AssetReader ProgramAssets() {
    return [](int id, const std::string& type) { return platform::LoadResData(id, type); };
}

BasWave::BasWave(platform::AudioOutput& output, AssetReader readAsset)
    : readAsset_(std::move(readAsset)), output_(output) {}

BasWave::~BasWave() {
    // The service stops the effect before its bytes go.
    sound_.reset();
    WaveData_.reset();
}

bool BasWave::HasWaveDevice() { return output_.Open(); }

platform::SoundService& BasWave::Service() {
    if (!sound_) {
        output_.Open();
        sound_ = std::make_unique<platform::SoundService>(output_);
    }
    return *sound_;
}

void BasWave::PlayWaveRes(int16_t id, uint32_t flags) {
    std::optional<std::vector<uint8_t>> asset = readAsset_ ? readAsset_(id, "SOUND") : std::nullopt;
    auto buffer = std::make_shared<const std::vector<uint8_t>>(asset ? std::move(*asset) : std::vector<uint8_t>{});
    flags |= platform::SND_MEMORY;
    // The result is not looked at: the caller never learns whether it sounded.
    Service().PlaySound(buffer, flags);
    // Only now, with the service playing from the new buffer (or from none),
    // may the old one go.
    WaveData_ = std::move(buffer);
}

bool BasWave::IsPlaying() const { return sound_ && sound_->IsPlaying(); }

bool SaveResToFile(int16_t id, const std::string& type, const std::string& path, const AssetReader& readAsset) {
    if (!readAsset) return false;
    const std::optional<std::vector<uint8_t>> asset = readAsset(id, type);
    if (!asset) return false;

    // Only a plain file of our own with one name: not a link, not a pipe
    // someone put there, not another user's file or a second name of one.
    struct stat st {};
    const int fd = platform::OpenPlainFile(path, O_WRONLY | O_CREAT, 0600, &st);
    if (fd < 0) return false;
    if (st.st_uid != ::geteuid() || st.st_nlink != 1) {
        ::close(fd);
        return false;
    }
    bool ok = ::ftruncate(fd, 0) == 0;
    ok = ok && platform::WriteAll(fd, asset->data(), asset->size());
    if (::close(fd) != 0) ok = false;
    return ok;
}

}  // namespace vorla
