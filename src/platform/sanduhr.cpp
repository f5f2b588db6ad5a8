/*
 * Puts a wait cursor on Qt's override cursor stack and removes it in the destructor only if
 * gesetzt_ is set.
 */
#include "platform/sanduhr.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform {

Sanduhr::Sanduhr() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        gesetzt_ = true;
    }
}

Sanduhr::~Sanduhr() {
    if (gesetzt_)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace platform
