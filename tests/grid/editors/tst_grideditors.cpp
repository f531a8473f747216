/*
 * Drives the string, numeric and check box editors through real widgets, key presses and painted
 * images. Values go in with setEditValue() and come back through editValue(), while settings go
 * from a repository's setters to the widgets already open on it. Tests that apply to several kinds
 * take the kind from their data row and let helpers pick the repository, a sample value and a key.
 * Settings tests carry an index into a static table of functions that set a value and check it on
 * the widget. An editor is destroyed before its repository, site and fixture, an order kept by
 * declaring it after them.
 */
#include "../core/editorfixture.h"
#include "grideditorrepository.h"
#include "grideditorrepository_p.h"

#include "checkedit.h"
#include "editoreventargs.h"
#include "gridcheckboxeditor.h"
#include "gridcheckboxeditorrepository.h"
#include "grideditorvalidator.h"
#include "gridnumericeditor.h"
#include "gridnumericeditorrepository.h"
#include "gridstringeditor.h"
#include "gridstringeditorrepository.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QPointer>
#include <functional>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

enum Kind { StringKind, NumericKind, CheckBoxKind };

// The caller owns the result. The tests hold it in a scoped pointer declared after the fixture, so
// it is deleted while the view still exists.
GridEditorRepositoryBase *makeRepository(Kind kind, GridViewBase *view)
{
    switch (kind) {
    case StringKind:
        return new GridStringEditorRepository(view);
    case NumericKind:
        return new GridNumericEditorRepository(view);
    case CheckBoxKind:
        return new GridCheckBoxEditorRepository(view);
    }
    // Not reached for the three enumerators. A new kind needs a case here and in the two helpers
    // below, or its rows start with a null repository.
    return nullptr;
}

// Each sample is one that the key sent by typeInto() changes, and 12.5 lies within the numeric
// default range of 0 to 99.99, so it is loaded without being cut.
QVariant sampleValue(Kind kind)
{
    switch (kind) {
    case StringKind:
        return QStringLiteral("alpha");
    case NumericKind:
        return 12.5;
    case CheckBoxKind:
        return true;
    }
    return QVariant();
}

// What a user does to change the value: one key on the focused widget.
void typeInto(Kind kind, QWidget *widget)
{
    switch (kind) {
    case StringKind:
        QTest::keyClick(widget, Qt::Key_Z);
        break;
    case NumericKind:
        // Sent to the line edit inside the spin box. One step at the default step of 1 turns the
        // sample 12.5 into 13.5.
        QTest::keyClick(widget->findChild<QLineEdit *>(), Qt::Key_Up);
        break;
    case CheckBoxKind:
        QTest::keyClick(widget, Qt::Key_Space);
        break;
    }
}

// A string and a numeric editor over one fixture, ready to edit.
struct LiveEditors
{
    // The order of these members matters. They are initialised from the top down, so the editors
    // find their repositories and site ready, and destroyed in reverse, so the editors go first.
    EditorFixture f;
    TestEditorSite site {f.view, 0};
    GridStringEditorRepository strings {f.view};
    GridNumericEditorRepository numbers {f.view};
    QScopedPointer<GridEditor> stringEditor {strings.createEditor(&site)};
    QScopedPointer<GridEditor> numericEditor {numbers.createEditor(&site)};

    // Both editors are loaded here because the first load makes the widget. After this the
    // accessors below return live widgets, and 5 fits the default numeric range.
    LiveEditors()
    {
        stringEditor->setEditValue(QStringLiteral("alpha"), false);
        numericEditor->setEditValue(5, false);
    }
    QLineEdit *lineEdit() const { return static_cast<QLineEdit *>(stringEditor->editWidget()); }
    QDoubleSpinBox *spinBox() const { return static_cast<QDoubleSpinBox *>(numericEditor->editWidget()); }
    // QDoubleSpinBox gives no public access to its line edit, so it is looked up as a child.
    QLineEdit *spinLineEdit() const { return spinBox()->findChild<QLineEdit *>(); }
};

struct LiveSetting
{
    const char *name;
    // Sets the value a widget is then checked for, also when the repository holds it already.
    std::function<void(LiveEditors &)> set;
    // Changes the widget behind the repository's back.
    std::function<void(LiveEditors &)> disturb;
    // Reads the widget and not the repository, since a setter that stores the value without
    // passing it on must fail.
    std::function<bool(LiveEditors &)> applied;
};

