/*
 * Plays each wave file through a QSoundEffect of its own, so sounds can overlap and the caller
 * never waits. The effects are children of one QObject that belongs to the application, and
 * stopAll() finds them through that parent instead of keeping a list.
 */
#include "platform/sound.h"

#include "platform/service.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace platform {

namespace {
ServiceHolder<Sound>& holder() {
    static ServiceHolder<Sound> h(&makeQtSound);
    return h;
}

class QtSound : public Sound {
public:
    // If the application has already deleted the owner, the QPointer is null and the delete does
    // nothing; otherwise the remaining effects go with it.
    ~QtSound() override { delete owner_.data(); }

    void play(const QString& wavFile) override {
        if (!QFileInfo(wavFile).isFile() || QMediaDevices::audioOutputs().isEmpty())
            return;
        // Each effect lives until it has played (or failed to load), then deletes itself.
        auto* effect = new QSoundEffect(owner());
        // The signal comes at the start and at the end of playing, hence the check. deleteLater()
        // because the effect is still emitting.
        QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
            if (!effect->isPlaying())
                effect->deleteLater();
        });
        QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
            if (effect->status() == QSoundEffect::Error)
                effect->deleteLater();
        });
        // Set only after both connections exist, so that no load error is missed.
        effect->setSource(QUrl::fromLocalFile(wavFile));
        effect->play();
    }

    void stopAll() override {
        if (!owner_)
            return;
        for (auto* effect : owner_->findChildren<QSoundEffect*>(QString(), Qt::FindDirectChildrenOnly)) {
            effect->stop();
            effect->deleteLater();
        }
    }

private:
    // The effects hang on an object owned by the application, so none outlives it.
    QObject* owner() {
        if (!owner_)
            owner_ = new QObject(QCoreApplication::instance());
        return owner_;
    }
    QPointer<QObject> owner_;
};
} // namespace

Sound& sound() {
    return holder().get();
}

void setSound(std::unique_ptr<Sound> impl) {
    holder().set(std::move(impl));
}

std::unique_ptr<Sound> makeQtSound() {
    return std::make_unique<QtSound>();
}

} // namespace platform
