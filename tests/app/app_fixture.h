#pragma once
// Fixture of the control-centre tests: fresh settings before and after every test.
#include "app/ui/startform.h"
#include "common/belegwerk_ctrl.h"
#include "support/fixture.h"

namespace apptest {

class AppTest : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        Belegwerk_Ctrl::resetAll();
    }
    void TearDown() override {
        BelegwerkTest::TearDown();
        Belegwerk_Ctrl::resetAll();
        StartForm::runStartupOnLoad = false;
    }
    // The settings the hub reads, without the start-up.
    void useDataFolder() {
        writeDefaultConfig();
        StartForm::KonfigbefundZeigen(Belegwerk_Ctrl::ConfigLesen());
    }
    QString data(const QString& file) const { return dataDir() + file; }
    // The control centre loaded on these settings without the start-up, as the window tests open
    // their windows from its buttons.
    StartForm& zentraleGeladen() {
        StartForm::runStartupOnLoad = false;
        useDataFolder();
        auto& start = forms::get<StartForm>();
        start.ensureLoaded();
        return start;
    }
};

// The number record as the tables hold it, with its CR LF.
inline QString nummernsatz(const QString& nummer, const QString& datum) {
    return "'short','" + nummer + "','" + datum + " ','','Datenbank Nummernupdate - Belegwerk-System\r\n";
}

} // namespace apptest
