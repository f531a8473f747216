#include "gridcomboboxeditor.h"

#include "grid.h"
#include "gridcellstyleoption.h"
#include "gridcomboboxeditorrepository.h"
#include "griddrawing.h"
#include "grideditorrepository_p.h"
#include "grideditorsite.h"
#include "gridsectionpainting.h"
#include "gridviewbase.h"
#include "modeldatabinding.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionHeader>

namespace Tavlon {

GridComboBoxEditor::GridComboBoxEditor(GridComboBoxEditorRepository *repository, GridEditorSite *site)
    : GridEditor(repository, site)
{
}

void GridComboBoxEditor::paint(QPainter *painter, const GridCellStyleOption &option)
{
    GridEditorRepository *settings = repository();
    QWidget *grid = settings && settings->view() ? settings->view()->grid() : nullptr;
    QStyle *style = grid ? grid->style() : QApplication::style();

    QStyleOptionHeader label;
    static_cast<QStyleOption &>(label) = option;
    painter->save();
    // The label draws with the pen; in the cell's font, as every other cell's text.
    painter->setPen(textColor(option));
    painter->setFont(option.font);
    paintLabel(style, painter, label, option.icon, option.iconSize, value().toString(),
        settings ? settings->alignment() : Qt::AlignRight | Qt::AlignVCenter, Qt::ElideRight,
        settings ? settings->iconApperance() : 0, option.direction);
    painter->restore();
}

QVariant GridComboBoxEditor::editValue() const
{
    QComboBox *box = comboBox();
    if (!box)
        return -1;
    // The key only while the box lists the relation rows: a list value of a
    // lookup column is answered by its index as in any other column.
    QAbstractItemModel *relation = lookupModel();
    if (relation && box->model() == relation) {
        ModelDataBinding *binding = site()->dataBinding();
        const QModelIndex key
            = relation->index(box->currentIndex(), binding->relationKeyColumn(), binding->relationRoot());
        return relation->data(key, binding->matchRole());
    }
    return box->currentIndex();
}

void GridComboBoxEditor::applyRepository()
{
    GridEditorRepository *settings = repository();
    QComboBox *box = comboBox();
    if (!box || !settings)
        return;
    applyTransparentBackground();
    applyEnabled();
    if (box->isEditable() != settings->isEditable())
        box->setEditable(settings->isEditable());
    QLineEdit *edit = box->lineEdit();
    if (!edit)
        return;
    // A box gets its line edit only when it turns editable, and every new
    // line edit starts without a validator.
    QValidator *validator = GridEditorRepositoryPrivate::get(settings)->editValidator();
    if (edit->validator() != validator)
        edit->setValidator(validator);
    if (edit->alignment() != settings->alignment())
        edit->setAlignment(settings->alignment());
}

QWidget *GridComboBoxEditor::createWidget()
{
    auto *box = new QComboBox;
    // The edited value is a row of the listed values or of the application's
    // lookup table: a typed text picks an entry and never adds one, which
    // would be written as an index the model does not have, or a row of the
    // lookup table.
    box->setInsertPolicy(QComboBox::NoInsert);
    connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this, &GridComboBoxEditor::currentIndexChanged);
    return box;
}

void GridComboBoxEditor::loadValue(const QVariant &value, bool)
{
    QComboBox *box = comboBox();
    // Filling the box moves its current index; that is no change of the user's.
    const QSignalBlocker blocker(box);
    switch (value.type()) {
    case QVariant::Int:
    case QVariant::UInt:
    case QVariant::LongLong:
    case QVariant::ULongLong:
    case QVariant::Double:
        if (QAbstractItemModel *relation = lookupModel())
            showRelationModel(relation, value);
        break;
    case QVariant::Map: {
        ensureOwnModel();
        box->clear();
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            QPixmap pixmap;
            variantToPixmap(it.value(), pixmap);
            if (pixmap.isNull())
                box->addItem(it.key());
            else
                box->addItem(QIcon(pixmap), it.key());
        }
        break;
    }
    case QVariant::List:
        ensureOwnModel();
        box->clear();
        for (const QVariant &item : value.toList())
            box->addItem(item.toString());
        break;
    case QVariant::StringList:
        ensureOwnModel();
        box->clear();
        box->addItems(value.toStringList());
        break;
    default:
        break;
    }
}

QAbstractItemModel *GridComboBoxEditor::lookupModel() const
{
    ModelDataBinding *binding = site() ? site()->dataBinding() : nullptr;
    if (!binding || binding->relationMode() != ModelDataBinding::LookupRelation)
        return nullptr;
    return binding->relationModel();
}

void GridComboBoxEditor::showRelationModel(QAbstractItemModel *relation, const QVariant &key)
{
    QComboBox *box = comboBox();
    ModelDataBinding *binding = site()->dataBinding();
    if (box->model() != relation)
        box->setModel(relation);
    if (box->rootModelIndex() != binding->relationRoot())
        box->setRootModelIndex(binding->relationRoot());
    const int column = binding->relationColumn(Qt::DisplayRole);
    box->setModelColumn(column >= 0 ? column : qMax(0, binding->relationKeyColumn()));
    const QModelIndex found = binding->findRelationIndex(key);
    // A key without a row selects none, not the first row QComboBox picks.
    box->setCurrentIndex(found.isValid() && found.row() >= 0 && found.column() >= 0 ? found.row() : -1);
}

void GridComboBoxEditor::ensureOwnModel()
{
    QComboBox *box = comboBox();
    if (box->model()->QObject::parent() == box)
        return;
    // As QComboBox makes its own; the relation model stays the application's.
    box->setModel(new QStandardItemModel(0, 1, box));
    box->setModelColumn(0);
}

void GridComboBoxEditor::currentIndexChanged(int)
{
    if (isModified())
        return;
    markModified();
    if (site())
        site()->update(true);
}

} // namespace Tavlon
