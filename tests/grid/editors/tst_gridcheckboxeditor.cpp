/*
 * Drives the check box editor on its own and inside a grid window. The stand-alone tests create an
 * editor from a repository for a test site, load a value with setEditValue and read back the box
 * state, the edit value and the modified flag. The grid tests host the editor's widget in an
 * EmbedCell, show the window through ShownGrid, and send mouse and key events to the grid rather
 * than to the box. In both, the repository outlives its editors, and a setting changed on it while
 * an editor is live must reach that editor's widget.
 */
#include "../core/editorfixture.h"
#include "grideditorrepository.h"

#include "checkedit.h"
#include "gridcheckboxeditor.h"
#include "gridcheckboxeditorrepository.h"
#include "gridembedwidgetgraphic.h"
#include "gridstringeditorrepository.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// A cell of the grid that hosts its editor's widget, as the table view's cells do.
class EmbedCell : public GridEmbedWidgetGraphic, public GridEditorSite
{
public:
    EmbedCell(GridViewBase *view, const QRect &rect, int columnIndex)
        : GridEmbedWidgetGraphic(view->grid(), view->viewGraphic(), rect)
        , view(view)
        , index(columnIndex)
    {
    }
    ~EmbedCell() override
    {
        // The base class lets go of the widget first, so it holds no pointer to it while the
        // editor that supplied it is being deleted.
        setWidget(nullptr);
        delete editor;
    }

    GridViewBase *view;
    int index;
    GridEditor *editor = nullptr; // owned

    // Call this once per cell. It overwrites the owning editor pointer without deleting an earlier
    // editor. The value is loaded before the widget is asked for, so the cell hosts a widget that
    // already shows it.
    void load(GridEditorRepository *repository, const QVariant &value)
    {
        editor = repository->createEditor(this);
        editor->setEditValue(value, false);
        setWidget(editor->editWidget());
    }

    using GridEmbedWidgetGraphic::update;
    void repaint() override { GridEmbedWidgetGraphic::repaint(); }
    // The flag is dropped: true and false both end in the same plain update of the cell. Declaring
    // this overload would hide the base class's update functions, which is why they are brought
    // back by the using line above.
    void update(bool) override { GridEmbedWidgetGraphic::update(); }
    QPoint globalPosition() const override { return mapToGlobal(QPoint()); }
    ModelDataBinding *dataBinding() const override { return view->column(index)->dataBinding(); }
    int columnIndex() const override { return index; }
    // The cell becomes the grid's focus primitive before the base class handles the press, so keys
    // typed after a click are meant for this cell.
    void mousePressEvent(const QPoint &point, QMouseEvent *event) override
    {
        site()->setFocusPrimitive(this, Qt::MouseFocusReason);
        GridEmbedWidgetGraphic::mousePressEvent(point, event);
    }
};

struct ShownGrid : EditorFixture
{
    // Returns false when the window is not exposed or not activated within Qt Test's default
    // timeout. Activation is requested only after exposure, and callers wrap the call in QVERIFY
    // because their key events need an active window.
    bool show()
    {
        grid.resize(300, 200);
        grid.show();
        if (!QTest::qWaitForWindowExposed(&grid))
            return false;
        grid.activateWindow();
        return QTest::qWaitForWindowActive(&grid);
    }
};

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the test of the same name and runs before it. The class keeps no members, so each test builds
// its own fixture and repository.
class tst_GridCheckBoxEditor : public QObject
{
    Q_OBJECT

private slots:
    void repositoryDefaults();
    void loadFollowsTheCaseTable_data();
    void loadFollowsTheCaseTable();
    void spaceTogglesAndSetsModified_data();
    void spaceTogglesAndSetsModified();
    void tristateChangeReachesLiveBoxes();
    void placementFollowsTheAlignment_data();
    void placementFollowsTheAlignment();
    void checkEditPlacesItsBoxOnResize();

    void spaceInTheGridTogglesTheEmbeddedBox();
    void clickInTheGridTogglesTheEmbeddedBox();
    void typingInTheGridModifiesTheEmbeddedLineEdit();
};

