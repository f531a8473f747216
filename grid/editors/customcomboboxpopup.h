#pragma once

#include "tvlexport.h"

#include <QScopedPointer>
#include <QWidget>

class QSizeGrip;
class QToolButton;

namespace Tavlon {

class CustomComboBox;
class CustomComboBoxPopupPrivate;

// The popup window of a CustomComboBox: its content widget above a row with
// Close at the left, Ok and Cancel at the right and a size grip. Every way of
// hiding announces a changed content through the box; Cancel returns to the
// stored value first. While busy (a modal dialog of the content is open) the
// popup refuses to hide or close.
class TVL_EXPORT CustomComboBoxPopup : public QWidget
{
    Q_OBJECT

public:
    CustomComboBoxPopup(CustomComboBox *comboBox, bool showOk, bool showCancel, bool showClose);
    ~CustomComboBoxPopup() override;

    // Takes the box's content widget and lays the popup out; the box calls it
    // right after making the popup.
    virtual void setupLayout();

    CustomComboBox *comboBox() const;
    bool isBusy() const;
    void setBusy(bool busy);

    QToolButton *okButton() const;
    QToolButton *cancelButton() const;
    QToolButton *closeButton() const;
    QSizeGrip *sizeGrip() const;
    QWidget *contentWidget() const;

    void setVisible(bool visible) override;

public slots:
    void ok();
    void cancel();
    void doClose();

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    friend class CustomComboBox;
    // The box is going: nothing is announced to it any more.
    void detach();

    QScopedPointer<CustomComboBoxPopupPrivate> d_ptr;
    Q_DECLARE_PRIVATE(CustomComboBoxPopup)
};

} // namespace Tavlon