// A test row holds only an index into this table, because the functions themselves do not fit a
// data column. The data function and the test read the same list, so the index means the same
// entry in both.
const QList<LiveSetting> &liveSettings()
{
    // In each entry, disturb must leave the widget in a state that applied rejects, or the second
    // half of the test proves nothing. For the maximum, set gives 500, disturb puts 10, and
    // applied asks for 500 again. The doubles compared with == here are whole numbers or 0.25,
    // which binary floating point holds exactly.
    static const QList<LiveSetting> table = {
        {"input mask", [](LiveEditors &e) { e.strings.setInputMask(QStringLiteral("999")); },
            [](LiveEditors &e) { e.lineEdit()->setInputMask(QString()); },
            [](LiveEditors &e) { return e.lineEdit()->inputMask() == QStringLiteral("999"); }},
        {"echo mode", [](LiveEditors &e) { e.strings.setEchoMode(QLineEdit::Password); },
            [](LiveEditors &e) { e.lineEdit()->setEchoMode(QLineEdit::Normal); },
            [](LiveEditors &e) { return e.lineEdit()->echoMode() == QLineEdit::Password; }},
        {"max length", [](LiveEditors &e) { e.strings.setMaxLength(8); },
            [](LiveEditors &e) { e.lineEdit()->setMaxLength(100); },
            [](LiveEditors &e) { return e.lineEdit()->maxLength() == 8; }},
        {"maximum", [](LiveEditors &e) { e.numbers.setMaximum(500); },
            [](LiveEditors &e) { e.spinBox()->setMaximum(10); },
            [](LiveEditors &e) { return e.spinBox()->maximum() == 500; }},
        {"minimum", [](LiveEditors &e) { e.numbers.setMinimum(-20); },
            [](LiveEditors &e) { e.spinBox()->setMinimum(0); },
            [](LiveEditors &e) { return e.spinBox()->minimum() == -20; }},
        {"range", [](LiveEditors &e) { e.numbers.setRange(-5, 5); },
            [](LiveEditors &e) { e.spinBox()->setRange(0, 1); },
            [](LiveEditors &e) { return e.spinBox()->minimum() == -5 && e.spinBox()->maximum() == 5; }},
        {"prefix", [](LiveEditors &e) { e.numbers.setPrefix(QStringLiteral("$")); },
            [](LiveEditors &e) { e.spinBox()->setPrefix(QString()); },
            [](LiveEditors &e) { return e.spinBox()->prefix() == QStringLiteral("$"); }},
        {"suffix", [](LiveEditors &e) { e.numbers.setSuffix(QStringLiteral(" kg")); },
            [](LiveEditors &e) { e.spinBox()->setSuffix(QString()); },
            [](LiveEditors &e) { return e.spinBox()->suffix() == QStringLiteral(" kg"); }},
        {"decimals", [](LiveEditors &e) { e.numbers.setDecimals(4); },
            [](LiveEditors &e) { e.spinBox()->setDecimals(1); },
            [](LiveEditors &e) { return e.spinBox()->decimals() == 4; }},
        {"single step", [](LiveEditors &e) { e.numbers.setSingleStep(0.25); },
            [](LiveEditors &e) { e.spinBox()->setSingleStep(3); },
            [](LiveEditors &e) { return e.spinBox()->singleStep() == 0.25; }},
    };
    return table;
}

struct BaseSetting
{
    const char *name;
    std::function<void(GridEditorRepository &)> set;
    // Takes a plain QWidget because the same check runs on the widgets of three different kinds.
    std::function<bool(QWidget *)> applied;
};

const QList<BaseSetting> &baseSettings()
{
    static const QList<BaseSetting> table = {
        {"enabled", [](GridEditorRepository &r) { r.setEnabled(false); }, [](QWidget *w) { return !w->isEnabled(); }},
        {"transparent background", [](GridEditorRepository &r) { r.setTransparentBackground(false); },
            [](QWidget *w) {
                // The setting drives two attributes, and switching it off has to clear both; one
                // left behind fails the check.
                return !w->testAttribute(Qt::WA_NoSystemBackground) && !w->testAttribute(Qt::WA_OpaquePaintEvent);
            }},
        {"alignment", [](GridEditorRepository &r) { r.setAlignment(Qt::AlignLeft | Qt::AlignTop); },
            [](QWidget *w) {
                // Line edit and spin box share no base class with an alignment, so each is tried
                // in turn. What remains is taken for a CheckEdit without a check, which holds as
                // long as makeRepository() knows three kinds; a further kind needs its own branch
                // before the last line.
                if (auto *edit = qobject_cast<QLineEdit *>(w))
                    return edit->alignment() == (Qt::AlignLeft | Qt::AlignTop);
                if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
                    return spin->alignment() == (Qt::AlignLeft | Qt::AlignTop);
                return static_cast<CheckEdit *>(w)->alignment() == (Qt::AlignLeft | Qt::AlignTop);
            }},
    };
    return table;
}

} // namespace

// Needed for Kind to travel through a QVariant from the data row to QFETCH. The macro specialises
// a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Kind)

class tst_GridEditors : public QObject
{
    Q_OBJECT

private slots:
    void editingSignalsFireOnceEach_data();
    void editingSignalsFireOnceEach();
    void typingSetsModifiedAndALoadClearsIt_data();
    void typingSetsModifiedAndALoadClearsIt();
    void baseSettingsReachLiveWidgets_data();
    void baseSettingsReachLiveWidgets();

