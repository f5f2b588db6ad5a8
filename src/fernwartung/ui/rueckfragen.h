#pragma once
// Questions and notices of the support windows. They never block: the box is shown and the
// answer comes back by a call, so that lines, chunks and timers are handled while it is open.
// Tests install their own answers.
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace fernwartung {

class Rueckfragen {
public:
    virtual ~Rueckfragen() = default;
    // Yes and No, the question as title, no icon.
    virtual void frage(QWidget* eltern, const QString& titel, const QString& text,
                       std::function<void(bool ja)> antwort, const QObject* gehoertZu = nullptr) = 0;
    // OK only, no title of its own.
    virtual void hinweis(QWidget* eltern, const QString& text, std::function<void()> danach = {},
                         const QObject* gehoertZu = nullptr) = 0;
    // `gehoertZu`: what the question or notice is about (a connection). When that object goes,
    // the box goes with it, unanswered: its answer, or what follows the notice, never comes.
};

Rueckfragen& rueckfragen();
void setRueckfragen(std::unique_ptr<Rueckfragen> neu);

// The files chosen in the system's open dialog with several files allowed (full paths, all of
// one folder); empty when cancelled. Tests replace it.
inline std::function<QStringList(QWidget* eltern, const QString& titel, const QString& ordner)>
    dateienWaehlen;
QStringList dateienWaehlenStandard(QWidget* eltern, const QString& titel, const QString& ordner);

} // namespace fernwartung
