/*
 * Decides which editor and which footer summaries a column gets, either from a requested editor
 * type or from the type of its first value. forType and forValue look the answer up in a table and
 * return it as a small pair of values. createRepository then turns that pair into a repository and
 * sets up the column's binding, finding the factory by editor type whichever way the pair was
 * chosen.
 */
#include "grideditorchoice.h"

#include "gridblobeditorrepository.h"
#include "gridcheckboxeditorrepository.h"
#include "gridcomboboxeditorrepository.h"
#include "griddatetimeeditorrepository.h"
#include "griddelegateadaptereditorrepository.h"
#include "gridmemoeditorrepository.h"
#include "gridnumericeditorrepository.h"
#include "gridpicturecomboboxeditorrepository.h"
#include "gridpictureeditorrepository.h"
#include "gridstringeditorrepository.h"
#include "gridsummary.h"
#include "gridtableeditorrepository.h"
#include "modeldatabinding.h"

namespace Tavlon {

namespace {

constexpr int AllSummaries
    = GridSummary::Sum | GridSummary::Minimum | GridSummary::Maximum | GridSummary::Count | GridSummary::Average;
// Values with an order but no sum.
constexpr int OrderSummaries = GridSummary::Minimum | GridSummary::Maximum | GridSummary::Count;
// Clears the average bit and leaves sum, minimum, maximum and count.
constexpr int AllButAverage = AllSummaries & ~GridSummary::Average;
// A marker, not a mask: as bits, -1 would switch on every summary. createRepository compares
// against it before passing anything to the binding.
constexpr int KeepSummaries = -1;

using RepositoryFactory = GridEditorRepositoryBase *(*)(GridViewBase *view);
// Fits a new repository and the column's binding to the first row's item flags.
using RepositoryFitting
    = void (*)(GridEditorRepositoryBase *repository, ModelDataBinding *binding, Qt::ItemFlags flags);

// C++ cannot take the address of a constructor, so this gives each repository class a plain
// function of one common signature for the table below.
template <typename Repository> GridEditorRepositoryBase *create(GridViewBase *view)
{
    return new Repository(view);
}

// A tristate item holds a check state, which the binding then reads and
// writes in place of the edit role's value.
void fitCheckBox(GridEditorRepositoryBase *repository, ModelDataBinding *binding, Qt::ItemFlags flags)
{
    // Without this flag the repository and the binding's roles stay as they are, so an ordinary
    // check box keeps working on its value.
    if (!(flags & Qt::ItemIsAutoTristate))
        return;
    // The cast holds because this function is listed only in the check box row, whose factory
    // makes exactly this class.
    static_cast<GridCheckBoxEditorRepository *>(repository)->setTristate(true);
    binding->setDisplayRole(Qt::CheckStateRole);
    binding->setEditRole(Qt::CheckStateRole);
}

// What an editor type brings with it: how to make its repository, how to fit it, and the summaries
// used when the type was asked for directly.
struct TypeRow
{
    GridEditorType editorType;
    RepositoryFactory create;
    RepositoryFitting fit; // null when the kind takes nothing from the flags
    int summaryTypes;
};

// The string row must stay first, as typeRow falls back to index 0. The order of the others does
// not matter, since no editor type appears twice.
const TypeRow typeRows[] = {
    {StringEditorType, &create<GridStringEditorRepository>, nullptr, GridSummary::Count},
    {MemoEditorType, &create<GridMemoEditorRepository>, nullptr, GridSummary::Count},
    {BlobEditorType, &create<GridBlobEditorRepository>, nullptr, GridSummary::Count},
    {NumericEditorType, &create<GridNumericEditorRepository>, nullptr, AllSummaries},
    // A column made a check box on purpose keeps what its footer offered.
    {CheckBoxEditorType, &create<GridCheckBoxEditorRepository>, &fitCheckBox, KeepSummaries},
    {ComboBoxEditorType, &create<GridComboBoxEditorRepository>, nullptr, GridSummary::Count},
    {TableEditorType, &create<GridTableEditorRepository>, nullptr, GridSummary::Count},
    {DateTimeEditorType, &create<GridDateTimeEditorRepository>, nullptr, OrderSummaries},
    {TimeEditorType, &create<GridTimeEditorRepository>, nullptr, AllSummaries},
    {DateEditorType, &create<GridDateEditorRepository>, nullptr, OrderSummaries},
    {PictureEditorType, &create<GridPictureEditorRepository>, nullptr, GridSummary::Count},
    {PictureComboBoxEditorType, &create<GridPictureComboBoxEditorRepository>, nullptr, GridSummary::Count},
    {DelegateAdapterEditorType, &create<GridDelegateAdapterEditorRepository>, nullptr, GridSummary::Count},
};

// Any type without a row, AutomaticEditorType included, is served as a string.
const TypeRow &typeRow(int editorType)
{
    for (const TypeRow &row : typeRows) {
        if (row.editorType == editorType)
            return row;
    }
    return typeRows[0];
}

// What a first value of a given type leads to; its summaries are used in place of those in the
// editor type's own row.
struct ValueRow
{
    QVariant::Type valueType;
    GridEditorType editorType;
    int summaryTypes;
};

// Summaries follow the value here, not the editor. A Char gets a string editor with minimum,
// maximum and count, where asking for StringEditorType gives count alone; a Bool gets everything
// but the average, where asking for CheckBoxEditorType keeps the current summaries.
const ValueRow valueRows[] = {
    {QVariant::Bool, CheckBoxEditorType, AllButAverage},
    {QVariant::Int, NumericEditorType, AllSummaries},
    {QVariant::UInt, NumericEditorType, AllSummaries},
    {QVariant::LongLong, NumericEditorType, AllSummaries},
    {QVariant::ULongLong, NumericEditorType, AllSummaries},
    {QVariant::Double, NumericEditorType, AllSummaries},
    {QVariant::Char, StringEditorType, OrderSummaries},
    {QVariant::Map, ComboBoxEditorType, GridSummary::Count},
    {QVariant::List, ComboBoxEditorType, GridSummary::Count},
    {QVariant::StringList, ComboBoxEditorType, GridSummary::Count},
    {QVariant::String, StringEditorType, GridSummary::Count},
    {QVariant::Date, DateEditorType, OrderSummaries},
    {QVariant::Time, TimeEditorType, AllSummaries},
    {QVariant::DateTime, DateTimeEditorType, OrderSummaries},
    {QVariant::Pixmap, PictureComboBoxEditorType, GridSummary::Count},
    {QVariant::Icon, PictureComboBoxEditorType, GridSummary::Count},
    {QVariant::Image, PictureComboBoxEditorType, GridSummary::Count},
    {QVariant::Bitmap, PictureComboBoxEditorType, GridSummary::Count},
};

} // namespace

GridEditorChoice::GridEditorChoice(GridEditorType editorType, int summaryTypes)
    : m_editorType(editorType)
    , m_summaryTypes(summaryTypes)
{
}

// The type is taken from the row found, not from the argument, so an unknown number is stored as
// StringEditorType.
GridEditorChoice GridEditorChoice::forType(int editorType)
{
    const TypeRow &row = typeRow(editorType);
    return GridEditorChoice(row.editorType, row.summaryTypes);
}

// Looks at the type, not the content: a null QVariant of type Int still gives a numeric editor. An
// invalid one, as from an empty model, matches no row and ends as a string column with count.
GridEditorChoice GridEditorChoice::forValue(const QVariant &firstValue)
{
    const QVariant::Type type = firstValue.type();
    for (const ValueRow &row : valueRows) {
        if (row.valueType == type)
            return GridEditorChoice(row.editorType, row.summaryTypes);
    }
    return GridEditorChoice(StringEditorType, GridSummary::Count);
}

// Makes a new repository on each call. The binding must not be null unless the summaries are kept
// and no fitting touches it. For a first value of type DateTime, the binding gets minimum, maximum
// and count, and the result is a GridDateTimeEditorRepository.
GridEditorRepositoryBase *GridEditorChoice::createRepository(
    GridViewBase *view, ModelDataBinding *binding, Qt::ItemFlags flags) const
{
    const TypeRow &row = typeRow(m_editorType);
    if (m_summaryTypes != KeepSummaries)
        binding->setSummaryTypes(m_summaryTypes);
    GridEditorRepositoryBase *repository = row.create(view);
    // Runs after the factory because it changes the new repository. It applies equally to a check
    // box chosen from a Bool value, so a tristate first row switches the roles there too.
    if (row.fit)
        row.fit(repository, binding, flags);
    return repository;
}

} // namespace Tavlon
