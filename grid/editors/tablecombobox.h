#pragma once

#include "customcombobox.h"
#include "tvlexport.h"

class QAbstractItemModel;

namespace Tavlon {

class Grid;
class GridViewBase;
class TableComboBoxPrivate;

// A popup combo box whose popup holds a whole Grid with a table view over a
// model. The stored value is the record focused in that view; moving the
// focus there changes the content.
class TVL_EXPORT TableComboBox : public CustomComboBox
{
    Q_OBJECT

public:
    explicit TableComboBox(QWidget *parent = nullptr);
    ~TableComboBox() override;

    // The popup's grid; without a model it has no view.
    Grid *grid() const;
    // The grid's table view, null before setModel().
    GridViewBase *popupView() const;
    // Gives the grid a table view over the model's top rows, without border
    // and with columns sharing the width, and no automatic columns; stores
    // the focused record as the value.
    void setModel(QAbstractItemModel *model);
    // The model row of the stored record, -1 when none.
    int storedModelRow() const;

    void emitDataChangedIfModified() override;
    QWidget *popupContentWidget() override;
    void loadPopupFromValue() override;
    void storeValueFromPopup() override;
    QPixmap typeIcon() override;

private slots:
    void focusRowChanged(QObject *sender, int oldRowIndex, int rowIndex);

private:
    QScopedPointer<TableComboBoxPrivate> d_ptr;
    Q_DECLARE_PRIVATE(TableComboBox)
};

} // namespace Tavlon
