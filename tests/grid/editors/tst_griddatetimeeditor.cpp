/*
 * Checks the date-time, date and time editors against one shared set of expectations. Most tests
 * build a DateTimeEditors for a kind, load a value with setEditValue, change settings on the
 * repository or type into the widget, and then compare the widget's state, the edit value and the
 * modified flag. The tables pass settings as RepositorySetter functions, so one test body covers
 * many of them. The last test runs a whole table view over a model and counts what is written back
 * to it.
 */
#include "../core/editorfixture.h"
#include "../views/tablefixture.h"

#include "editoreventargs.h"
#include "griddatetimeeditor.h"
#include "griddatetimeeditorrepository.h"
#include "testsupport.h"

#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPointer>
#include <QTimeEdit>
#include <functional>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

enum Kind { DateTimeKind, DateKind, TimeKind };

// The caller owns the result. The date and time repositories are returned as the date-time one, so
// the tests reach their settings through a single type.
GridDateTimeEditorRepository *makeRepository(Kind kind, GridViewBase *view)
{
    switch (kind) {
    case DateTimeKind:
        return new GridDateTimeEditorRepository(view);
    case DateKind:
        return new GridDateEditorRepository(view);
    case TimeKind:
        return new GridTimeEditorRepository(view);
    }
    // Reached only for a value outside the enum, since every enumerator returns above.
    return nullptr;
}

QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), Qt::LocalTime);
}

const QDateTime DefaultMinimum = at(1752, 9, 14);
// The maximum is the last millisecond of its day, so the whole of that day lies within the range.
const QDateTime DefaultMaximum = at(7999, 12, 31, 23, 59, 59, 999);

// One editor of a kind over the editor fixture, its widget not made yet.
struct DateTimeEditors
{
    explicit DateTimeEditors(Kind kind)
        : repository(makeRepository(kind, f.view))
        , editor(repository->createEditor(&site))
    {
    }
    // QDateEdit and QTimeEdit derive from QDateTimeEdit, so the cast succeeds for all three kinds.
    // It gives null for any other widget.
    QDateTimeEdit *edit() const { return qobject_cast<QDateTimeEdit *>(editor->editWidget()); }

    // The constructor creates the repository from the view and the editor from the repository and
    // the site, so these members must stay declared in this order. They are destroyed in reverse,
    // the editor first.
    EditorFixture f;
    TestEditorSite site {f.view, 0};
    QScopedPointer<GridDateTimeEditorRepository> repository;
    QScopedPointer<GridEditor> editor;
};

// Counts how often the repository's settings reach it.
class CountingEditor : public GridDateTimeEditor
{
public:
    using GridDateTimeEditor::GridDateTimeEditor;
    // Counts the call and passes it on, so the widget is still set up as in the real editor.
    void applyRepository() override
    {
        ++applied;
        GridDateTimeEditor::applyRepository();
    }
    int applied = 0;
};

class CountingRepository : public GridDateTimeEditorRepository
{
public:
    using GridDateTimeEditorRepository::GridDateTimeEditorRepository;
    // Each editor made here is a CountingEditor, which is what makes the test's unchecked cast
    // valid. The caller owns it.
    GridEditor *createEditor(GridEditorSite *site) override { return new CountingEditor(this, site); }
};

// The kinds whose widget edits a date.
QList<QPair<Kind, const char *>> dateKinds()
{
    // Time is left out because its widget keeps to a single date. The casts give both pairs the
    // type const char *, whatever the length of the literal.
    return {qMakePair(DateTimeKind, static_cast<const char *>("date-time")),
        qMakePair(DateKind, static_cast<const char *>("date"))};
}

using RepositorySetter = std::function<void(GridDateTimeEditorRepository &)>;

} // namespace

// QFETCH carries these types through QVariant, which needs them declared as metatypes. The macro
// has to stand outside any namespace, so it comes after the anonymous one.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(RepositorySetter)

