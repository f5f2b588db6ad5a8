#pragma once
// Boxes that show a hint text (the name of their field) until something is typed into them.
#include "common/hinweise.h"

#include <QString>

class QLineEdit;

namespace common {

// Makes `hinweis` a hint that `box` may show. While the box shows one of its hints as the program
// put it there (nothing typed into it since), a click into it, also when it has the focus, and
// the focus coming to it for any reason select the whole hint, and a key that changes the text
// (a character, Backspace, Delete, pasting) replaces the whole hint wherever the cursor stands.
// A box the person has changed takes clicks and keys like any other. A hint left alone stays the
// box's text.
void hinweisfeld(QLineEdit* box, const QString& hinweis);
// Puts the hint `hinweis` into `box` (a hint of the box as above), selected whole.
void hinweisZeigen(QLineEdit* box, const QString& hinweis);
// A box that took a value from another window: where the value is the hint of field `feld` in any
// window (common::hinweise), the box shows its own hint `hinweis` instead, as hinweisZeigen puts it
// (an empty `hinweis`: the box is emptied).
void eigenerHinweis(QLineEdit* box, hinweise::Feld feld, const QString& hinweis);

} // namespace common
