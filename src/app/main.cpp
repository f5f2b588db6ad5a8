#include "app/ui/startform.h"
#include "app/ui/verbindungen.h"
#include "belege/buchen/belegnachbuchen.h"
#include "belege/buchen/druckbescheid.h"
#include "common/schreibsperre.h"
#include "common/tabellenlauf.h"
#include "platform/programfolder.h"
#include "platform/speicher.h"
#include "platform/textfile.h"
#include "platform/waituntil.h"
#include "platform/widgets/anwendung.h"
#include "platform/widgets/dialogs_qt.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/printjob_qt.h"
#include "platform/widgets/warteanzeige.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTextStream>
#include <QTranslator>

int main(int argc, char** argv) {
    platform::speicherEinrichten();
    platform::Anwendung app(argc, argv);
    // The message boxes, dialogs and print jobs of the windows.
    platform::setDialogs(platform::makeQtDialogs());
    platform::setPrinting(platform::makeQtPrinting());
    // A write that waits for the data folder's lock shows whom it waits for.
    common::Schreibsperre::setzeWarteanzeige(platform::sperreAbwarten);
    // Every reader first has a run left behind in the data folder finished.
    platform::setzeLesevorlauf(common::vorDemLesen);
    // Whoever takes the lock first books the postings that programs which are gone left due.
    common::Schreibsperre::setzeNachholschritt(belege::faelligeBuchungenNachholen, belege::bescheidGezeigt,
                                               belege::bescheidNochZeigen);
    QApplication::setApplicationName(QStringLiteral("Belegwerk"));
    QApplication::setApplicationVersion(platform::programVersion().text());
    if (auto* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    // The program ends when the control centre is unloaded, not when its last window is hidden
    // (the start-up hides it while the first-start dialogs are open).
    QApplication::setQuitOnLastWindowClosed(false);

    // Qt's own dialogs (printer, files, colours) speak German too.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTranslator qtDeutsch;
    if (qtDeutsch.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtDeutsch);

    const QString folder = platform::chooseProgramFolder(QApplication::arguments());
    if (!platform::populateProgramFolder(folder)) {
        QTextStream(stderr) << "Der Programmordner " << folder << " konnte nicht angelegt werden.\n";
        return 1;
    }
    platform::setProgramFolder(folder);

    app::FensterVerbinden();
    app::ProgrammendeVerbinden();
    // The control centre runs the start-up in its load handler. The start-up may end the program
    // before the event loop runs (terms declined, settings not saved, generation cancelled); the
    // loop is then not started at all.
    forms::get<StartForm>().Show();
    int rc = 0;
    if (!platform::programEnding() && forms::isLoaded<StartForm>())
        rc = app.exec();
    forms::destroyAll();
    return rc;
}