class tst_GridDateTimeEditor : public QObject
{
    Q_OBJECT

private slots:
    void widgetsAndDefaults_data();
    void widgetsAndDefaults();
    void loadByValueType_data();
    void loadByValueType();
    void typingSetsModifiedAndALoadClearsIt_data();
    void typingSetsModifiedAndALoadClearsIt();
    void returnWithoutChangeIsNoEdit_data();
    void returnWithoutChangeIsNoEdit();
    void settersApplyEveryTime_data();
    void settersApplyEveryTime();
    void liveSettingsReachTheWidget_data();
    void liveSettingsReachTheWidget();
    void destroyWidgetSelectsNoSectionFirst_data();
    void destroyWidgetSelectsNoSectionFirst();
    void boundsReachTheWidget_data();
    void boundsReachTheWidget();
    void timeBoundsClampTheTime_data();
    void timeBoundsClampTheTime();

    void focusedDateCellOpensAndWritesOnlyAChange();
};

void tst_GridDateTimeEditor::widgetsAndDefaults_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("className");
    QTest::newRow("date-time") << DateTimeKind << "QDateTimeEdit";
    QTest::newRow("date") << DateKind << "QDateEdit";
    QTest::newRow("time") << TimeKind << "QTimeEdit";
}

void tst_GridDateTimeEditor::widgetsAndDefaults()
{
    QFETCH(Kind, kind);
    QFETCH(QString, className);

    DateTimeEditors e(kind);
    GridDateTimeEditorRepository &r = *e.repository;
    QVERIFY(r.isCalendarPopup());
    QCOMPARE(r.editorActivationPolicy(), int(GridEditorRepository::AlwaysActive));
    QCOMPARE(r.minimumDateTime(), DefaultMinimum);
    QCOMPARE(r.maximumDateTime(), DefaultMaximum);
    QCOMPARE(r.minimumDateTime().timeSpec(), Qt::LocalTime);
    QCOMPARE(r.maximumDateTime().timeSpec(), Qt::LocalTime);
    QCOMPARE(r.minimumDate(), QDate(1752, 9, 14));
    QCOMPARE(r.maximumDate(), QDate(7999, 12, 31));
    QCOMPARE(r.minimumTime(), QTime(0, 0));
    QCOMPARE(r.maximumTime(), QTime(23, 59, 59, 999));
    QCOMPARE(r.timeSpec(), int(Qt::LocalTime));
    QCOMPARE(r.displayFormat(), QString());
    QCOMPARE(r.alignment(), Qt::AlignRight | Qt::AlignVCenter);

    // Creating the editor makes no widget. The first load does, and until then the edit value is
    // an invalid variant.
    QVERIFY(!e.editor->hasWidget());
    QCOMPARE(e.editor->editValue(), QVariant());
    // A time edit given a whole date-time keeps to its date.
    e.editor->setEditValue(kind == TimeKind ? QVariant(QTime(10, 30)) : QVariant(at(2021, 5, 3, 10, 30)), false);
    QDateTimeEdit *edit = e.edit();
    QVERIFY(edit);
    // The class name is compared exactly, since a cast to QDateTimeEdit would accept its
    // subclasses as well.
    QCOMPARE(QString::fromLatin1(edit->metaObject()->className()), className);
    QCOMPARE(e.editor->viewWidget(), edit);
    QVERIFY(edit->calendarPopup());
    // Qt's own range differs: the repository's reaches every kind of widget.
    QCOMPARE(edit->minimumDateTime(), DefaultMinimum);
    QCOMPARE(edit->maximumDateTime(), DefaultMaximum);
    QCOMPARE(edit->minimumDate(), QDate(1752, 9, 14));
    QCOMPARE(edit->maximumDate(), QDate(7999, 12, 31));
    QCOMPARE(edit->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    QVERIFY(edit->testAttribute(Qt::WA_NoSystemBackground));
    QVERIFY(!e.editor->isModified());

    // Qt's own maximum of 9999 does not survive; a time edit keeps to its date.
    if (kind != TimeKind) {
        // The year 9999 lies beyond the repository's maximum, so the widget pulls the value back
        // to the last millisecond of 7999.
        edit->setDateTime(at(9999, 6, 1));
        QCOMPARE(edit->dateTime(), DefaultMaximum);
    }
}

void tst_GridDateTimeEditor::loadByValueType_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QDateTime>("shown");

    // What a new time widget holds as its date.
    const QDate timeEditDate = QTimeEdit().date();
    const QDateTime dateTimeEditDefault = QDateTimeEdit().dateTime();
    QTest::newRow("date-time, a date-time")
        << DateTimeKind << QVariant(at(2021, 5, 3, 13, 45)) << at(2021, 5, 3, 13, 45);
    // A date changes only the date part. The expected time is the one a new QDateTimeEdit starts
    // with.
    QTest::newRow("date-time, a date keeps the time")
        << DateTimeKind << QVariant(QDate(2021, 5, 3)) << QDateTime(QDate(2021, 5, 3), dateTimeEditDefault.time());
    QTest::newRow("date-time, ISO text") << DateTimeKind << QVariant(QStringLiteral("2021-05-03T13:45:00"))
                                         << at(2021, 5, 3, 13, 45);
    QTest::newRow("date, a date") << DateKind << QVariant(QDate(2021, 5, 3)) << at(2021, 5, 3);
    // The date editor shows no time, yet 13:45 survives the load and is part of the edit value.
    QTest::newRow("date, a date-time") << DateKind << QVariant(at(2021, 5, 3, 13, 45)) << at(2021, 5, 3, 13, 45);
    QTest::newRow("time, a time on the widget's own date")
        << TimeKind << QVariant(QTime(13, 45)) << QDateTime(timeEditDate, QTime(13, 45));
}

