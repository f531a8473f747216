/*
 * Watches the whole application for modal dialogs being shown, records or counts them, and queues
 * an answer for each. The answer runs from a zero timer, after the Show event has been handled,
 * and ends message boxes through a button where one can be found.
 */
#include "modalguard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

namespace TavlonTest {

ModalGuard::ModalGuard(QObject *parent)
    : QObject(parent)
{
    // Filtering on the application object catches dialogs the test has no pointer to.
    qApp->installEventFilter(this);
}

ModalGuard::~ModalGuard()
{
    qApp->removeEventFilter(this);
}

void ModalGuard::clear()
{
    m_boxes.clear();
    m_dialogs = 0;
}

bool ModalGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (dialog && dialog->isModal()) {
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                MessageBoxRecord record;
                record.title = box->windowTitle();
                record.text = box->text();
                record.icon = box->icon();
                record.textFormat = box->textFormat();
                record.buttons = box->standardButtons();
                m_boxes.append(record);
            } else {
                ++m_dialogs;
            }
            // Answer from inside the dialog's own event loop, once exec() runs.
            QPointer<QDialog> guarded(dialog);
            QTimer::singleShot(0, this, [this, guarded] { answer(guarded); });
        }
    }
    return QObject::eventFilter(watched, event);
}

void ModalGuard::answer(QPointer<QDialog> dialog)
{
    if (!dialog || !dialog->isVisible())
        return;
    if (auto *box = qobject_cast<QMessageBox *>(dialog.data())) {
        QAbstractButton *button = m_answer != QMessageBox::NoButton ? box->button(m_answer) : nullptr;
        if (!button)
            button = box->escapeButton();
        // Reached when the box lacks the chosen button and has no escape button; a sole button is
        // then unambiguous, and with several the box is rejected.
        if (!button && box->buttons().size() == 1)
            button = box->buttons().first();
        if (button)
            button->click();
        else
            box->reject();
        return;
    }
    if (m_dialogHandler)
        m_dialogHandler(dialog);
    else
        dialog->reject();
}

} // namespace TavlonTest
