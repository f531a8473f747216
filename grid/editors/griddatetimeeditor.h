#pragma once

#include "grideditor.h"
#include "tvlexport.h"

#include <QDateTimeEdit>

namespace Tavlon {

class GridDateTimeEditorRepository;

// Edits a date-time in a QDateTimeEdit; paints the value as text while not
// editing. The date and time editors differ only in the widget they make.
class TVL_EXPORT GridDateTimeEditor : public GridEditor
{
    Q_OBJECT

public:
    GridDateTimeEditor(GridDateTimeEditorRepository *repository, GridEditorSite *site);

    // Always a QDateTime, also from the date and time editors.
    QVariant editValue() const override;
    // Ends editing with no section selected, so the widget's text is left
    // unselected for whoever handles the end.
    void destroyWidget() override;
    void applyRepository() override;

    // The kind's widget, made without parent.
    virtual QDateTimeEdit *createDateTimeWidget();

protected:
    QWidget *createWidget() override;
    // A Date loads only the date and a Time only the time, so the other
    // part keeps what the widget holds; anything else loads as a date-time.
    void loadValue(const QVariant &value, bool created) override;

private:
    QDateTimeEdit *dateTimeEdit() const { return static_cast<QDateTimeEdit *>(widget()); }
    void widgetValueChanged(const QDateTime &value);

    QDateTime m_loadedValue; // as the widget holds it after the load
};

class TVL_EXPORT GridDateEditor : public GridDateTimeEditor
{
    Q_OBJECT

public:
    using GridDateTimeEditor::GridDateTimeEditor;

    QDateTimeEdit *createDateTimeWidget() override;
};

class TVL_EXPORT GridTimeEditor : public GridDateTimeEditor
{
    Q_OBJECT

public:
    using GridDateTimeEditor::GridDateTimeEditor;

    QDateTimeEdit *createDateTimeWidget() override;
};

} // namespace Tavlon