void tst_GridDateTimeEditor::loadByValueType()
{
    QFETCH(Kind, kind);
    QFETCH(QVariant, value);
    QFETCH(QDateTime, shown);

    DateTimeEditors e(kind);
    e.editor->setEditValue(value, false);
    QCOMPARE(e.edit()->dateTime(), shown);
    const QVariant edited = e.editor->editValue();
    // The answer is a date-time for every kind, even when a plain date, a plain time or text was
    // loaded.
    QCOMPARE(edited.type(), QVariant::DateTime);
    QCOMPARE(edited.toDateTime(), shown);
    QVERIFY(!e.editor->isModified());
}

void tst_GridDateTimeEditor::typingSetsModifiedAndALoadClearsIt_data()
{
    // Borrows the table with the three kinds. Its class name column is simply not fetched here.
    widgetsAndDefaults_data();
}

void tst_GridDateTimeEditor::typingSetsModifiedAndALoadClearsIt()
{
    QFETCH(Kind, kind);

    DateTimeEditors e(kind);
    const QDateTime loaded = at(2021, 5, 3, 13, 45);
    e.editor->setEditValue(loaded, false);
    const QVariant before = e.editor->editValue();
    // Up steps the widget's current section, so the value changes in every kind without the test
    // knowing which section that is.
    QTest::keyClick(e.edit(), Qt::Key_Up);
    QVERIFY(e.editor->isModified());
    QVERIFY(e.editor->editValue() != before);

    // Loading the same value again must bring back the value shown before the key press as well as
    // clear the flag.
    e.editor->setEditValue(loaded, false);
    QVERIFY(!e.editor->isModified());
    QCOMPARE(e.editor->editValue(), before);
}

void tst_GridDateTimeEditor::returnWithoutChangeIsNoEdit_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QVariant>("loaded");
    for (Kind kind : {DateTimeKind, DateKind, TimeKind}) {
        const char *name = kind == DateTimeKind ? "date-time" : kind == DateKind ? "date" : "time";
        QTest::addRow("%s, a value", name) << kind << QVariant(at(2021, 5, 3, 13, 45));
        // An invalid variant stands for the empty cell. The widget still has to show some date, so
        // the test makes sure that this date is not taken for an edit.
        QTest::addRow("%s, an empty cell", name) << kind << QVariant();
    }
}

// The box emits its change signal on Return even when nothing changed: that is
// no edit, and an empty cell stays empty rather than taking the box's minimum.
void tst_GridDateTimeEditor::returnWithoutChangeIsNoEdit()
{
    QFETCH(Kind, kind);
    QFETCH(QVariant, loaded);

    DateTimeEditors e(kind);
    e.editor->setEditValue(loaded, false);
    QTest::keyClick(e.edit(), Qt::Key_Return);
    QVERIFY(!e.editor->isModified());
    // A real change after the ignored Return must still count, even when the cell started out
    // empty.
    QTest::keyClick(e.edit(), Qt::Key_Up);
    QVERIFY(e.editor->isModified());
}

