#pragma once

#include "grideditor.h"
#include "tvlexport.h"

#include <QPointer>

class QAbstractItemDelegate;

namespace Tavlon {

class FakeDelegateModel;
class GridDelegateAdapterEditorRepository;

// Paints and edits a cell through the repository's Qt item delegate, which
// sees the cell as the one cell of a FakeDelegateModel. The delegate's
// editor widget is made once per edit and deleted later, never from under
// a signal of its own. A change of the widget's user property (a line
// edit's text, for example) marks the editor modified, as does the
// delegate's commitData.
class TVL_EXPORT GridDelegateAdapterEditor : public GridEditor
{
    Q_OBJECT

public:
    GridDelegateAdapterEditor(GridDelegateAdapterEditorRepository *repository, GridEditorSite *site);
    ~GridDelegateAdapterEditor() override;

    QWidget *viewWidget() const override;
    QWidget *editWidget() const override;
    // Through the delegate; without one, "Qt delegate is not set".
    void paint(QPainter *painter, const GridCellStyleOption &option) override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    // What the delegate's setModelData writes with the edit role.
    QVariant editValue() const override;
    // Without a delegate nothing happens.
    void setEditValue(const QVariant &value, bool modified) override;
    void destroyWidget() override;
    bool hasWidget() const override;
    bool isModified() const override;
    void applyRepository() override;

    FakeDelegateModel *model() const;

private slots:
    void userPropertyChanged();

private:
    friend class GridDelegateAdapterEditorRepository;
    QAbstractItemDelegate *delegate() const;
    bool isEditing() const { return m_editing; }
    void markWidgetModified() { m_modified = true; }
    // Takes the widget out of the repository and the cell and deletes it later.
    void dropWidget();

    QPointer<QWidget> m_widget; // owned; made by the delegate
    bool m_modified = false;
    bool m_editing = false;
    FakeDelegateModel *m_model;
};

} // namespace Tavlon