    void stringDefaults();
    void stringLoadKeepsTheUsersSelectionOnTheSameText_data();
    void stringLoadKeepsTheUsersSelectionOnTheSameText();
    void numericDefaults_data();
    void numericDefaults();
    void numericLoadSelectsWithAutoSelect_data();
    void numericLoadSelectsWithAutoSelect();
    void numericReturnWithoutChangeKeepsTheValue_data();
    void numericReturnWithoutChangeKeepsTheValue();
    void settersNotifyEveryTime_data();
    void settersNotifyEveryTime();
    void unchangedMaskKeepsTheUsersSelection_data();
    void unchangedMaskKeepsTheUsersSelection();
    void lineEditValidators_data();
    void lineEditValidators();
    void perKeystrokeValidationRunsTheHandlers_data();
    void perKeystrokeValidationRunsTheHandlers();

    void secretsArePaintedMasked_data();
    void secretsArePaintedMasked();
    void secretsShowNoToolTip_data();
    void secretsShowNoToolTip();
};

// The test sets permanence itself, so both states are covered for each kind whatever that kind
// starts with.
void tst_GridEditors::editingSignalsFireOnceEach_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("permanent");

    QTest::newRow("string") << StringKind << false;
    QTest::newRow("string, permanent") << StringKind << true;
    QTest::newRow("numeric") << NumericKind << false;
    QTest::newRow("numeric, permanent") << NumericKind << true;
    QTest::newRow("check box, not permanent") << CheckBoxKind << false;
    QTest::newRow("check box") << CheckBoxKind << true;
}

void tst_GridEditors::editingSignalsFireOnceEach()
{
    QFETCH(Kind, kind);
    QFETCH(bool, permanent);

    EditorFixture f;
    QScopedPointer<GridEditorRepositoryBase> repository(makeRepository(kind, f.view));
    repository->setPermanentEditor(permanent);
    TestEditorSite site(f.view, 1);
    QScopedPointer<GridEditor> editor(repository->createEditor(&site));
    GridEditor *const raw = editor.data();

    int started = 0;
    int stoping = 0;
    QPointer<QWidget> widgetSeen;
    connect(f.view, &GridViewBase::editorEditingStarted, this, [&](QObject *, EditorEventArgs *args) {
        // Counted before the comparisons, because a failing QCOMPARE returns from the lambda only:
        // the test is marked as failed, but the function around it runs on and still finds the
        // right count.
        ++started;
        QCOMPARE(args->editor(), raw);
        QCOMPARE(args->column(), f.view->column(1));
        // The widget is there already when editing is announced.
        widgetSeen = args->editor()->editWidget();
    });
    connect(f.view, &GridViewBase::editorEditingStoping, this, [&](QObject *, EditorEventArgs *args) {
        ++stoping;
        QCOMPARE(args->editor(), raw);
        // ... and still there when its end is.
        QVERIFY(args->editor()->editWidget());
    });

    QVERIFY(!editor->hasWidget());
    QCOMPARE(editor->editValue(), QVariant());
    // Loaded twice on purpose: the second load finds the widget in place and must not announce a
    // second start.
    editor->setEditValue(sampleValue(kind), false);
    editor->setEditValue(sampleValue(kind), false);
    QCOMPARE(started, 1);
    QVERIFY(widgetSeen);
    QCOMPARE(widgetSeen.data(), editor->editWidget());
    QCOMPARE(editor->viewWidget(), editor->editWidget());
    QVERIFY(widgetSeen->testAttribute(Qt::WA_DontShowOnScreen));
    QCOMPARE(widgetSeen->parent(), nullptr);

    editor->destroyWidget();
    QCOMPARE(stoping, permanent ? 0 : 1);
    QCOMPARE(editor->hasWidget(), permanent);
    QCOMPARE(widgetSeen.isNull(), !permanent);
    // Without a permanent editor the widget is gone by now. A further load makes another, so that
    // in both kinds of row the editor has a widget to take with it at the end.
    if (!permanent) {
        QCOMPARE(editor->editValue(), QVariant());
        editor->setEditValue(sampleValue(kind), false);
        QCOMPARE(started, 2);
        widgetSeen = editor->editWidget();
    }

    // The editor's end takes the widget with it, permanent or not.
    stoping = 0;
    editor.reset();
    QCOMPARE(stoping, 1);
    QVERIFY(widgetSeen.isNull());
    QVERIFY(repository->editors().isEmpty());
}

void tst_GridEditors::typingSetsModifiedAndALoadClearsIt_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("string") << StringKind;
    QTest::newRow("numeric") << NumericKind;
    QTest::newRow("check box") << CheckBoxKind;
}

