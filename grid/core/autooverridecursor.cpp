/*
 * Pushes a wait cursor on construction and pops it on destruction, through QApplication's stack.
 */
#include "autooverridecursor.h"

#include <QApplication>
#include <QCursor>

AutoOverrideCursor::AutoOverrideCursor()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

AutoOverrideCursor::~AutoOverrideCursor()
{
    QApplication::restoreOverrideCursor();
}
