/*
 * Stores the input mask, echo mode and maximum length of a text column and passes changes on to
 * its editors. A setter writes the private object before notifyEditors(), because
 * GridStringEditor::applyRepository() reads the values back through the getters.
 */
#include "gridstringeditorrepository.h"
#include "gridstringeditorrepository_p.h"

#include "gridstringeditor.h"

namespace Tavlon {

GridStringEditorRepositoryPrivate::GridStringEditorRepositoryPrivate() = default;

GridStringEditorRepositoryPrivate::~GridStringEditorRepositoryPrivate() = default;

GridStringEditorRepository::GridStringEditorRepository(GridViewBase *view)
    : GridStringEditorRepository(*new GridStringEditorRepositoryPrivate, view)
{
}

// A derived repository hands in its own private object here. It has to derive from
// GridStringEditorRepositoryPrivate, since d_func() casts to that type.
GridStringEditorRepository::GridStringEditorRepository(GridStringEditorRepositoryPrivate &dd, GridViewBase *view)
    : GridEditorRepositoryBase(dd, view)
{
}

GridStringEditorRepository::~GridStringEditorRepository() = default;

GridEditor *GridStringEditorRepository::createEditor(GridEditorSite *site)
{
    return new GridStringEditor(this, site);
}

QString GridStringEditorRepository::inputMask() const
{
    Q_D(const GridStringEditorRepository);
    return d->inputMask;
}

void GridStringEditorRepository::setInputMask(const QString &mask)
{
    Q_D(GridStringEditorRepository);
    // The mask is kept as given, with any blank character; GridStringEditor normalizes it only for
    // its comparison.
    d->inputMask = mask;
    d->notifyEditors();
}

int GridStringEditorRepository::echoMode() const
{
    Q_D(const GridStringEditorRepository);
    return d->echoMode;
}

void GridStringEditorRepository::setEchoMode(int mode)
{
    Q_D(GridStringEditorRepository);
    d->echoMode = mode;
    d->notifyEditors();
}

int GridStringEditorRepository::maxLength() const
{
    Q_D(const GridStringEditorRepository);
    return d->maxLength;
}

void GridStringEditorRepository::setMaxLength(int length)
{
    Q_D(GridStringEditorRepository);
    d->maxLength = length;
    d->notifyEditors();
}

} // namespace Tavlon