void tst_GridEditors::typingSetsModifiedAndALoadClearsIt()
{
    QFETCH(Kind, kind);

    EditorFixture f;
    QScopedPointer<GridEditorRepositoryBase> repository(makeRepository(kind, f.view));
    TestEditorSite site(f.view, 0);
    QScopedPointer<GridEditor> editor(repository->createEditor(&site));
    QVERIFY(!editor->isModified());

    editor->setEditValue(sampleValue(kind), false);
    QVERIFY(!editor->isModified());
    // The later comparisons use what the editor gives back and not the sample, so a conversion on
    // the way in or out does not count as a change.
    const QVariant loaded = editor->editValue();

    typeInto(kind, editor->editWidget());
    QVERIFY(editor->isModified());
    QVERIFY(editor->editValue() != loaded);

    // The same sample again, but the widget holds the typed value by now, so this load has to
    // restore the old value as well as clear the flag.
    editor->setEditValue(sampleValue(kind), false);
    QVERIFY(!editor->isModified());
    QCOMPARE(editor->editValue(), loaded);

    // The caller may load a value as modified.
    editor->setEditValue(sampleValue(kind), true);
    QVERIFY(editor->isModified());

    editor->destroyWidget();
    QVERIFY(!editor->isModified());
}

void tst_GridEditors::baseSettingsReachLiveWidgets_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("setting");
    const QList<QPair<Kind, QString>> kinds
        = {{StringKind, "string"}, {NumericKind, "numeric"}, {CheckBoxKind, "check box"}};
    // Crosses three kinds with three settings, nine rows in all. A setting added to the table is
    // picked up here for each kind without further work.
    for (const auto &kind : kinds) {
        for (int i = 0; i < baseSettings().size(); ++i)
            QTest::addRow("%s, %s", qPrintable(kind.second), baseSettings().at(i).name) << kind.first << i;
    }
}

void tst_GridEditors::baseSettingsReachLiveWidgets()
{
    QFETCH(Kind, kind);
    QFETCH(int, setting);
    const BaseSetting &s = baseSettings().at(setting);

    EditorFixture f;
    QScopedPointer<GridEditorRepositoryBase> repository(makeRepository(kind, f.view));
    TestEditorSite site(f.view, 0);
    QScopedPointer<GridEditor> first(repository->createEditor(&site));
    QScopedPointer<GridEditor> second(repository->createEditor(&site));
    first->setEditValue(sampleValue(kind), false);
    second->setEditValue(sampleValue(kind), false);
    // Makes sure the setting is not in force beforehand; otherwise the checks after the setter
    // would pass even if it did nothing.
    QVERIFY(!s.applied(first->editWidget()));

    // One call on the repository has to reach both open editors, not just the one made last.
    s.set(*repository);
    QVERIFY(s.applied(first->editWidget()));
    QVERIFY(s.applied(second->editWidget()));

    // A widget made later starts with the setting.
    QScopedPointer<GridEditor> third(repository->createEditor(&site));
    third->setEditValue(sampleValue(kind), false);
    QVERIFY(s.applied(third->editWidget()));
}

