#pragma once

#include "tvlexport.h"

#include <QValidator>

namespace Tavlon {
class GridEditorRepository;
}

// A repository's own validator: it runs the repository's validation (and so
// the application's validateValue handlers) on the typed text. Line edits
// install it when the repository validates per keystroke rather than on
// commit. Its parent object is the repository.
class TVL_EXPORT GridEditorValidator : public QValidator
{
public:
    explicit GridEditorValidator(Tavlon::GridEditorRepository *repository);
    ~GridEditorValidator() override;

    Tavlon::GridEditorRepository *repository() const { return m_repository; }

    // Invalid when validation fails; Acceptable when the value, as a handler
    // may have changed it, still reads as the input; Intermediate otherwise.
    State validate(QString &input, int &pos) const override;
    // Replaces the input by the value as a handler changed it; a failing
    // validation leaves the input alone.
    void fixup(QString &input) const override;

private:
    bool check(const QString &input, QString *result) const;

    Tavlon::GridEditorRepository *m_repository; // not owned; the parent
};
