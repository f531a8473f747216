/*
 * Keeps the settings of a number column. A setter stores its value unchecked and then notifies the
 * editors; GridNumericEditor::applyRepository() reads the settings through the getters and copies
 * those that differ to its spin box. Limits are therefore enforced by the box, and a getter here
 * may return a value the box has adjusted.
 */
#include "gridnumericeditorrepository.h"
#include "gridnumericeditorrepository_p.h"

#include "gridnumericeditor.h"

namespace Tavlon {

GridNumericEditorRepositoryPrivate::GridNumericEditorRepositoryPrivate() = default;

GridNumericEditorRepositoryPrivate::~GridNumericEditorRepositoryPrivate() = default;

GridNumericEditorRepository::GridNumericEditorRepository(GridViewBase *view)
    : GridNumericEditorRepository(*new GridNumericEditorRepositoryPrivate, view)
{
}

GridNumericEditorRepository::GridNumericEditorRepository(GridNumericEditorRepositoryPrivate &dd, GridViewBase *view)
    : GridEditorRepositoryBase(dd, view)
{
}

GridNumericEditorRepository::~GridNumericEditorRepository() = default;

GridEditor *GridNumericEditorRepository::createEditor(GridEditorSite *site)
{
    return new GridNumericEditor(this, site);
}

double GridNumericEditorRepository::maximum() const
{
    Q_D(const GridNumericEditorRepository);
    return d->maximum;
}

void GridNumericEditorRepository::setMaximum(double maximum)
{
    Q_D(GridNumericEditorRepository);
    d->maximum = maximum;
    d->notifyEditors();
}

double GridNumericEditorRepository::minimum() const
{
    Q_D(const GridNumericEditorRepository);
    return d->minimum;
}

void GridNumericEditorRepository::setMinimum(double minimum)
{
    Q_D(GridNumericEditorRepository);
    d->minimum = minimum;
    d->notifyEditors();
}

void GridNumericEditorRepository::range(double &minimum, double &maximum) const
{
    Q_D(const GridNumericEditorRepository);
    minimum = d->minimum;
    maximum = d->maximum;
}

// Stores both ends before the single notification, so no editor is told of a half-changed range.
// The editor sets the maximum first and the minimum second, so the minimum wins a conflict:
// setRange(10, 5) leaves the box at 10 to 10, while this object keeps 10 and 5.
void GridNumericEditorRepository::setRange(double minimum, double maximum)
{
    Q_D(GridNumericEditorRepository);
    d->minimum = minimum;
    d->maximum = maximum;
    d->notifyEditors();
}

QString GridNumericEditorRepository::prefix() const
{
    Q_D(const GridNumericEditorRepository);
    return d->prefix;
}

// Decorates the number in the spin box only; the edited value is read without prefix or suffix.
void GridNumericEditorRepository::setPrefix(const QString &prefix)
{
    Q_D(GridNumericEditorRepository);
    d->prefix = prefix;
    d->notifyEditors();
}

QString GridNumericEditorRepository::suffix() const
{
    Q_D(const GridNumericEditorRepository);
    return d->suffix;
}

void GridNumericEditorRepository::setSuffix(const QString &suffix)
{
    Q_D(GridNumericEditorRepository);
    d->suffix = suffix;
    d->notifyEditors();
}

int GridNumericEditorRepository::decimals() const
{
    Q_D(const GridNumericEditorRepository);
    return d->decimals;
}

// Also limits the precision of what is edited: with 2 decimals, 3.14159 is held and read back as
// 3.14.
void GridNumericEditorRepository::setDecimals(int decimals)
{
    Q_D(GridNumericEditorRepository);
    d->decimals = decimals;
    d->notifyEditors();
}

double GridNumericEditorRepository::singleStep() const
{
    Q_D(const GridNumericEditorRepository);
    return d->singleStep;
}

// A negative step is ignored by QDoubleSpinBox, though singleStep() still returns it.
void GridNumericEditorRepository::setSingleStep(double step)
{
    Q_D(GridNumericEditorRepository);
    d->singleStep = step;
    d->notifyEditors();
}

} // namespace Tavlon