void tst_GridEditors::stringDefaults()
{
    EditorFixture f;
    GridStringEditorRepository repository(f.view);
    QCOMPARE(repository.inputMask(), QString());
    QCOMPARE(repository.echoMode(), int(QLineEdit::Normal));
    QCOMPARE(repository.maxLength(), 32767);
    QCOMPARE(repository.editorActivationPolicy(), int(GridEditorRepository::DefaultActivation));
    QVERIFY(!repository.isPermanentEditor());

    TestEditorSite site(f.view, 0);
    QScopedPointer<GridEditor> editor(repository.createEditor(&site));
    editor->setEditValue(QStringLiteral("alpha"), false);
    auto *edit = qobject_cast<QLineEdit *>(editor->editWidget());
    QVERIFY(edit);
    QCOMPARE(edit->text(), QStringLiteral("alpha"));
    QCOMPARE(edit->maxLength(), 32767);
    QCOMPARE(edit->echoMode(), QLineEdit::Normal);
    QCOMPARE(edit->validator(), nullptr);
    // QLineEdit itself starts out aligned to the left, so this value shows that the editor's own
    // alignment reached the widget on the first load.
    QCOMPARE(edit->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    // Both attributes are on by default, the opposite of what the "transparent background" entry
    // checks after switching that setting off.
    QVERIFY(edit->testAttribute(Qt::WA_NoSystemBackground));
    QVERIFY(edit->testAttribute(Qt::WA_OpaquePaintEvent));
    QCOMPARE(editor->editValue(), QVariant(QStringLiteral("alpha")));
    // The type is checked separately because comparing two QVariants can convert between types and
    // so hide a difference.
    QCOMPARE(editor->editValue().type(), QVariant::String);
}

void tst_GridEditors::stringLoadKeepsTheUsersSelectionOnTheSameText_data()
{
    QTest::addColumn<bool>("autoSelect");
    QTest::addColumn<QString>("reload");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("cursor");

    // The test selects two characters from position 1 of "alpha", which gives "lp" with the cursor
    // at 3. Loading "alpha" again must leave that alone, auto select or not. A different text such
    // as "omega" puts the cursor at its end, 5, and is selected whole only with auto select.
    QTest::newRow("same text, auto select") << true << "alpha"
                                            << "lp" << 3;
    QTest::newRow("same text") << false << "alpha"
                               << "lp" << 3;
    QTest::newRow("new text, auto select") << true << "omega"
                                           << "omega" << 5;
    QTest::newRow("new text") << false << "omega"
                              << "" << 5;
}

void tst_GridEditors::stringLoadKeepsTheUsersSelectionOnTheSameText()
{
    QFETCH(bool, autoSelect);
    QFETCH(QString, reload);
    QFETCH(QString, selected);
    QFETCH(int, cursor);

    EditorFixture f;
    GridStringEditorRepository repository(f.view);
    repository.setAutoSelect(autoSelect);
    TestEditorSite site(f.view, 0);
    QScopedPointer<GridEditor> editor(repository.createEditor(&site));
    editor->setEditValue(QStringLiteral("alpha"), false);
    auto *edit = static_cast<QLineEdit *>(editor->editWidget());
    // The first load into a new widget already follows auto select, so the selection set next
    // replaces either the whole text or nothing.
    QCOMPARE(edit->selectedText(), autoSelect ? QStringLiteral("alpha") : QString());
    edit->setSelection(1, 2);

    editor->setEditValue(reload, false);
    QCOMPARE(edit->text(), reload);
    QCOMPARE(edit->selectedText(), selected);
    QCOMPARE(edit->cursorPosition(), cursor);
}

void tst_GridEditors::numericDefaults_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<double>("shown");
    QTest::addColumn<QString>("text");

    // The defaults are a range of 0 to 99.99 and two decimals. So 150 is cut to 99.99, -3.5 is
    // raised to 0, 12.346 is rounded to 12.35, and 7 is shown with its decimals filled up as 7.00.
    // A number given as text is converted before it is shown.
    QTest::newRow("above the maximum") << QVariant(150) << 99.99 << "99.99";
    QTest::newRow("below the minimum") << QVariant(-3.5) << 0.0 << "0.00";
    QTest::newRow("integer") << QVariant(7) << 7.0 << "7.00";
    QTest::newRow("rounded to two decimals") << QVariant(12.346) << 12.35 << "12.35";
    QTest::newRow("number as text") << QVariant(QStringLiteral("42.5")) << 42.5 << "42.50";
}

void tst_GridEditors::numericDefaults()
{
    QFETCH(QVariant, value);
    QFETCH(double, shown);
    QFETCH(QString, text);

    EditorFixture f;
    GridNumericEditorRepository repository(f.view);
    QCOMPARE(repository.maximum(), 99.99);
    QCOMPARE(repository.minimum(), 0.0);
    QCOMPARE(repository.decimals(), 2);
    QCOMPARE(repository.singleStep(), 1.0);
    // Neither bound is -1 by default, so a range() that left an argument unwritten would be
    // noticed.
    double minimum = -1;
    double maximum = -1;
    repository.range(minimum, maximum);
    QCOMPARE(minimum, 0.0);
    QCOMPARE(maximum, 99.99);

    TestEditorSite site(f.view, 0);
    QScopedPointer<GridEditor> editor(repository.createEditor(&site));
    editor->setEditValue(value, false);
    auto *spin = qobject_cast<QDoubleSpinBox *>(editor->editWidget());
    QVERIFY(spin);
    QCOMPARE(spin->value(), shown);
    QCOMPARE(spin->text(), text);
    QCOMPARE(spin->singleStep(), 1.0);
    // The editor gives back a double whatever type was loaded, here also an int or a string.
    QCOMPARE(editor->editValue().type(), QVariant::Double);
    QCOMPARE(editor->editValue().toDouble(), shown);
    // Cutting or rounding a value while loading it is no edit: 150 becomes 99.99 and the editor
    // still counts as unmodified.
    QVERIFY(!editor->isModified());
}

void tst_GridEditors::numericLoadSelectsWithAutoSelect_data()
{
    QTest::addColumn<bool>("autoSelect");
    QTest::addColumn<QVariant>("first");
    QTest::addColumn<QVariant>("reload");
    QTest::addColumn<QString>("selected");

    QTest::newRow("a value, auto select") << true << QVariant(36.4) << QVariant(12) << "12.00";
    // A new spin box already stands at 0, so loading 0 changes nothing in it and emits no
    // valueChanged. The row checks that the selection does not depend on that signal.
    QTest::newRow("zero, the box's own default, auto select") << true << QVariant(0) << QVariant(0) << "0.00";
    QTest::newRow("a value") << false << QVariant(36.4) << QVariant(12) << "";
}

