/*
 * Runs the widget life cycle of GridEditor through a minimal spin box editor that logs the calls
 * the base makes into a list held by its repository. A value goes in with setEditValue(), which
 * makes the widget on the first load, and editing ends with destroyWidget() or with the editor
 * itself. Listeners on the view's signals append to the same list, so one comparison checks the
 * order of factory, announcement, settings and value. The editor is declared after the repository
 * and the site it points to, so that it is destroyed before them.
 */
#include "../core/editorfixture.h"

#include "editoreventargs.h"
#include "grideditor.h"
#include "grideditorrepositorybase.h"
#include "testsupport.h"

#include <QPointer>
#include <QSpinBox>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// An editor written on the base the way a new editor kind is: a widget
// factory and its value code, nothing of the life cycle. It logs the calls
// the base makes, so the order can be checked.
class SpinEditor : public GridEditor
{
public:
    SpinEditor(GridEditorRepository *repository, GridEditorSite *site, QStringList *log)
        : GridEditor(repository, site)
        , log(log)
    {
    }

    // Borrowed from the repository that made the editor, so the repository has to outlive it.
    QStringList *log;
    bool updatesDisabledInLoad = false;

    // An invalid QVariant stands for "no widget", which keeps that state apart from a box that
    // holds 0.
    QVariant editValue() const override { return spinBox() ? QVariant(spinBox()->value()) : QVariant(); }
    void applyRepository() override
    {
        log->append(QStringLiteral("apply"));
        applyEnabled();
    }

protected:
    QWidget *createWidget() override
    {
        log->append(QStringLiteral("create"));
        auto *box = new QSpinBox;
        // Connected before the first load, so the setValue() in loadValue() reaches markModified()
        // as well: loading 3 into a fresh box at 0 emits valueChanged. The tests that expect an
        // unmodified editor after a load therefore check that the base lets the argument of
        // setEditValue() win over this signal.
        connect(box, qOverload<int>(&QSpinBox::valueChanged), this, &SpinEditor::markModified);
        return box;
    }
    void loadValue(const QVariant &value, bool created) override
    {
        log->append(created ? QStringLiteral("load new") : QStringLiteral("load"));
        // Sampled during the load because the attribute is off again once setEditValue() returns;
        // afterwards there would be nothing left to see.
        updatesDisabledInLoad = widget()->testAttribute(Qt::WA_UpdatesDisabled);
        spinBox()->setValue(value.toInt());
    }

private:
    // The cast holds because createWidget() makes nothing but a QSpinBox. Without a widget the
    // result is null, which editValue() tests for.
    QSpinBox *spinBox() const { return static_cast<QSpinBox *>(widget()); }
};

class SpinRepository : public GridEditorRepositoryBase
{
public:
    using GridEditorRepositoryBase::GridEditorRepositoryBase;

    QStringList log;

    // The caller owns the editor, while the repository lists it in editors() until it is deleted.
    // The editor gets the address of this repository's log, so two editors of one repository would
    // write into one list.
    GridEditor *createEditor(GridEditorSite *site) override { return new SpinEditor(this, site, &log); }
};

// Counts the view's editing announcements and logs them into the repository's
// log; the connections end with this object.
struct Announcements
{
    // Receiver of both connections. Where this object is declared after the editor, it is
    // destroyed first, and an end announced by the editor's destructor no longer reaches lambdas
    // that write into these counters.
    QObject context;
    int started = 0;
    int stoping = 0;
    QPointer<QWidget> widgetAtStart;
    // Stays false if no end is announced, which is the result the permanent row expects.
    bool widgetAtStop = false;

    Announcements(GridViewBase *view, SpinRepository *repository)
    {
        QObject::connect(view, &GridViewBase::editorEditingStarted, &context, [=](QObject *, EditorEventArgs *args) {
            ++started;
            widgetAtStart = args->editor()->editWidget();
            repository->log.append(QStringLiteral("started"));
        });
        QObject::connect(view, &GridViewBase::editorEditingStoping, &context, [=](QObject *, EditorEventArgs *args) {
            ++stoping;
            widgetAtStop = args->editor()->editWidget() && args->editor()->hasWidget();
            repository->log.append(QStringLiteral("stoping"));
        });
    }
};

} // namespace

