#include "fernwartung/ui/rueckfragen.h"

#include "common/ui/widgets.h"
#include "platform/widgets/dialogs_qt.h"
#include "platform/widgets/forms.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace fernwartung {

namespace {

// The box goes, unanswered, with what it belongs to.
void zurueckziehenMit(QMessageBox* box, const QObject* gehoertZu, const QMetaObject::Connection& antwort) {
    if (!gehoertZu)
        return;
    QObject::connect(gehoertZu, &QObject::destroyed, box, [box, antwort] {
        QObject::disconnect(antwort);
        box->hide();
        box->deleteLater();
    });
}

class QtRueckfragen : public Rueckfragen {
public:
    void frage(QWidget* eltern, const QString& titel, const QString& text, std::function<void(bool)> antwort,
               const QObject* gehoertZu) override {
        auto* box =
            new QMessageBox(QMessageBox::NoIcon, titel, text, QMessageBox::Yes | QMessageBox::No, eltern);
        box->button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
        box->button(QMessageBox::No)->setText(QStringLiteral("Nein"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        common::titelPlatz(box);
        forms::ueberObenGehaltenen(box);
        const auto beantwortet = QObject::connect(box, &QMessageBox::finished, box, [box, antwort](int) {
            const bool ja = box->clickedButton() == box->button(QMessageBox::Yes);
            if (antwort)
                antwort(ja);
        });
        zurueckziehenMit(box, gehoertZu, beantwortet);
        box->show();
    }
    void hinweis(QWidget* eltern, const QString& text, std::function<void()> danach,
                 const QObject* gehoertZu) override {
        auto* box =
            new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Belegwerk"), text, QMessageBox::Ok, eltern);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        common::titelPlatz(box);
        forms::ueberObenGehaltenen(box);
        const auto geschlossen = QObject::connect(box, &QMessageBox::finished, box, [danach](int) {
            if (danach)
                danach();
        });
        zurueckziehenMit(box, gehoertZu, geschlossen);
        box->show();
    }
};

std::unique_ptr<Rueckfragen>& aktuelle() {
    static std::unique_ptr<Rueckfragen> r = std::make_unique<QtRueckfragen>();
    return r;
}

} // namespace

Rueckfragen& rueckfragen() {
    return *aktuelle();
}

void setRueckfragen(std::unique_ptr<Rueckfragen> neu) {
    aktuelle() = neu ? std::move(neu) : std::make_unique<QtRueckfragen>();
}

QStringList dateienWaehlenStandard(QWidget* eltern, const QString& titel, const QString& ordner) {
    return platform::dateienWaehlen(eltern, titel, ordner, QStringLiteral("Alle Dateien (*.*)"),
                                    QFileDialog::ExistingFiles);
}

} // namespace fernwartung
