#pragma once
// Records the wave files the program plays.
#include "platform/sound.h"

#include <QStringList>

namespace testsupport {

class RecordingSound : public platform::Sound {
public:
    void play(const QString& wavFile) override { played_ << wavFile; }
    void stopAll() override { ++stopAllCalls_; }

    const QStringList& played() const { return played_; }
    int stopAllCalls() const { return stopAllCalls_; }

private:
    QStringList played_;
    int stopAllCalls_ = 0;
};

// The recording sound installed for the running test.
RecordingSound& recordingSound();

} // namespace testsupport