void tst_GridCheckBoxEditor::repositoryDefaults()
{
    EditorFixture f;
    // Locals are destroyed in reverse order, so the repository goes before the fixture that holds
    // its view. The other tests keep the same order, with editors declared after the repository.
    GridCheckBoxEditorRepository repository(f.view);
    QVERIFY(!repository.isTristate());
    QVERIFY(repository.isPermanentEditor());
    QCOMPARE(repository.editorActivationPolicy(), int(GridEditorRepository::AlwaysActive));
    // 0x84 is 0x80 | 0x04, Qt's AlignVCenter and AlignHCenter, so the box sits in the middle of
    // its cell by default. The bare CheckEdit below must start with the same value.
    QCOMPARE(int(repository.alignment()), 0x84);
    QVERIFY(repository.isEnabled());

    CheckEdit edit;
    QCOMPARE(int(edit.alignment()), 0x84);
    QCOMPARE(edit.checkBox()->parent(), &edit);
}

void tst_GridCheckBoxEditor::loadFollowsTheCaseTable_data()
{
    QTest::addColumn<bool>("tristate");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("state");
    QTest::addColumn<QVariant>("editValue");

    // With three states only the numbers 1 and 2 select a state. Anything else in these rows, even
    // 7 or the text "true", falls back to unchecked and reads back as the int 0.
    QTest::newRow("tristate, 1") << true << QVariant(1) << int(Qt::PartiallyChecked) << QVariant(1);
    QTest::newRow("tristate, 2") << true << QVariant(2) << int(Qt::Checked) << QVariant(2);
    QTest::newRow("tristate, 7") << true << QVariant(7) << int(Qt::Unchecked) << QVariant(0);
    QTest::newRow("tristate, \"true\"") << true << QVariant("true") << int(Qt::Unchecked) << QVariant(0);
    QTest::newRow("tristate, 0") << true << QVariant(0) << int(Qt::Unchecked) << QVariant(0);
    QTest::newRow("tristate, \"false\"") << true << QVariant("false") << int(Qt::Unchecked) << QVariant(0);
    // With two states the value counts as a truth value: 1, 2, 7 and "true" check the box, 0 and
    // "false" clear it. What is read back is a bool, so 7 comes back as true and not as 7.
    QTest::newRow("plain, 1") << false << QVariant(1) << int(Qt::Checked) << QVariant(true);
    QTest::newRow("plain, 2") << false << QVariant(2) << int(Qt::Checked) << QVariant(true);
    QTest::newRow("plain, 7") << false << QVariant(7) << int(Qt::Checked) << QVariant(true);
    QTest::newRow("plain, \"true\"") << false << QVariant("true") << int(Qt::Checked) << QVariant(true);
    QTest::newRow("plain, 0") << false << QVariant(0) << int(Qt::Unchecked) << QVariant(false);
    QTest::newRow("plain, \"false\"") << false << QVariant("false") << int(Qt::Unchecked) << QVariant(false);
}

void tst_GridCheckBoxEditor::loadFollowsTheCaseTable()
{
    QFETCH(bool, tristate);
    QFETCH(QVariant, value);
    QFETCH(int, state);
    QFETCH(QVariant, editValue);

    EditorFixture f;
    GridCheckBoxEditorRepository repository(f.view);
    repository.setTristate(tristate);
    TestEditorSite site(f.view, 0);
    QScopedPointer<GridEditor> editor(repository.createEditor(&site));
    // A box left in the opposite state shows that every load sets the state.
    editor->setEditValue(state == Qt::Checked ? QVariant(0) : QVariant(2), false);

    editor->setEditValue(value, false);
    auto *edit = static_cast<CheckEdit *>(editor->editWidget());
    QCOMPARE(edit->checkBox()->isTristate(), tristate);
    QCOMPARE(int(edit->checkBox()->checkState()), state);
    QCOMPARE(editor->editValue(), editValue);
    // QVariant equality converts between numeric types, so int 1 would compare equal to true. Only
    // the separate type check tells the tristate answer from the plain one.
    QCOMPARE(editor->editValue().type(), editValue.type());
    QVERIFY(!editor->isModified());
}

void tst_GridCheckBoxEditor::spaceTogglesAndSetsModified_data()
{
    QTest::addColumn<bool>("tristate");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("afterOne");
    QTest::addColumn<QVariant>("afterTwo");

    QTest::newRow("plain") << false << QVariant(false) << QVariant(true) << QVariant(false);
    // A tristate box steps through its states in order, so two presses lead from 0 over 1 to 2.
    // The plain box is back at its start after two.
    QTest::newRow("tristate") << true << QVariant(0) << QVariant(1) << QVariant(2);
}