void tst_GridDateTimeEditor::settersApplyEveryTime_data()
{
    QTest::addColumn<RepositorySetter>("set");
    QTest::addColumn<int>("applied");

    const QDate d(2020, 3, 1);
    const QTime t(8, 0);
    // The locals are captured by value, because the function runs in the test after this table
    // function has returned. A range applies the settings twice, once for each bound.
    QTest::newRow("date range") << RepositorySetter([=](GridDateTimeEditorRepository &r) {
        r.setDateRange(d, d.addDays(30));
    }) << 2;
    QTest::newRow("time range") << RepositorySetter([=](GridDateTimeEditorRepository &r) {
        r.setTimeRange(t, t.addSecs(3600));
    }) << 2;
    QTest::newRow("date-time range") << RepositorySetter([=](GridDateTimeEditorRepository &r) {
        r.setDateTimeRange(QDateTime(d, t), QDateTime(d.addDays(1), t));
    }) << 2;
    // Setting the bounds already in force still applies twice: the setters do not return early for
    // an equal value. The last three rows show the same for single settings.
    QTest::newRow("default date range again")
        << RepositorySetter([](GridDateTimeEditorRepository &r) { r.setDateRange(r.minimumDate(), r.maximumDate()); })
        << 2;
    QTest::newRow("minimum date") << RepositorySetter([=](GridDateTimeEditorRepository &r) { r.setMinimumDate(d); })
                                  << 1;
    QTest::newRow("maximum time") << RepositorySetter([=](GridDateTimeEditorRepository &r) { r.setMaximumTime(t); })
                                  << 1;
    QTest::newRow("calendar popup unchanged")
        << RepositorySetter([](GridDateTimeEditorRepository &r) { r.setCalendarPopup(true); }) << 1;
    QTest::newRow("time spec unchanged") << RepositorySetter([](GridDateTimeEditorRepository &r) {
        r.setTimeSpec(Qt::LocalTime);
    }) << 1;
    QTest::newRow("display format unchanged")
        << RepositorySetter([](GridDateTimeEditorRepository &r) { r.setDisplayFormat(QString()); }) << 1;
}

void tst_GridDateTimeEditor::settersApplyEveryTime()
{
    QFETCH(RepositorySetter, set);
    QFETCH(int, applied);

    EditorFixture f;
    CountingRepository repository(f.view);
    TestEditorSite site(f.view, 0);
    QScopedPointer<GridEditor> editor(repository.createEditor(&site));
    // The unchecked cast holds because CountingRepository creates nothing but CountingEditor.
    auto *counting = static_cast<CountingEditor *>(editor.data());
    editor->setEditValue(at(2020, 3, 10, 9, 0), false);
    // The load has already applied the settings, so the count starts again here and covers the
    // setter alone.
    counting->applied = 0;
    set(repository);
    QCOMPARE(counting->applied, applied);
}

void tst_GridDateTimeEditor::liveSettingsReachTheWidget_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<RepositorySetter>("set");
    QTest::addColumn<QString>("setting");

    // The setters are declared as RepositorySetter rather than auto, because the type streamed
    // into a row must match the column's type exactly. A bare lambda would not.
    const RepositorySetter format = [](GridDateTimeEditorRepository &r) { r.setDisplayFormat("dd.MM.yyyy"); };
    const RepositorySetter spec = [](GridDateTimeEditorRepository &r) { r.setTimeSpec(Qt::UTC); };
    const RepositorySetter alignment
        = [](GridDateTimeEditorRepository &r) { r.setAlignment(Qt::AlignLeft | Qt::AlignVCenter); };
    const RepositorySetter popup = [](GridDateTimeEditorRepository &r) { r.setCalendarPopup(false); };
    for (const QPair<Kind, const char *> &kind : dateKinds()) {
        QTest::addRow("%s, display format", kind.second) << kind.first << format << "format";
        QTest::addRow("%s, time spec", kind.second) << kind.first << spec << "spec";
        QTest::addRow("%s, alignment", kind.second) << kind.first << alignment << "alignment";
        QTest::addRow("%s, calendar popup", kind.second) << kind.first << popup << "popup";
    }
    QTest::newRow("time, alignment") << TimeKind << alignment << "alignment";
    QTest::newRow("time, time spec") << TimeKind << spec << "spec";
}

