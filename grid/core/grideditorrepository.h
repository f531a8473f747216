#pragma once

#include "tvlexport.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QScopedPointer>
#include <QValidator>
#include <QVariant>

namespace Tavlon {

class GridEditor;
class GridEditorRepositoryPrivate;
class GridEditorSite;
class GridViewBase;

// The editor settings of one column and the factory of its cells' editors.
// Settings flow one way: every setter stores the value and has every live
// editor copy the settings to its widget. The repository keeps the list of
// its live editors but does not own them; their cells do.
//
// A repository has no QObject parent; its column deletes it.
class TVL_EXPORT GridEditorRepository : public QObject
{
    Q_OBJECT

public:
    // What starts an editor. A repository's activation policy is a set of
    // these; each user action passes the one that happened as its trigger.
    // Stored layouts and callers keep the numbers.
    enum ActivationTrigger {
        NoTrigger = 0,
        ClickUnfocused = 1,
        ClickFocused = 2,
        PressUnfocused = 4,
        PressFocused = 8,
        DoubleClickUnfocused = 16,
        DoubleClickFocused = 32,
        KeyboardRowMove = 64,
        ReturnKey = 128,
        // The editor is active whenever its cell has the focus; Return, Enter
        // and Escape do not end it. A new-item row being added passes it too.
        AlwaysActive = 0x100,
        DefaultActivation = PressFocused | DoubleClickUnfocused | DoubleClickFocused | ReturnKey
    };
    Q_DECLARE_FLAGS(ActivationTriggers, ActivationTrigger)
    Q_FLAG(ActivationTriggers)

    explicit GridEditorRepository(GridViewBase *view);
    ~GridEditorRepository() override;

    GridViewBase *view() const;
    // The live editors, in creation order.
    const QList<GridEditor *> &editors() const;

    // The setters below notify the editors only when the value changes,
    // except setIcon(), which always does.

    // Of the painted value and of the widget's content.
    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment alignment);
    // Painted by the popup editors.
    QIcon icon() const;
    void setIcon(const QIcon &icon);
    // Where the icon goes when a value is painted with one, as for columns.
    int iconApperance() const;
    void setIconApperance(int appearance);
    bool isEnabled() const;
    void setEnabled(bool enabled);
    // The cells may be edited.
    bool isEditable() const;
    void setEditable(bool editable);
    // The widget draws no background of its own.
    bool isTransparentBackground() const;
    void setTransparentBackground(bool transparent);
    // Which user actions start editing: a set of ActivationTriggers, by
    // default DefaultActivation.
    int editorActivationPolicy() const;
    void setEditorActivationPolicy(int policy);
    // The widget stays in the cell after editing ends.
    bool isPermanentEditor() const;
    void setPermanentEditor(bool permanent);
    // A text editor selects the whole text when it loads a new value.
    bool isAutoSelect() const;
    void setAutoSelect(bool autoSelect);
    // Hovering a cell whose painted text was cut shows the whole text.
    bool isToolTipOnElidedText() const;
    void setToolTipOnElidedText(bool toolTip);
    // Validation runs when the value is committed rather than per keystroke.
    bool isValidateOnPost() const;
    void setValidateOnPost(bool validateOnPost);
    // The application's validator for line edits.
    QValidator *validator() const;
    void setValidator(QValidator *validator);

    virtual GridEditor *createEditor(GridEditorSite *site) = 0;
    virtual bool validationEnabled() const;
    // Clears the error code and asks the validateValue handlers, which may
    // change the value or set a code and a reason; true while the code stays 0.
    virtual bool validate(QVariant &value, int &errorCode, QString &errorReason);
    // The height a cell needs to show the value at a width; -1 for no preference.
    virtual int heightHint(int width, const QVariant &value) const;

signals:
    void validateValue(QVariant &editValue, int &errorCode, QString &errorReason);

protected:
    // For subclasses that extend the private class.
    GridEditorRepository(GridEditorRepositoryPrivate &dd, GridViewBase *view);

    // Hides QObject's own, which only Qt's private classes extend.
    const QScopedPointer<GridEditorRepositoryPrivate> d_ptr;

private:
    Q_DECLARE_PRIVATE(GridEditorRepository)
};

Q_DECLARE_OPERATORS_FOR_FLAGS(GridEditorRepository::ActivationTriggers)

} // namespace Tavlon