// With auto select, a loaded value is selected whole so that typing replaces it.
void tst_GridEditors::numericLoadSelectsWithAutoSelect()
{
    QFETCH(bool, autoSelect);
    QFETCH(QVariant, first);
    QFETCH(QVariant, reload);
    QFETCH(QString, selected);

    EditorFixture f;
    GridNumericEditorRepository repository(f.view);
    repository.setAutoSelect(autoSelect);
    TestEditorSite site(f.view, 0);
    QScopedPointer<GridEditor> editor(repository.createEditor(&site));
    editor->setEditValue(first, false);
    auto *spin = qobject_cast<QDoubleSpinBox *>(editor->editWidget());
    QVERIFY(spin);
    QLineEdit *edit = spin->findChild<QLineEdit *>();
    QCOMPARE(edit->selectedText(), autoSelect ? spin->text() : QString());
    // Clears what the first load selected, so a selection found after the second load can only
    // come from that load.
    edit->deselect();

    editor->setEditValue(reload, false);
    QCOMPARE(spin->value(), reload.toDouble());
    // The same value again keeps what the user selected.
    QCOMPARE(edit->selectedText(), first == reload ? QString() : selected);
}

void tst_GridEditors::numericReturnWithoutChangeKeepsTheValue_data()
{
    QTest::addColumn<QVariant>("loaded");
    QTest::addColumn<QString>("typed"); // empty: nothing typed
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("empty cell, Return") << QVariant() << "" << false << QVariant();
    QTest::newRow("zero, Return") << QVariant(0) << "" << false << QVariant(0.0);
    QTest::newRow("a value, Return") << QVariant(36.4) << "" << false << QVariant(36.4);
    QTest::newRow("empty cell, 0 typed") << QVariant() << "0" << true << QVariant(0.0);
    QTest::newRow("empty cell, 5 typed") << QVariant() << "5" << true << QVariant(5.0);
    // Typing counts even if the number ends up the same: the cell held 36.4, the user typed 36.4,
    // and the editor is modified.
    QTest::newRow("a value, the same typed") << QVariant(36.4) << "36.4" << true << QVariant(36.4);
}

// Return in a box the user did not touch is no edit: an empty cell stays empty
// rather than becoming the box's 0. What the user types counts, even a 0.
void tst_GridEditors::numericReturnWithoutChangeKeepsTheValue()
{
    QFETCH(QVariant, loaded);
    QFETCH(QString, typed);
    QFETCH(bool, modified);
    QFETCH(QVariant, value);

    EditorFixture f;
    GridNumericEditorRepository repository(f.view);
    TestEditorSite site(f.view, 0);
    QScopedPointer<GridEditor> editor(repository.createEditor(&site));
    editor->setEditValue(loaded, false);
    auto *spin = qobject_cast<QDoubleSpinBox *>(editor->editWidget());
    QVERIFY(spin);
    if (!typed.isEmpty()) {
        // Without this the digits would be inserted into the number on display instead of
        // replacing it.
        spin->selectAll();
        QTest::keyClicks(spin, typed);
    }
    // Return makes the spin box read its text as a value, so a typed 5 becomes 5.0. With nothing
    // typed, the same reading of the text must leave the flag alone.
    QTest::keyClick(spin, Qt::Key_Return);
    QCOMPARE(editor->isModified(), modified);
    // The value is compared only for an edit; for an untouched box it is the flag that says there
    // is nothing to take over.
    if (modified)
        QCOMPARE(editor->editValue().toDouble(), value.toDouble());
}

void tst_GridEditors::settersNotifyEveryTime_data()
{
    QTest::addColumn<int>("setting");
    for (int i = 0; i < liveSettings().size(); ++i)
        QTest::newRow(liveSettings().at(i).name) << i;
}

void tst_GridEditors::settersNotifyEveryTime()
{
    QFETCH(int, setting);
    const LiveSetting &s = liveSettings().at(setting);

    LiveEditors e;
    // For the max length the steps run 8 in the repository and the widget, then 100 in the widget
    // alone, then 8 set once more. A setter that returned early on an equal value would leave the
    // widget at 100.
    s.set(e);
    QVERIFY(s.applied(e));
    // Setting the value the repository already holds still reaches the widget.
    s.disturb(e);
    // Confirms that the disturbance took hold; without it the last check would pass on the effect
    // of the first call.
    QVERIFY(!s.applied(e));
    s.set(e);
    QVERIFY(s.applied(e));
}

void tst_GridEditors::unchangedMaskKeepsTheUsersSelection_data()
{
    QTest::addColumn<QString>("mask");
    // The first two rows mean the same mask, since QLineEdit takes a space as the blank when the
    // mask names none. They check that the two spellings are both recognised as unchanged; the
    // third names a blank of its own.
    QTest::newRow("space as blank") << "999999";
    QTest::newRow("space as blank, spelled out") << "999999; ";
    QTest::newRow("own blank") << "999999;_";
}

