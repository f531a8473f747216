/*
 * Fits the repository's validation into Qt's validator interface: validate() and fixup() both send
 * the text through check(), which fills its result only on success.
 */
#include "grideditorvalidator.h"

#include "grideditorrepository.h"

GridEditorValidator::GridEditorValidator(Tavlon::GridEditorRepository *repository)
    : QValidator(repository)
    , m_repository(repository)
{
}

GridEditorValidator::~GridEditorValidator() = default;

bool GridEditorValidator::check(const QString &input, QString *result) const
{
    QVariant value(input);
    int errorCode = 0;
    QString errorReason;
    if (!m_repository->validate(value, errorCode, errorReason))
        return false;
    *result = value.toString();
    return true;
}

QValidator::State GridEditorValidator::validate(QString &input, int &) const
{
    QString result;
    if (!check(input, &result))
        return Invalid;
    // If a handler turns 5 into 5.00 the texts differ and the state is Intermediate; fixup() would
    // then write 5.00.
    return result == input ? Acceptable : Intermediate;
}

void GridEditorValidator::fixup(QString &input) const
{
    QString result;
    if (check(input, &result))
        input = result;
}
