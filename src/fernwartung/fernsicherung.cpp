/*
 * Runs one backup on a worker thread and brings its reports back to the object's own thread.
 * starten() hands updateBackup() callbacks: the reporting ones post queued calls that emit the
 * signals, and weiter() lets the worker ask whether to go on. stoppen(), anhalten() and
 * fortsetzen() change flags under the mutex that weiter() waits with. The stop flag is not reset,
 * so one object serves one run.
 */
#include "fernwartung/fernsicherung.h"

#include "common/schreibsperre.h"
#include "update/updatebackup.h"

namespace fernwartung {

Fernsicherung::Fernsicherung(QString programmordner, QString datenordner, QDateTime zeitpunkt,
                             QObject* parent)
    : QObject(parent), programmordner_(std::move(programmordner)), datenordner_(std::move(datenordner)),
      zeitpunkt_(std::move(zeitpunkt)) {}

Fernsicherung::~Fernsicherung() {
    stoppen();
    // The worker uses this object's members, so it must have ended before they go; stoppen() also
    // wakes it out of a pause.
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
}

bool Fernsicherung::weiter() {
    QMutexLocker sperre(&mutex_);
    // While the data folder's tables are copied under its lock the copying goes on: no save of
    // any workstation waits for the person's answer.
    if (common::Schreibsperre::haeltDieseThread(datenordner_))
        return !stopp_;
    // The loop checks again after each wake-up; a stop ends a pause as well.
    while (angehalten_ && !stopp_)
        bedingung_.wait(&mutex_);
    return !stopp_;
}

void Fernsicherung::starten() {
    // thread_ stays set after the run, so a later call does nothing either.
    if (laeuft_ || thread_)
        return;
    laeuft_ = true;
    admin::Fortschrittsmeldung m;
    // Reports go back to this object's thread; the worker never touches a window.
    m.stufe = [this](int s, const QString& a) {
        QMetaObject::invokeMethod(
            this, [this, s, a] { emit stufe(s, a); }, Qt::QueuedConnection);
    };
    m.umfang = [this](int n) {
        QMetaObject::invokeMethod(
            this, [this, n] { emit umfang(n); }, Qt::QueuedConnection);
    };
    m.datei = [this](int p) {
        QMetaObject::invokeMethod(
            this, [this, p] { emit datei(p); }, Qt::QueuedConnection);
    };
    m.weiter = [this] { return weiter(); };
    thread_ = QThread::create([this, m] {
        const admin::Kopierergebnis e = update::updateBackup(programmordner_, datenordner_, zeitpunkt_, m);
        QMetaObject::invokeMethod(
            this,
            [this, e] {
                // Cleared before the signal, so a slot of fertig() already sees laeuft() as false.
                laeuft_ = false;
                emit fertig(e);
            },
            Qt::QueuedConnection);
    });
    thread_->start();
}

void Fernsicherung::stoppen() {
    QMutexLocker sperre(&mutex_);
    stopp_ = true;
    bedingung_.wakeAll();
}

void Fernsicherung::anhalten() {
    QMutexLocker sperre(&mutex_);
    angehalten_ = true;
}

void Fernsicherung::fortsetzen() {
    QMutexLocker sperre(&mutex_);
    angehalten_ = false;
    bedingung_.wakeAll();
}

} // namespace fernwartung
