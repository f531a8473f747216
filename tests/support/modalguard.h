#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <functional>

class QDialog;

namespace TavlonTest {

// Answers modal dialogs as soon as they are shown, so a test that raises a
// message box never hangs. Message boxes are recorded (title, text, icon) and
// answered with the chosen button; other dialogs go to the dialog handler, or
// are rejected when none is set.
class ModalGuard : public QObject
{
public:
    struct MessageBoxRecord
    {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        Qt::TextFormat textFormat = Qt::AutoText;
        QMessageBox::StandardButtons buttons;
    };

    explicit ModalGuard(QObject *parent = nullptr);
    ~ModalGuard() override;

    // The button pressed on every message box; NoButton presses the escape
    // button (or closes the box).
    void setMessageBoxAnswer(QMessageBox::StandardButton button) { m_answer = button; }
    // Called, from the dialog's own event loop, for each modal dialog that is not a message box.
    void setDialogHandler(std::function<void(QDialog *)> handler) { m_dialogHandler = std::move(handler); }

    QList<MessageBoxRecord> messageBoxes() const { return m_boxes; }
    int messageBoxCount() const { return m_boxes.size(); }
    MessageBoxRecord lastMessageBox() const { return m_boxes.isEmpty() ? MessageBoxRecord() : m_boxes.last(); }
    // Modal dialogs other than message boxes seen so far.
    int dialogCount() const { return m_dialogs; }
    void clear();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void answer(QPointer<QDialog> dialog);

    QList<MessageBoxRecord> m_boxes;
    int m_dialogs = 0;
    QMessageBox::StandardButton m_answer = QMessageBox::NoButton;
    std::function<void(QDialog *)> m_dialogHandler;
};

} // namespace TavlonTest
