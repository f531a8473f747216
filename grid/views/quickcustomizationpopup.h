#pragma once

#include "gridcolumnbase.h"
#include "gridfieldchooserprovider.h"
#include "tvlexport.h"

#include <QCheckBox>
#include <QList>
#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace Tavlon {

// A check box showing whether one column (or band) is visible.
class TVL_EXPORT GridColumnCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    GridColumnCheckBox(const QString &text, GridColumnBase *column, QWidget *parent);

    // Null once the column is deleted.
    GridColumnBase *column() const { return m_column; }

private:
    QPointer<GridColumnBase> m_column; // not owned
};

// The quick-customisation popup: one check box per item of a field-chooser
// provider, showing and hiding the item at once. It is rebuilt whenever it
// is shown and after every change, so it always shows the present state.
// A child of the provider's view's grid.
class TVL_EXPORT QuickCustomizationPopup : public QWidget
{
    Q_OBJECT

public:
    explicit QuickCustomizationPopup(GridFieldChooserProvider *provider);
    ~QuickCustomizationPopup() override;

    GridFieldChooserProvider *provider() const { return m_provider; }
    // Rows shown at most before the list scrolls; 0 or less shows all.
    int maxVisibleRows() const { return m_maxVisibleRows; }
    void setMaxVisibleRows(int rows) { m_maxVisibleRows = rows; }
    // The boxes of the last rebuild, top to bottom.
    const QList<GridColumnCheckBox *> &checkBoxes() const { return m_boxes; }
    QScrollArea *scrollArea() const { return m_scrollArea; }

    // Makes a box for every listed item and sizes the popup, keeping its top-left corner.
    void updateItems();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void columnStateChanged(int state);

private:
    QPointer<GridFieldChooserProvider> m_provider; // not owned; the view deletes it before its graphics
    QList<GridColumnCheckBox *> m_boxes; // children of the inner widget
    QScrollArea *m_scrollArea; // child
    QWidget *m_inner; // child of the scroll area
    int m_maxVisibleRows = 0;
};

} // namespace Tavlon
