#include "tools/orvix/pc.h"

#include <fstream>

#include "tools/orvix/suite_install.h"

namespace orvix {

Pc::Pc(const PcConfig& config) : config_(config), machine_(std::make_unique<Machine>(config.machine)) {
    MediaConfig media;
    media.mixer = config.mixer;
    media_ = install_media(*machine_, media);
    if (!config.record_path.empty()) {
        recorder_ = std::make_shared<SoundRecorder>();
        media_.sound->record_into(recorder_);
    }
    install_suite_programs(*machine_);
}

Pc::~Pc() = default;

bool Pc::finish_recording(std::string* error) {
    if (!recorder_) return true;
    const auto bytes = recorder_->finish();
    std::ofstream out(config_.record_path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        if (error) *error = "cannot write the recording " + config_.record_path;
        return false;
    }
    return true;
}

}  // namespace orvix
