#pragma once
// Playing the wave files of the program folder.
#include <QString>
#include <memory>

namespace platform {

class Sound {
public:
    virtual ~Sound() = default;
    // Plays a wave file (absolute path) without waiting; silently nothing without audio output.
    virtual void play(const QString& wavFile) = 0;
    virtual void stopAll() = 0;
};

Sound& sound();
void setSound(std::unique_ptr<Sound> impl);
std::unique_ptr<Sound> makeQtSound();

} // namespace platform
