#pragma once
// The one stamp of a file's state: what a recount or a retry compares to see whether a table was
// written since it last looked.
#include <QByteArray>
#include <QString>

namespace platform {

// What the file `name` in `dir` (found as findFile finds it) is now: its file (device, inode),
// size and times; "-" when it is missing or there is no `dir`. Every rewrite puts a new file in
// its place and a change of its rights changes its change time: an equal stamp means nothing
// changed since.
QByteArray dateiStempel(const QString& dir, const QString& name);

} // namespace platform
