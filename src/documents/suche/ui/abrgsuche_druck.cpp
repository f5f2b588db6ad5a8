// The printouts of the document search: the result list and the list by period.
#include "documents/suche/ui/abrgsuche.h"

void ABRGsuche::aktSuchergebnis_Click() {}

void ABRGsuche::SpezDruckoption_Click() {}
