#include "gridnumericeditorrepository.h"

#include "gridnumericeditor.h"

namespace Tavlon {

GridNumericEditorRepository::GridNumericEditorRepository(GridViewBase *view)
    : GridEditorRepositoryBase(view)
{
}

GridNumericEditorRepository::~GridNumericEditorRepository() = default;

GridEditor *GridNumericEditorRepository::createEditor(GridEditorSite *site)
{
    return new GridNumericEditor(this, site);
}

void GridNumericEditorRepository::setMaximum(double maximum)
{
    m_maximum = maximum;
    notifyEditors();
}

void GridNumericEditorRepository::setMinimum(double minimum)
{
    m_minimum = minimum;
    notifyEditors();
}

void GridNumericEditorRepository::range(double &minimum, double &maximum) const
{
    minimum = m_minimum;
    maximum = m_maximum;
}

void GridNumericEditorRepository::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    notifyEditors();
}

void GridNumericEditorRepository::setPrefix(const QString &prefix)
{
    m_prefix = prefix;
    notifyEditors();
}

void GridNumericEditorRepository::setSuffix(const QString &suffix)
{
    m_suffix = suffix;
    notifyEditors();
}

void GridNumericEditorRepository::setDecimals(int decimals)
{
    m_decimals = decimals;
    notifyEditors();
}

void GridNumericEditorRepository::setSingleStep(double step)
{
    m_singleStep = step;
    notifyEditors();
}

} // namespace Tavlon
