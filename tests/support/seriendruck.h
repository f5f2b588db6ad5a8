#pragma once
// A mail merge under way while a test presses another window's door: the group window prints two
// letters, and the test's step runs while the first is being made, from the event loop of the
// run's wait for the office program, as a person's click comes then.
#include <QString>
#include <functional>

class Gruppenaktion;

namespace testsupport {

// The group window shown with a group of two members (taken from the customer table of the data
// folder, which is written with two customers where it holds none) whose letters are made from
// `vorlage` (written where missing; empty: one of the data folder's own), ready for "Ausführen".
Gruppenaktion& seriendruckBereit(const QString& vorlage = {});

// Runs the merge of the two letters of seriendruckBereit(vorlage); `tun` runs once, while the first
// letter is being made, and answers its own boxes. Checks that both letters were printed with the
// run's own Word control (laufWord()), the first only after `tun`, and that the run ended completed.
void waehrendEinesSerienbriefs(const std::function<void()>& tun, const QString& vorlage = {});

} // namespace testsupport