class tst_GridEditorBase : public QObject
{
    Q_OBJECT

private slots:
    void firstLoadMakesAndAnnouncesTheWidget();
    void userChangeSetsModifiedAndALoadTakesTheArgument();
    void endOfEditingDeletesOrKeepsTheWidget_data();
    void endOfEditingDeletesOrKeepsTheWidget();
    void editorEndTakesTheWidget_data();
    void editorEndTakesTheWidget();
    void editorWithoutFactoryOnlyPaints();
};

void tst_GridEditorBase::firstLoadMakesAndAnnouncesTheWidget()
{
    EditorFixture f;
    SpinRepository repository(f.view);
    TestEditorSite site(f.view, 1);
    QScopedPointer<GridEditor> editor(repository.createEditor(&site));
    GridEditor *const raw = editor.data();
    Announcements seen(f.view, &repository);
    QObject *announcedBy = nullptr;
    QPointer<GridColumnBase> announcedColumn;
    GridEditor *announcedEditor = nullptr;
    connect(f.view, &GridViewBase::editorEditingStarted, &seen.context, [&](QObject *sender, EditorEventArgs *args) {
        announcedBy = sender;
        announcedColumn = args->column();
        announcedEditor = args->editor();
    });

    // Creating an editor does not call the factory. The widget comes with the first load, and
    // until then the accessors give null and the log stays empty.
    QVERIFY(!editor->hasWidget());
    QCOMPARE(editor->editWidget(), nullptr);
    QCOMPARE(editor->viewWidget(), nullptr);
    QCOMPARE(editor->editValue(), QVariant());
    QVERIFY(repository.log.isEmpty());

    editor->setEditValue(7, false);
    // The widget exists when editing is announced, and the settings reach it before the value does.
    QCOMPARE(repository.log,
        QStringList({QStringLiteral("create"), QStringLiteral("started"), QStringLiteral("apply"),
            QStringLiteral("load new")}));
    QCOMPARE(seen.started, 1);
    QCOMPARE(announcedBy, static_cast<QObject *>(f.view));
    QCOMPARE(announcedEditor, raw);
    QCOMPARE(announcedColumn.data(), f.view->column(1));
    QVERIFY(editor->hasWidget());
    auto *box = qobject_cast<QSpinBox *>(editor->editWidget());
    QVERIFY(box);
    QCOMPARE(seen.widgetAtStart.data(), box);
    QCOMPARE(editor->viewWidget(), box);
    QCOMPARE(box->parent(), nullptr);
    QVERIFY(box->testAttribute(Qt::WA_DontShowOnScreen));
    QCOMPARE(editor->editValue(), QVariant(7));
    QVERIFY(static_cast<SpinEditor *>(raw)->updatesDisabledInLoad);
    QVERIFY(!box->testAttribute(Qt::WA_UpdatesDisabled));

    // A later load reuses the widget and announces nothing.
    repository.log.clear();
    editor->setEditValue(9, false);
    QCOMPARE(repository.log, QStringList({QStringLiteral("apply"), QStringLiteral("load")}));
    QCOMPARE(seen.started, 1);
    QCOMPARE(editor->editWidget(), box);
    QCOMPARE(editor->editValue(), QVariant(9));
    QVERIFY(!box->testAttribute(Qt::WA_UpdatesDisabled));

    // Settings pushed while editing reach the live widget through the kind's applyRepository().
    repository.setEnabled(false);
    QVERIFY(!box->isEnabled());
}

void tst_GridEditorBase::userChangeSetsModifiedAndALoadTakesTheArgument()
{
    EditorFixture f;
    SpinRepository repository(f.view);
    TestEditorSite site(f.view, 0);
    QScopedPointer<GridEditor> editor(repository.createEditor(&site));
    QVERIFY(!editor->isModified());

    editor->setEditValue(3, false);
    // Loading changes the box's value, which is not a change by the user.
    QVERIFY(!editor->isModified());
    // One step up from 3 gives 4, through the same valueChanged signal that a load sets off. Only
    // the way in differs, and this one has to count as a change.
    QTest::keyClick(editor->editWidget(), Qt::Key_Up);
    QCOMPARE(editor->editValue(), QVariant(4));
    QVERIFY(editor->isModified());

    // The box goes from 4 back to 3 and emits valueChanged again, yet the flag ends up false. With
    // true as the argument, the next load ends up modified.
    editor->setEditValue(3, false);
    QVERIFY(!editor->isModified());
    editor->setEditValue(5, true);
    QVERIFY(editor->isModified());

    editor->destroyWidget();
    QVERIFY(!editor->isModified());
}

