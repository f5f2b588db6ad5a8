#pragma once
// The backup a support side starts on a customer installation ("MakeBackup!"): a full backup in
// the administration's layout into Datensicherung of the program folder, in a folder named
// Backup_<date>_<time>, as the backup before an update makes it. It copies on a thread of its
// own, so the window and the connection go on; progress comes back as signals on the thread that
// made the object. A stop (the support side's "BREAK", the customer's confirmed cancel) takes
// effect before the next file; while the cancel question is open the copying waits, except while
// it holds the data folder's write lock (the data folder's files go on being copied).
#include "admin/sicherung.h"

#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QThread>
#include <QWaitCondition>
#include <atomic>

namespace fernwartung {

class Fernsicherung : public QObject {
    Q_OBJECT
public:
    Fernsicherung(QString programmordner, QString datenordner, QDateTime zeitpunkt,
                  QObject* parent = nullptr);
    ~Fernsicherung() override;

    void starten();
    void stoppen();
    void anhalten();
    void fortsetzen();
    bool laeuft() const { return laeuft_; }

signals:
    void stufe(int stufe, const QString& aktion);
    void umfang(int anzahl);
    void datei(int position);
    void fertig(const admin::Kopierergebnis& ergebnis);

private:
    bool weiter();

    QString programmordner_, datenordner_;
    QDateTime zeitpunkt_;
    QThread* thread_ = nullptr;
    bool laeuft_ = false;
    std::atomic<bool> stopp_{false};
    QMutex mutex_;
    QWaitCondition bedingung_;
    bool angehalten_ = false;
};

} // namespace fernwartung
