#pragma once

#include "tvlexport.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QValidator>
#include <QVariant>

class GridEditorValidator;

namespace Tavlon {

class GridEditor;
class GridEditorSite;
class GridViewBase;

// The editor settings of one column and the factory of its cells' editors.
// Settings flow one way: every setter stores the value and calls
// notifyEditors(), which has every live editor copy the settings to its
// widget. The repository keeps the list of its live editors but does not own
// them; their cells do.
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

    GridViewBase *view() const { return m_view; }
    // The live editors, in creation order.
    const QList<GridEditor *> &editors() const { return m_editors; }

    // The setters below notify the editors only when the value changes,
    // except setIcon(), which always does.

    // Of the painted value and of the widget's content.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    // Painted by the popup editors.
    QIcon icon() const { return m_icon; }
    void setIcon(const QIcon &icon);
    // Where the icon goes when a value is painted with one, as for columns.
    int iconApperance() const { return m_iconApperance; }
    void setIconApperance(int appearance);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // The cells may be edited.
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable);
    // The widget draws no background of its own.
    bool isTransparentBackground() const { return m_transparentBackground; }
    void setTransparentBackground(bool transparent);
    // Which user actions start editing: a set of ActivationTriggers, by
    // default DefaultActivation.
    int editorActivationPolicy() const { return m_activationPolicy; }
    void setEditorActivationPolicy(int policy);
    // The widget stays in the cell after editing ends.
    bool isPermanentEditor() const { return m_permanentEditor; }
    void setPermanentEditor(bool permanent);
    // A text editor selects the whole text when it loads a new value.
    bool isAutoSelect() const { return m_autoSelect; }
    void setAutoSelect(bool autoSelect);
    // Hovering a cell whose painted text was cut shows the whole text.
    bool isToolTipOnElidedText() const { return m_toolTipOnElidedText; }
    void setToolTipOnElidedText(bool toolTip);
    // Validation runs when the value is committed rather than per keystroke.
    bool isValidateOnPost() const { return m_validateOnPost; }
    void setValidateOnPost(bool validateOnPost);
    // The application's validator for line edits.
    QValidator *validator() const { return m_validator; }
    void setValidator(QValidator *validator);

    // The validator a line edit installs: the application's when set;
    // otherwise none while validation runs on commit, else the repository's own.
    QValidator *editValidator() const;

    // Has every live editor apply the settings, in creation order.
    void notifyEditors();
    // Called by the editors' constructor and destructor.
    void addEditor(GridEditor *editor);
    void removeEditor(GridEditor *editor);

    virtual GridEditor *createEditor(GridEditorSite *site) = 0;
    virtual bool validationEnabled() const;
    // Clears the error code and asks the validateValue handlers, which may
    // change the value or set a code and a reason; true while the code stays 0.
    virtual bool validate(QVariant &value, int &errorCode, QString &errorReason);
    // The height a cell needs to show the value at a width; -1 for no preference.
    virtual int heightHint(int width, const QVariant &value) const;

signals:
    void validateValue(QVariant &editValue, int &errorCode, QString &errorReason);

private:
    GridViewBase *m_view; // not owned
    QList<GridEditor *> m_editors; // not owned; the cells own them
    Qt::Alignment m_alignment = Qt::AlignRight | Qt::AlignVCenter;
    QIcon m_icon;
    int m_iconApperance = 2;
    bool m_enabled = true;
    bool m_editable = true;
    bool m_transparentBackground = true;
    int m_activationPolicy = DefaultActivation;
    bool m_permanentEditor = false;
    bool m_autoSelect = false;
    bool m_toolTipOnElidedText = true;
    bool m_validateOnPost = true;
    GridEditorValidator *m_builtInValidator; // a child object
    QPointer<QValidator> m_validator; // not owned; the application's
};

Q_DECLARE_OPERATORS_FOR_FLAGS(GridEditorRepository::ActivationTriggers)

} // namespace Tavlon