void tst_GridEditorBase::endOfEditingDeletesOrKeepsTheWidget_data()
{
    QTest::addColumn<bool>("permanent");
    QTest::newRow("widget goes") << false;
    QTest::newRow("permanent editor") << true;
}

void tst_GridEditorBase::endOfEditingDeletesOrKeepsTheWidget()
{
    QFETCH(bool, permanent);

    EditorFixture f;
    SpinRepository repository(f.view);
    repository.setPermanentEditor(permanent);
    TestEditorSite site(f.view, 0);
    QScopedPointer<GridEditor> editor(repository.createEditor(&site));
    Announcements seen(f.view, &repository);
    editor->setEditValue(3, true);
    QPointer<QWidget> first = editor->editWidget();
    QVERIFY(first);

    editor->destroyWidget();
    QVERIFY(!editor->isModified());
    QCOMPARE(seen.stoping, permanent ? 0 : 1);
    // The end is announced while the widget is still there.
    QCOMPARE(seen.widgetAtStop, !permanent);
    QCOMPARE(first.isNull(), !permanent);
    QCOMPARE(editor->hasWidget(), permanent);
    QCOMPARE(editor->editValue(), permanent ? QVariant(3) : QVariant());

    // The next load makes a new widget where the last one went, and keeps a permanent one.
    repository.log.clear();
    editor->setEditValue(6, false);
    // The first load announced one start. Without a permanent editor the widget was deleted in
    // between, so this load makes and announces a second one: 2. A permanent editor still has its
    // first widget and stays at 1.
    QCOMPARE(seen.started, permanent ? 1 : 2);
    QCOMPARE(repository.log.contains(QStringLiteral("create")), !permanent);
    QCOMPARE(editor->editValue(), QVariant(6));
    if (permanent)
        QCOMPARE(editor->editWidget(), first.data());
}

void tst_GridEditorBase::editorEndTakesTheWidget_data()
{
    // The same two rows serve both tests, since each needs only the "permanent" column.
    endOfEditingDeletesOrKeepsTheWidget_data();
}

void tst_GridEditorBase::editorEndTakesTheWidget()
{
    QFETCH(bool, permanent);

    EditorFixture f;
    SpinRepository repository(f.view);
    repository.setPermanentEditor(permanent);
    TestEditorSite site(f.view, 0);
    QScopedPointer<GridEditor> editor(repository.createEditor(&site));
    Announcements seen(f.view, &repository);
    editor->setEditValue(3, false);
    QPointer<QWidget> widget = editor->editWidget();
    // Checked before the editor goes, so that the empty list further down shows a removal and not
    // a list that was never filled.
    QCOMPARE(repository.editors().size(), 1);

    // Permanent or not, the widget goes with its editor, announced while it still exists.
    editor.reset();
    QCOMPARE(seen.stoping, 1);
    QVERIFY(seen.widgetAtStop);
    QVERIFY(widget.isNull());
    QVERIFY(repository.editors().isEmpty());

    // An editor that never loaded announces nothing.
    QScopedPointer<GridEditor> idle(repository.createEditor(&site));
    idle.reset();
    QCOMPARE(seen.stoping, 1);
}

void tst_GridEditorBase::editorWithoutFactoryOnlyPaints()
{
    // The base's own factory makes no widget: such an editor stays in the painting state.
    class PaintingEditor : public GridEditor
    {
    public:
        using GridEditor::GridEditor;
        QVariant editValue() const override { return QVariant(); }
    };

    EditorFixture f;
    SpinRepository repository(f.view);
    TestEditorSite site(f.view, 0);
    Announcements seen(f.view, &repository);
    PaintingEditor editor(&repository, &site);
    // Loaded as modified on purpose: with no widget there is no editing, so the flag must stay
    // false in spite of the argument. Ending the editing afterwards has nothing to delete and
    // announces nothing.
    editor.setEditValue(3, true);
    QVERIFY(!editor.hasWidget());
    QCOMPARE(editor.editWidget(), nullptr);
    QVERIFY(!editor.isModified());
    editor.destroyWidget();
    QCOMPARE(seen.started, 0);
    QCOMPARE(seen.stoping, 0);
}

TVL_TEST_MAIN(tst_GridEditorBase)
#include "tst_grideditorbase.moc"
