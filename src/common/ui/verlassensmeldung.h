#pragma once
// The notice a box gives when the person leaves it holding a value it cannot take (a payment date
// that is no date): one rule for every such box, so that no notice comes back by itself and the
// program's end is always reachable.
#include <QString>
#include <functional>

class QLineEdit;

namespace common {

// `befund` tells the notice for what the box holds, empty where nothing is wrong. The notice comes
// after the focus move has ended (zero-delay timer), once per leaving: a leaving is a focus move
// inside the program's windows (common::eigenerFokus) out of the box after the focus came into it.
// None comes while another such notice (or a window's own notice that stands for it,
// VerlassensmeldungPause) is up or its box takes the focus back, none while any other message box
// is up (the question the leaving click opened), none for a box that has the focus again or is no
// longer shown, none while the program ends. After the notice the focus goes back
// into the box, its text selected; leaving it again gives the notice again.
void beimVerlassenMelden(QLineEdit* box, std::function<QString()> befund);

// While it lives no notice on leaving is given or queued: a window's own notice about the same
// boxes (a refused save naming the date) stands for them, and the focus moves it makes are no
// leaving.
class VerlassensmeldungPause {
public:
    VerlassensmeldungPause();
    ~VerlassensmeldungPause();
    VerlassensmeldungPause(const VerlassensmeldungPause&) = delete;
    VerlassensmeldungPause& operator=(const VerlassensmeldungPause&) = delete;
};

} // namespace common
