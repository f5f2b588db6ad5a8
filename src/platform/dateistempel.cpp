/*
 * Condenses one stat call into a text that is meant to be compared for equality only.
 */
#include "platform/dateistempel.h"

#include "platform/textfile.h"

#include <QFile>

#include <sys/stat.h>

namespace platform {

QByteArray dateiStempel(const QString& dir, const QString& name) {
    struct stat st {};
    // Any failure of stat gives "-", not just a missing file.
    if (dir.isEmpty() || ::stat(QFile::encodeName(findFile(dir, name)).constData(), &st) != 0)
        return QByteArrayLiteral("-");
    // Nanoseconds are not padded: 5 s and 70 ns read "5.70", which is no decimal number.
    return QByteArray::number(qulonglong(st.st_dev)) + ' ' + QByteArray::number(qulonglong(st.st_ino)) + ' ' +
           QByteArray::number(qlonglong(st.st_size)) + ' ' +
           QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qlonglong(st.st_mtim.tv_nsec)) + ' ' +
           QByteArray::number(qlonglong(st.st_ctim.tv_sec)) + '.' +
           QByteArray::number(qlonglong(st.st_ctim.tv_nsec));
}

} // namespace platform
