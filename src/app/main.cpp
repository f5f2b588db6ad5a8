#include "app/startform.h"
#include "platform/forms.h"
#include "platform/programfolder.h"
#include "platform/waituntil.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Belegwerk"));
    QApplication::setApplicationVersion(platform::programVersion().text());

    const QString folder = platform::chooseProgramFolder(QApplication::arguments());
    if (!platform::populateProgramFolder(folder)) {
        QTextStream(stderr) << "Der Programmordner " << folder << " konnte nicht angelegt werden.\n";
        return 1;
    }
    platform::setProgramFolder(folder);

    // The control centre runs the start-up in its load handler; it may end the program there.
    forms::get<StartForm>().Show();
    int rc = 0;
    if (!platform::programEnding() && forms::isLoaded<StartForm>())
        rc = app.exec();
    forms::destroyAll();
    return rc;
}
