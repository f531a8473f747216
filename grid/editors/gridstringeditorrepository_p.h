/*
 * Holds the text settings behind the public repository; a new one has no mask, echo mode 0, which
 * is QLineEdit::Normal, and QLineEdit's own default length limit of 32767.
 */
#pragma once

// Not installed: the string repository's settings.

#include "grideditorrepositorybase_p.h"
#include "gridstringeditorrepository.h"
#include "tvlexport.h"

#include <QString>

namespace Tavlon {

class TVL_EXPORT GridStringEditorRepositoryPrivate : public GridEditorRepositoryBasePrivate
{
    Q_DECLARE_PUBLIC(GridStringEditorRepository)

public:
    GridStringEditorRepositoryPrivate();
    ~GridStringEditorRepositoryPrivate() override;

    QString inputMask;
    int echoMode = 0;
    int maxLength = 32767;
};

} // namespace Tavlon