void tst_GridDateTimeEditor::liveSettingsReachTheWidget()
{
    QFETCH(Kind, kind);
    QFETCH(RepositorySetter, set);
    QFETCH(QString, setting);

    DateTimeEditors e(kind);
    e.editor->setEditValue(at(2021, 5, 3, 13, 45), false);
    QDateTimeEdit *edit = e.edit();
    // Gives the answer for the setting named in the row; any name other than the first three means
    // the calendar popup. The format case also checks the text, so 3 May 2021 has to read
    // "03.05.2021".
    auto applied = [&] {
        if (setting == "format")
            return edit->displayFormat() == QLatin1String("dd.MM.yyyy") && edit->text() == QLatin1String("03.05.2021");
        if (setting == "spec")
            return edit->timeSpec() == Qt::UTC;
        if (setting == "alignment")
            return edit->alignment() == (Qt::AlignLeft | Qt::AlignVCenter);
        return !edit->calendarPopup();
    };
    // The setting must not be in force yet, or the check after the setter would prove nothing.
    QVERIFY(!applied());
    set(*e.repository);
    QVERIFY(applied());
    // A new time spec converts the shown value, a change; the others leave it as loaded.
    if (setting != "spec")
        QVERIFY(!e.editor->isModified());
}

void tst_GridDateTimeEditor::destroyWidgetSelectsNoSectionFirst_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("permanent");
    QTest::newRow("date-time") << DateTimeKind << false;
    QTest::newRow("date") << DateKind << false;
    QTest::newRow("time") << TimeKind << false;
    // A permanent editor keeps its widget when asked to destroy it, so this row expects the
    // selection to be cleared on a widget that lives on.
    QTest::newRow("date, permanent") << DateKind << true;
}

void tst_GridDateTimeEditor::destroyWidgetSelectsNoSectionFirst()
{
    QFETCH(Kind, kind);
    QFETCH(bool, permanent);

    DateTimeEditors e(kind);
    e.repository->setPermanentEditor(permanent);
    e.editor->setEditValue(at(2021, 5, 3, 13, 45), false);
    // The QPointer turns null when the widget is deleted. The line edit below is held by a plain
    // pointer and may be used afterwards only in the permanent case.
    QPointer<QDateTimeEdit> edit = e.edit();
    QLineEdit *lineEdit = edit->findChild<QLineEdit *>();
    QVERIFY(lineEdit);
    // A time widget shows no day section, so the hour is selected instead. Some text must be
    // selected first, or its absence later would show nothing.
    edit->setSelectedSection(kind == TimeKind ? QDateTimeEdit::HourSection : QDateTimeEdit::DaySection);
    QVERIFY(!lineEdit->selectedText().isEmpty());
    QTest::keyClick(edit, Qt::Key_Up);
    QVERIFY(e.editor->isModified());

    int stoping = 0;
    // The marker text keeps a handler that never ran from looking like an empty selection.
    QString selectedWhileStoping = QStringLiteral("not called");
    connect(e.f.view, &GridViewBase::editorEditingStoping, this, [&](QObject *, EditorEventArgs *args) {
        ++stoping;
        // The widget still exists while this signal is handled, so the handler can see that the
        // selection was cleared before the signal and not just by the deletion.
        auto *widget = args->editor()->editWidget();
        selectedWhileStoping = widget->findChild<QLineEdit *>()->selectedText();
    });
    e.editor->destroyWidget();
    QVERIFY(!e.editor->isModified());
    if (permanent) {
        QCOMPARE(stoping, 0);
        QVERIFY(edit);
        QCOMPARE(lineEdit->selectedText(), QString());
    } else {
        QCOMPARE(stoping, 1);
        QCOMPARE(selectedWhileStoping, QString());
        QVERIFY(edit.isNull());
        QVERIFY(!e.editor->hasWidget());
    }
}

