#pragma once

// Not installed: the date-time repositories' settings.

#include "griddatetimeeditorrepository.h"
#include "grideditorrepositorybase_p.h"
#include "tvlexport.h"

#include <QDateTime>
#include <QString>

namespace Tavlon {

class TVL_EXPORT GridDateTimeEditorRepositoryPrivate : public GridEditorRepositoryBasePrivate
{
    Q_DECLARE_PUBLIC(GridDateTimeEditorRepository)

public:
    GridDateTimeEditorRepositoryPrivate();
    ~GridDateTimeEditorRepositoryPrivate() override;

    static GridDateTimeEditorRepositoryPrivate *get(GridDateTimeEditorRepository *repository)
    {
        return repository->d_func();
    }

    // The date and time bounds count only once moved off their defaults:
    // they always hold a value, and applied as they stand they would replace
    // the date-time bounds, which share the widget's one minimum and maximum.
    bool isMinimumDateSet() const { return minimumDate != defaultMinimumDate(); }
    bool isMaximumDateSet() const { return maximumDate != defaultMaximumDate(); }
    bool isMinimumTimeSet() const { return minimumTime != defaultMinimumTime(); }
    bool isMaximumTimeSet() const { return maximumTime != defaultMaximumTime(); }

    static QDate defaultMinimumDate() { return QDate(1752, 9, 14); }
    static QDate defaultMaximumDate() { return QDate(7999, 12, 31); }
    static QTime defaultMinimumTime() { return QTime(0, 0); }
    static QTime defaultMaximumTime() { return QTime(23, 59, 59, 999); }

    bool calendarPopup = true;
    QDateTime maximumDateTime;
    QDate maximumDate = defaultMaximumDate();
    QTime maximumTime = defaultMaximumTime();
    QDate minimumDate = defaultMinimumDate();
    QDateTime minimumDateTime;
    QTime minimumTime = defaultMinimumTime();
    int timeSpec = Qt::LocalTime;
    QString displayFormat;
};

} // namespace Tavlon