void tst_GridCheckBoxEditor::spaceTogglesAndSetsModified()
{
    QFETCH(bool, tristate);
    QFETCH(QVariant, value);
    QFETCH(QVariant, afterOne);
    QFETCH(QVariant, afterTwo);

    EditorFixture f;
    GridCheckBoxEditorRepository repository(f.view);
    repository.setTristate(tristate);
    TestEditorSite site(f.view, 0);
    QScopedPointer<GridEditor> editor(repository.createEditor(&site));
    editor->setEditValue(value, false);
    QWidget *edit = editor->editWidget();

    // The keys go to the container, which hands them to its box.
    QTest::keyClick(edit, Qt::Key_Space);
    QCOMPARE(editor->editValue(), afterOne);
    QVERIFY(editor->isModified());
    QTest::keyClick(edit, Qt::Key_Space);
    QCOMPARE(editor->editValue(), afterTwo);
}

void tst_GridCheckBoxEditor::tristateChangeReachesLiveBoxes()
{
    EditorFixture f;
    GridCheckBoxEditorRepository repository(f.view);
    TestEditorSite site(f.view, 0);
    QScopedPointer<GridEditor> editor(repository.createEditor(&site));
    editor->setEditValue(true, false);
    auto *edit = static_cast<CheckEdit *>(editor->editWidget());
    QVERIFY(!edit->checkBox()->isTristate());

    repository.setTristate(true);
    QVERIFY(edit->checkBox()->isTristate());
    // The box stays checked, but its answer changes form with the setting: true before, the int 2
    // now. A leftover true would count as 1 in the comparison and fail.
    QCOMPARE(editor->editValue(), QVariant(2));
    // Set behind the repository's back: the same setting again puts it right.
    edit->checkBox()->setTristate(false);
    repository.setTristate(true);
    QVERIFY(edit->checkBox()->isTristate());
}

void tst_GridCheckBoxEditor::placementFollowsTheAlignment_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("place");

    // No row uses the default centre, so a box that ignores the new alignment cannot pass.
    QTest::newRow("left") << int(Qt::AlignLeft | Qt::AlignVCenter) << "left";
    QTest::newRow("right") << int(Qt::AlignRight | Qt::AlignVCenter) << "right";
    QTest::newRow("top left") << int(Qt::AlignLeft | Qt::AlignTop) << "top left";
}

void tst_GridCheckBoxEditor::placementFollowsTheAlignment()
{
    QFETCH(int, alignment);
    QFETCH(QString, place);

    EditorFixture f;
    GridCheckBoxEditorRepository repository(f.view);
    TestEditorSite site(f.view, 0);
    QScopedPointer<GridEditor> first(repository.createEditor(&site));
    // Two editors come from one repository, so the test also shows that a new alignment reaches
    // every live editor and not just the last one created.
    QScopedPointer<GridEditor> second(repository.createEditor(&site));
    first->setEditValue(true, false);
    second->setEditValue(false, false);
    // Shown as a cell shows them (never on the screen), so they get their resize events.
    const QSize cell(120, 40);
    for (GridEditor *editor : {first.data(), second.data()}) {
        editor->editWidget()->resize(cell);
        editor->editWidget()->show();
    }
    QCheckBox *box = static_cast<CheckEdit *>(first->editWidget())->checkBox();
    const QSize hint = box->sizeHint();
    // The halves are taken separately, which matters for odd sizes. A hint 15 wide in a cell 120
    // wide gives 60 - 7 = 53, while (120 - 15) / 2 would give 52.
    QCOMPARE(box->geometry(),
        QRect(QPoint(cell.width() / 2 - hint.width() / 2, cell.height() / 2 - hint.height() / 2), hint));

    repository.setAlignment(Qt::Alignment(alignment));

    // The rectangle starts out as the "left" case: x is 0 and y is centred. The other rows move
    // one edge of it. QRect's right edge is x + width - 1, hence 119 for a cell 120 wide; a hint
    // 16 wide then starts at x = 104.
    QRect expected(QPoint(0, cell.height() / 2 - hint.height() / 2), hint);
    if (place == "right")
        expected.moveRight(cell.width() - 1);
    else if (place == "top left")
        expected.moveTop(0);
    for (GridEditor *editor : {first.data(), second.data()})
        QCOMPARE(static_cast<CheckEdit *>(editor->editWidget())->checkBox()->geometry(), expected);
}

