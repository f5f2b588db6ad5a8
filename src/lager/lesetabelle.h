#pragma once
// A table of the data folder read once for looking: its lines are views into the decoded text,
// and only the records a caller takes are read whole. A missing table has no lines; one that
// cannot be read has none either and says so. Empty lines are never records.
#include <QList>
#include <QString>
#include <QStringView>

namespace lager {

struct Lesetabelle {
    QString text;
    QList<QStringView> zeilen; // views into text
    bool lesbar = true;
    QString fehler; // the message when the table exists but cannot be read
};

Lesetabelle lesen(const QString& ordner, const QString& datei);
// The same over a text (CR LF lines), for callers that hold one.
Lesetabelle ausText(QString text);

} // namespace lager
