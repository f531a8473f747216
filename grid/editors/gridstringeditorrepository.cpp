#include "gridstringeditorrepository.h"

#include "gridstringeditor.h"

namespace Tavlon {

GridStringEditorRepository::GridStringEditorRepository(GridViewBase *view)
    : GridEditorRepositoryBase(view)
{
}

GridStringEditorRepository::~GridStringEditorRepository() = default;

GridEditor *GridStringEditorRepository::createEditor(GridEditorSite *site)
{
    return new GridStringEditor(this, site);
}

void GridStringEditorRepository::setInputMask(const QString &mask)
{
    m_inputMask = mask;
    notifyEditors();
}

void GridStringEditorRepository::setEchoMode(int mode)
{
    m_echoMode = mode;
    notifyEditors();
}

void GridStringEditorRepository::setMaxLength(int length)
{
    m_maxLength = length;
    notifyEditors();
}

} // namespace Tavlon