void tst_GridDateTimeEditor::boundsReachTheWidget_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<RepositorySetter>("set");
    QTest::addColumn<QDateTime>("minimum");
    QTest::addColumn<QDateTime>("maximum");

    const RepositorySetter dateTimes
        = [](GridDateTimeEditorRepository &r) { r.setDateTimeRange(at(2020, 1, 1, 12, 0), at(2020, 12, 31, 12, 0)); };
    const RepositorySetter dates
        = [](GridDateTimeEditorRepository &r) { r.setDateRange(QDate(2020, 3, 1), QDate(2020, 6, 30)); };
    const RepositorySetter times = [](GridDateTimeEditorRepository &r) { r.setTimeRange(QTime(8, 0), QTime(17, 0)); };
    const RepositorySetter nothing = [](GridDateTimeEditorRepository &) {};

    for (const QPair<Kind, const char *> &kind : dateKinds()) {
        QTest::addRow("%s, date-time bounds alone", kind.second)
            << kind.first << dateTimes << at(2020, 1, 1, 12, 0) << at(2020, 12, 31, 12, 0);
        // Date bounds alone cover whole days, from midnight of the first to the last millisecond
        // of the last.
        QTest::addRow("%s, date bounds alone", kind.second)
            << kind.first << dates << at(2020, 3, 1) << at(2020, 6, 30, 23, 59, 59, 999);
        // The date bound narrows the date; the date-time bound gives the time.
        QTest::addRow("%s, date-time then date bounds", kind.second)
            << kind.first << RepositorySetter([=](GridDateTimeEditorRepository &r) {
                   dateTimes(r);
                   dates(r);
               })
            << at(2020, 3, 1, 12, 0) << at(2020, 6, 30, 12, 0);
        // The order of the two calls makes no difference. The date-time minimum 2020-01-01 12:00
        // with the date minimum 2020-03-01 gives 2020-03-01 12:00 either way, and the maximum
        // becomes 2020-06-30 12:00.
        QTest::addRow("%s, date then date-time bounds", kind.second)
            << kind.first << RepositorySetter([=](GridDateTimeEditorRepository &r) {
                   dates(r);
                   dateTimes(r);
               })
            << at(2020, 3, 1, 12, 0) << at(2020, 6, 30, 12, 0);
        QTest::addRow("%s, nothing set", kind.second) << kind.first << nothing << DefaultMinimum << DefaultMaximum;
    }
    // Time bounds alone leave the default dates and replace their times, giving 08:00 on the first
    // day and 17:00 on the last.
    QTest::newRow("date-time, time bounds")
        << DateTimeKind << times << at(1752, 9, 14, 8, 0) << at(7999, 12, 31, 17, 0);
    const QDate timeEditDate = QTimeEdit().date();
    // For a time widget both bounds fall on the widget's own date, so they limit the time itself.
    // With nothing set it gets the full default range, as the next row shows.
    QTest::newRow("time, time bounds on its own date")
        << TimeKind << times << QDateTime(timeEditDate, QTime(8, 0)) << QDateTime(timeEditDate, QTime(17, 0));
    QTest::newRow("time, nothing set") << TimeKind << nothing << DefaultMinimum << DefaultMaximum;
}

void tst_GridDateTimeEditor::boundsReachTheWidget()
{
    QFETCH(Kind, kind);
    QFETCH(RepositorySetter, set);
    QFETCH(QDateTime, minimum);
    QFETCH(QDateTime, maximum);

    // Set before the widget exists and while it is live.
    for (const bool live : {false, true}) {
        DateTimeEditors e(kind);
        // The value lies inside each range of the table, so clamping plays no part in the result.
        const QVariant value = kind == TimeKind ? QVariant(QTime(12, 0)) : QVariant(at(2020, 4, 15, 12, 0));
        // In the live pass the widget exists before the setter runs, so the bounds must reach it
        // there. In the other pass they are picked up when the load below creates the widget.
        if (live)
            e.editor->setEditValue(value, false);
        set(*e.repository);
        e.editor->setEditValue(value, false);
        // Settings applied again change nothing.
        e.repository->setCalendarPopup(true);
        QDateTimeEdit *edit = e.edit();
        QCOMPARE(edit->minimumDateTime(), minimum);
        QCOMPARE(edit->maximumDateTime(), maximum);
    }
}