void tst_GridCheckBoxEditor::checkEditPlacesItsBoxOnResize()
{
    CheckEdit edit;
    // Qt holds back the resize events of a hidden widget. With this attribute the widget can be
    // shown, and so receive them, without a window appearing.
    edit.setAttribute(Qt::WA_DontShowOnScreen);
    edit.show();
    edit.setAlignment(Qt::AlignRight | Qt::AlignBottom);
    edit.resize(80, 30);
    const QSize hint = edit.checkBox()->sizeHint();
    QCOMPARE(edit.checkBox()->geometry(), QRect(QPoint(80 - hint.width(), 30 - hint.height()), hint));
    // The widget's layout direction decides which side is left.
    edit.setLayoutDirection(Qt::RightToLeft);
    // The width differs from the 80 set before, so a resize event is sure to follow and the box is
    // placed again. Under right-to-left layout AlignRight means the left side, so x becomes 0.
    edit.resize(100, 30);
    QCOMPARE(edit.checkBox()->geometry(), QRect(QPoint(0, 30 - hint.height()), hint));
}

void tst_GridCheckBoxEditor::spaceInTheGridTogglesTheEmbeddedBox()
{
    ShownGrid g;
    GridCheckBoxEditorRepository repository(g.view);
    auto *cell = new EmbedCell(g.view, QRect(20, 20, 100, 24), 0);
    cell->load(&repository, false);
    // The window must be active before focus is set, or the key sent through the window would not
    // reach the grid.
    QVERIFY(g.show());
    g.grid.setFocus(Qt::OtherFocusReason);
    g.grid.setFocusPrimitive(cell, Qt::OtherFocusReason);

    // The key goes to the window handle, not to the check box, so it takes Qt's normal path
    // through the focus widget and has to be passed on to the embedded box.
    QTest::keyClick(g.grid.windowHandle(), Qt::Key_Space);

    QCOMPARE(cell->editor->editValue(), QVariant(true));
    QVERIFY(cell->editor->isModified());
    // Editing has ended, yet the box stays in its cell.
    cell->editor->destroyWidget();
    QCOMPARE(cell->widget(), cell->editor->editWidget());
    // The comparison above would also hold for two null pointers, so the widget is checked on its
    // own.
    QVERIFY(cell->widget());
    delete cell;
}

void tst_GridCheckBoxEditor::clickInTheGridTogglesTheEmbeddedBox()
{
    ShownGrid g;
    GridCheckBoxEditorRepository repository(g.view);
    auto *cell = new EmbedCell(g.view, QRect(20, 20, 100, 24), 0);
    cell->load(&repository, true);
    QVERIFY(g.show());

    // This is the middle of the cell: 20 + 100 / 2 = 70 and 20 + 24 / 2 = 32. The default
    // alignment centres the box there, so the click lands on it.
    QTest::mouseClick(&g.grid, Qt::LeftButton, {}, QPoint(70, 32));

    QCOMPARE(cell->editor->editValue(), QVariant(false));
    QVERIFY(cell->editor->isModified());
    delete cell;
}

void tst_GridCheckBoxEditor::typingInTheGridModifiesTheEmbeddedLineEdit()
{
    ShownGrid g;
    GridStringEditorRepository repository(g.view);
    auto *cell = new EmbedCell(g.view, QRect(20, 20, 100, 24), 0);
    cell->load(&repository, QStringLiteral("ab"));
    QVERIFY(g.show());
    QTest::mouseClick(&g.grid, Qt::LeftButton, {}, QPoint(110, 32));
    // The click puts the focus in the line edit but changes no text, so it must not count as an
    // edit.
    QVERIFY(!cell->editor->isModified());
    // End moves the cursor behind "ab" wherever the click left it, so the next key appends and the
    // result is "abc".
    QTest::keyClick(g.grid.windowHandle(), Qt::Key_End);

    QTest::keyClick(g.grid.windowHandle(), Qt::Key_C);

    QCOMPARE(cell->editor->editValue(), QVariant(QStringLiteral("abc")));
    QVERIFY(cell->editor->isModified());
    delete cell;
}

TVL_TEST_MAIN(tst_GridCheckBoxEditor)
#include "tst_gridcheckboxeditor.moc"
