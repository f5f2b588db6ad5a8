#pragma once
// The data folder's write lock held by another computer: a lock file as QLockFile writes it, with
// another computer's name, so that it counts as held until its stale time. Writes then wait only a
// short time in tests; both are undone when the object goes.
#include "common/schreibsperre.h"
#include "common/tabellenlauf.h"
#include "platform/datentraeger.h"
#include "support/mehrplatz.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace testsupport {

class FremdeSperre {
public:
    explicit FremdeSperre(const QString& datenordner, const QString& rechner = QStringLiteral("KASSE-2"))
        : pfad_(QDir(datenordner).filePath(common::kSchreibsperreDatei)) {
        common::Schreibsperre::setzeWartezeitMs(150);
        fremdeSperreSchreiben(datenordner, rechner, 0);
    }
    ~FremdeSperre() {
        QFile::remove(pfad_);
        common::Schreibsperre::setzeWartezeitMs(0);
    }
    FremdeSperre(const FremdeSperre&) = delete;
    FremdeSperre& operator=(const FremdeSperre&) = delete;

private:
    QString pfad_;
};

// What another workstation writes, past this program's write steps (which refuse under a lock
// another took over).
inline bool fremdSchreiben(const QString& pfad, const QByteArray& bytes) {
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Another workstation takes the lock over right before this one puts its next file in place (a
// holder stopped there for longer than the stale time, on a share that shows it no OS lock): at
// this program's first look at the lock file before a rename or removal, it removes this one's
// lock file, writes its own and does `arbeit` (what it stores meanwhile, written past the
// program, fremdSchreiben). Once; its lock file goes with the object.
class UebernahmeVorDemEinsetzen {
public:
    UebernahmeVorDemEinsetzen(const QString& datenordner, std::function<void()> arbeit)
        : pfad_(QDir(datenordner).filePath(common::kSchreibsperreDatei)) {
        common::Schreibsperre::setzePruefbeobachter(
            [this, datenordner, arbeit = std::move(arbeit)](bool ganz) {
                if (ganz || geschehen_)
                    return;
                geschehen_ = true;
                QFile::remove(pfad_);
                fremdeSperreSchreiben(datenordner, QStringLiteral("KASSE-2"), 0);
                if (arbeit)
                    arbeit();
            });
    }
    ~UebernahmeVorDemEinsetzen() {
        common::Schreibsperre::setzePruefbeobachter({});
        if (geschehen_)
            QFile::remove(pfad_);
    }
    UebernahmeVorDemEinsetzen(const UebernahmeVorDemEinsetzen&) = delete;
    UebernahmeVorDemEinsetzen& operator=(const UebernahmeVorDemEinsetzen&) = delete;

    bool geschehen() const { return geschehen_; }

private:
    QString pfad_;
    bool geschehen_ = false;
};

// Another workstation takes the lock over while this one is stopped exactly at the rename that
// puts its run's journal in place: with `vorDemEinsetzen` after its last look, the rename still to
// come as it goes on; else right after the rename, before its next look. As it takes the lock it
// completes a run with a journal and drops the new texts of one without
// (common::tabellenlaufNachholen), puts its own lock file in place of this one's and does
// `arbeit` (what it stores meanwhile, written past the program, fremdSchreiben). It holds the
// lock until freigeben() or until the object goes. Once; the platform's Datentraeger for the
// object's lifetime.
class UebernahmeAmJournal {
public:
    UebernahmeAmJournal(const QString& datenordner, bool vorDemEinsetzen, std::function<void()> arbeit = {})
        : zustand_(std::make_shared<Zustand>()) {
        zustand_->ordner = datenordner;
        zustand_->vorher = vorDemEinsetzen;
        zustand_->arbeit = std::move(arbeit);
        platform::setDatentraeger(std::make_unique<Stellvertreter>(zustand_));
    }
    ~UebernahmeAmJournal() { platform::setDatentraeger(nullptr); }
    UebernahmeAmJournal(const UebernahmeAmJournal&) = delete;
    UebernahmeAmJournal& operator=(const UebernahmeAmJournal&) = delete;

    bool geschehen() const { return zustand_->geschehen; }
    void freigeben() { zustand_->andere.reset(); }

private:
    struct Zustand {
        QString ordner;
        bool vorher = true;
        std::function<void()> arbeit;
        bool geschehen = false;
        std::optional<FremdeSperre> andere;
        void uebernehmen() {
            geschehen = true;
            EXPECT_TRUE(common::tabellenlaufNachholen(ordner));
            EXPECT_TRUE(QFile::remove(QDir(ordner).filePath(common::kSchreibsperreDatei)));
            andere.emplace(ordner);
            if (arbeit)
                arbeit();
        }
    };
    class Stellvertreter : public platform::Datentraeger {
    public:
        explicit Stellvertreter(std::shared_ptr<Zustand> z) : z_(std::move(z)) {}
        bool festschreiben(platform::Neufassung& datei) override {
            const bool journal =
                !z_->geschehen && QFileInfo(datei.ziel()).fileName() == common::kTabellenlaufJournal;
            if (journal && z_->vorher)
                z_->uebernehmen();
            const bool ok = Datentraeger::festschreiben(datei);
            if (journal && !z_->vorher)
                z_->uebernehmen();
            return ok;
        }
        using Datentraeger::festschreiben;

    private:
        std::shared_ptr<Zustand> z_;
    };
    std::shared_ptr<Zustand> zustand_;
};

} // namespace testsupport