void tst_GridEditors::unchangedMaskKeepsTheUsersSelection()
{
    QFETCH(QString, mask);

    // Setting a mask again would put the cursor back to the start.
    LiveEditors e;
    e.strings.setInputMask(mask);
    e.stringEditor->setEditValue(QStringLiteral("1234"), false);
    // Two characters from position 1 of "1234" are "23", with the cursor after them and away from
    // the start, where a renewed mask would put it.
    e.lineEdit()->setSelection(1, 2);

    // A different setting is changed here, and the mask has to come through that change without
    // being set on the widget again. The limit of 20 leaves room for the six places of the mask.
    e.strings.setMaxLength(20);
    QCOMPARE(e.lineEdit()->selectedText(), QStringLiteral("23"));
    // Only the four characters that were loaded are compared, which leaves out whatever the text
    // holds for the two unfilled places of the mask.
    QCOMPARE(e.lineEdit()->text().left(4), QStringLiteral("1234"));
}

void tst_GridEditors::lineEditValidators_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("validateOnPost");
    QTest::addColumn<bool>("userValidator");
    QTest::addColumn<bool>("userValidatorTakenAway");
    QTest::addColumn<QString>("expected");

    QTest::newRow("string, on commit") << StringKind << true << false << false << "none";
    // Validation per keystroke needs a validator on the line edit that runs while the user types.
    // With validation on commit a string editor has none, while a numeric one keeps the validator
    // its spin box brought along.
    QTest::newRow("string, per keystroke") << StringKind << false << false << false << "built-in";
    QTest::newRow("string, application's") << StringKind << true << true << false << "application";
    QTest::newRow("string, application's taken away") << StringKind << true << true << true << "none";
    QTest::newRow("string, application's taken away, per keystroke")
        << StringKind << false << true << true << "built-in";
    QTest::newRow("numeric, on commit") << NumericKind << true << false << false << "spin box's";
    QTest::newRow("numeric, per keystroke") << NumericKind << false << false << false << "built-in";
    QTest::newRow("numeric, application's") << NumericKind << true << true << false << "application";
    QTest::newRow("numeric, application's taken away") << NumericKind << true << true << true << "application";
    QTest::newRow("numeric, application's taken away, per keystroke")
        << NumericKind << false << true << true << "built-in";
}

void tst_GridEditors::lineEditValidators()
{
    QFETCH(Kind, kind);
    QFETCH(bool, validateOnPost);
    QFETCH(bool, userValidator);
    QFETCH(bool, userValidatorTakenAway);
    QFETCH(QString, expected);

    LiveEditors e;
    // The two repository types have no conversion to each other, so both sides of the conditional
    // are cast to their common base.
    GridEditorRepository *repository = kind == StringKind ? static_cast<GridEditorRepository *>(&e.strings)
                                                          : static_cast<GridEditorRepository *>(&e.numbers);
    QLineEdit *edit = kind == StringKind ? e.lineEdit() : e.spinLineEdit();
    // Fetched before a setting is touched, while the line edit still has the validator the spin
    // box gave it. It is checked against null so that the later pointer comparison cannot succeed
    // on two null pointers.
    const QValidator *spinBoxOwn = e.spinLineEdit()->validator();
    QVERIFY(spinBoxOwn);

    // The settings change while the widgets are live.
    QIntValidator application;
    // Each step works on the open widget, one after the other, so a row with both flags set first
    // gives the editor the application's validator and then passes null.
    if (userValidator)
        repository->setValidator(&application);
    if (userValidatorTakenAway)
        repository->setValidator(nullptr);
    repository->setValidateOnPost(validateOnPost);

    // The comparisons below are between pointers: it has to be the very object expected, not just
    // one of the same type.
    const QValidator *validator = edit->validator();
    if (expected == "none")
        QCOMPARE(validator, nullptr);
    else if (expected == "application")
        QCOMPARE(validator, &application);
    else if (expected == "spin box's")
        QCOMPARE(validator, spinBoxOwn);
    else
        QCOMPARE(validator, GridEditorRepositoryPrivate::get(repository)->editValidator());
    // The comparison above shows only that the widget uses the object held by the repository's
    // private part. The cast adds that this object is a GridEditorValidator.
    if (expected == "built-in")
        QVERIFY(dynamic_cast<const GridEditorValidator *>(validator));
}

void tst_GridEditors::perKeystrokeValidationRunsTheHandlers_data()
{
    QTest::addColumn<bool>("validateOnPost");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("handlerCalls");

    QTest::newRow("on commit") << true << "abxc" << 0;
    // The keys a, b, x, c lead to four checks: "a", "ab", "abx" and "abc". The handler refuses
    // "abx", so the x never stays in the text and c follows b. On commit nothing is checked while
    // typing, and the text keeps its x.
    QTest::newRow("per keystroke") << false << "abc" << 4;
}