void tst_GridDateTimeEditor::timeBoundsClampTheTime_data()
{
    QTest::addColumn<QTime>("set");
    QTest::addColumn<QTime>("shown");
    // A time outside the bounds goes to the nearer one: 07:00 becomes 08:00 and 18:30 becomes
    // 17:00.
    QTest::newRow("before the first hour") << QTime(7, 0) << QTime(8, 0);
    QTest::newRow("after the last hour") << QTime(18, 30) << QTime(17, 0);
    QTest::newRow("inside") << QTime(12, 15) << QTime(12, 15);
}

void tst_GridDateTimeEditor::timeBoundsClampTheTime()
{
    QFETCH(QTime, set);
    QFETCH(QTime, shown);

    DateTimeEditors e(TimeKind);
    e.repository->setTimeRange(QTime(8, 0), QTime(17, 0));
    e.editor->setEditValue(QTime(12, 0), false);
    // Set on the widget itself first, so the clamping by the widget's range is seen apart from the
    // load below.
    e.edit()->setTime(set);
    QCOMPARE(e.edit()->time(), shown);
    // So does a value loaded from the model.
    e.editor->setEditValue(set, false);
    QCOMPARE(e.editor->editValue().toDateTime().time(), shown);
}

// The date column's widget opens with the focus; leaving it unchanged writes
// nothing, a changed date goes to the model as a date-time.
void tst_GridDateTimeEditor::focusedDateCellOpensAndWritesOnlyAChange()
{
    // Column 0 holds consecutive dates from 2021-01-01, one per row, and column 1 holds text.
    // Other roles get no data.
    auto *model = new EditTableModel(20, 2, [](int row, int column, int role) -> QVariant {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return QVariant();
        return column == 0 ? QVariant(QDate(2021, 1, 1).addDays(row)) : QVariant(QStringLiteral("r%1").arg(row));
    });
    TableFixture f(model, QSize(400, 300));
    f.activate();
    QVERIFY(QTest::qWaitForWindowActive(&f.grid));
    // Nothing here assigns a repository: the column of dates has to come with the date editor by
    // itself.
    QVERIFY(dynamic_cast<GridDateEditorRepository *>(f.column(0)->editorRepository()));

    f.click(TableFixture::centerOf(f.cell(2, 0)));
    QVERIFY(f.view->isEditing());
    auto *edit = qobject_cast<QDateEdit *>(f.view->editingCell()->widget());
    QVERIFY(edit);
    // Row 2 is two days after the first of January, hence the third.
    QCOMPARE(edit->date(), QDate(2021, 1, 3));
    QVERIFY(!f.view->editingCell()->editor()->isModified());
    // A click into another row's text cell ends the edit. Nothing was changed, so the model must
    // not be called.
    f.click(TableFixture::centerOf(f.cell(4, 1)));
    QCOMPARE(model->setDataCalls, 0);

    f.click(TableFixture::centerOf(f.cell(3, 0)));
    // The widget is fetched again, since the earlier pointer belongs to the edit that has ended.
    edit = qobject_cast<QDateEdit *>(f.view->editingCell()->widget());
    QVERIFY(edit);
    edit->setDate(QDate(2022, 7, 9));
    f.click(TableFixture::centerOf(f.cell(4, 1)));
    QCOMPARE(model->setDataCalls, 1);
    const QVariant written = model->data(model->index(3, 0), Qt::EditRole);
    // The model supplied a QDate but gets a date-time back, so a model behind a date column has to
    // accept both.
    QCOMPARE(written.type(), QVariant::DateTime);
    QCOMPARE(written.toDateTime().date(), QDate(2022, 7, 9));
}

TVL_TEST_MAIN(tst_GridDateTimeEditor)
#include "tst_griddatetimeeditor.moc"