void tst_GridEditors::perKeystrokeValidationRunsTheHandlers()
{
    QFETCH(bool, validateOnPost);
    QFETCH(QString, text);
    QFETCH(int, handlerCalls);

    EditorFixture f;
    GridStringEditorRepository repository(f.view);
    repository.setValidateOnPost(validateOnPost);
    int calls = 0;
    connect(&repository, &GridEditorRepository::validateValue, this, [&](QVariant &value, int &code, QString &) {
        ++calls;
        // A code other than 0 refuses the value. The handler sets it only for text with an x and
        // otherwise leaves it as it came.
        if (value.toString().contains(QLatin1Char('x')))
            code = 1;
    });
    TestEditorSite site(f.view, 0);
    QScopedPointer<GridEditor> editor(repository.createEditor(&site));
    // The handler is connected by now, so the expected count of 4 also says that loading the empty
    // text makes no call.
    editor->setEditValue(QString(), false);

    QTest::keyClicks(editor->editWidget(), QStringLiteral("abxc"));
    QCOMPARE(editor->editValue().toString(), text);
    QCOMPARE(calls, handlerCalls);
}

void tst_GridEditors::secretsArePaintedMasked_data()
{
    // The echo mode travels as an int because the repository's setter and getter use that type.
    QTest::addColumn<int>("echoMode");
    QTest::addColumn<bool>("masked");

    QTest::newRow("normal") << int(QLineEdit::Normal) << false;
    QTest::newRow("password") << int(QLineEdit::Password) << true;
    QTest::newRow("password echo on edit") << int(QLineEdit::PasswordEchoOnEdit) << true;
    QTest::newRow("no echo") << int(QLineEdit::NoEcho) << true;
}

void tst_GridEditors::secretsArePaintedMasked()
{
    QFETCH(int, echoMode);
    QFETCH(bool, masked);

    EditorFixture f;
    GridStringEditorRepository secrets(f.view);
    secrets.setEchoMode(echoMode);
    GridStringEditorRepository plain(f.view);
    TestEditorSite site(f.view, 0);
    QScopedPointer<GridEditor> secret(secrets.createEditor(&site));
    QScopedPointer<GridEditor> reference(plain.createEditor(&site));
    const QString password = QStringLiteral("hunter2");
    // Only setValue() is called in this test and not setEditValue(), so the masking checked here
    // is that of the painted cell, not what a QLineEdit does by itself.
    secret->setValue(password);

    // One option serves the three paintings, so the images can differ only through the editor and
    // its text, not through font or size.
    const GridCellStyleOption option = cellOption(&f.grid, QRect(0, 0, 200, 20), crispFont());
    const QImage painted = paintEditor(secret.data(), option);

    // What a plain column paints for the text in clear, and for one mask character per character.
    reference->setValue(password);
    const QImage clear = paintEditor(reference.data(), option);
    // Asked from the style and not written down here, because the mask character depends on the
    // style and may depend on the font in the option.
    const QChar mask(f.grid.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &option, &f.grid));
    // A space would make the masked reference image empty, and masking could no longer be told
    // from painting nothing.
    QVERIFY(mask != QLatin1Char(' '));
    // Seven characters in the password give seven mask characters.
    reference->setValue(QString(password.size(), mask));
    const QImage dots = paintEditor(reference.data(), option);
    // If the two references looked the same, the comparisons below would pass for masked and clear
    // text alike.
    QVERIFY(clear != dots);

    // Password and PasswordEchoOnEdit give the same picture, because a painted cell is not being
    // edited. NoEcho is checked by counting inked pixels, since not even the length of the text
    // may show.
    if (!masked)
        QCOMPARE(painted, clear);
    else if (echoMode == QLineEdit::NoEcho)
        QCOMPARE(inkedPixels(painted), 0);
    else
        QCOMPARE(painted, dots);
}

void tst_GridEditors::secretsShowNoToolTip_data()
{
    // The "masked" column carries over unchanged: a mode that masks the painted text must also
    // keep it out of the tool tip.
    secretsArePaintedMasked_data();
}

void tst_GridEditors::secretsShowNoToolTip()
{
    QFETCH(int, echoMode);
    QFETCH(bool, masked);

    EditorFixture f;
    GridStringEditorRepository repository(f.view);
    repository.setEchoMode(echoMode);
    TestEditorSite site(f.view, 0);
    QScopedPointer<GridEditor> editor(repository.createEditor(&site));
    // Much too long for the cell of 40 pixels used below, so the tool tip has a reason to appear.
    // The Normal row expects the full phrase, which shows that the mouse event does lead to a tool
    // tip and gives the empty result of the other rows its meaning.
    const QString secret = QStringLiteral("a rather long secret phrase that cannot fit");
    editor->setValue(secret);
    paintEditor(editor.data(), cellOption(&f.grid, QRect(0, 0, 40, 20), crispFont()));

    // The point lies inside the rectangle that was just painted, 40 by 20 from the origin.
    editor->mouseOverEvent(QPoint(3, 3));
    // The tool tip is read from the grid itself, as that is the widget the editor sets it on.
    QCOMPARE(f.grid.toolTip(), masked ? QString() : secret);
}

TVL_TEST_MAIN(tst_GridEditors)
#include "tst_grideditors.moc"
