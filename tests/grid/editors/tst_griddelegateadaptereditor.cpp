#include "../core/editorfixture.h"

#include "fakedelegatemodel.h"
#include "griddelegateadaptereditor.h"
#include "griddelegateadaptereditorrepository.h"
#include "griddrawing.h"
#include "grideditorchoice.h"
#include "gridmodelcontroller.h"
#include "gridtablecellgraphic.h"
#include "gridtablecolumn.h"
#include "gridtableview.h"
#include "gridtableview_p.h"
#include "gridvirtualtableengine.h"
#include "modalguard.h"
#include "testsupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// A stock delegate that remembers what it was handed.
class RecordingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // QPointer entries turn null once their widget is destroyed, which lets a test prove that the
    // old delegate's widgets are really gone.
    QList<QPointer<QWidget>> made;
    QList<QWidget *> seen; // editors passed to setEditorData and setModelData
    int paints = 0;
    QFont paintFont;
    // Mutable because displayText() is const. The stock paint() calls displayText() while filling
    // its style option, so after a paint this holds the text that was drawn.
    mutable QString lastDisplayText;
    // Makes createEditor() return null, which a delegate may do to refuse editing.
    bool noEditor = false;
    // Makes setModelData() write only the display role, leaving the edit role as it was loaded.
    bool writeDisplayRole = false;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (noEditor)
            return nullptr;
        // The stock delegate picks the widget from the type of the edit value. A string gives a
        // QLineEdit, which is why the tests can cast to one.
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        const_cast<RecordingDelegate *>(this)->made.append(editor);
        return editor;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const_cast<RecordingDelegate *>(this)->seen.append(editor);
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const_cast<RecordingDelegate *>(this)->seen.append(editor);
        if (writeDisplayRole) {
            // Returning right after this write keeps the widget's text from reaching the edit
            // role.
            model->setData(index, QStringLiteral("display"), Qt::DisplayRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        auto *self = const_cast<RecordingDelegate *>(this);
        ++self->paints;
        // Copied before the stock paint runs, so it is the font the caller supplied and not one
        // the delegate worked out from the index.
        self->paintFont = option.font;
        QStyledItemDelegate::paint(painter, option, index);
    }
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        lastDisplayText = QStyledItemDelegate::displayText(value, locale);
        return lastDisplayText;
    }
};

// Ends its own edit from its combo box's activated(), as delegates usually do.
class ComboDelegate : public QStyledItemDelegate
{
public:
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // Made without a parent, since the parent argument is ignored; until something adopts the
        // box, nothing in this class deletes it.
        auto *box = new QComboBox;
        box->addItems({QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue")});
        // The commit must come before the close: closing ends the edit, while committing needs the
        // box and its current text. The overload is named because activated() can exist in more
        // than one form. The casts are needed because createEditor() is const and the signals are
        // not.
        connect(box, qOverload<int>(&QComboBox::activated), this, [this, box] {
            emit const_cast<ComboDelegate *>(this)->commitData(box);
            emit const_cast<ComboDelegate *>(this)->closeEditor(box);
        });
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *box = static_cast<QComboBox *>(editor);
        // A box that isn't editable ignores text it doesn't list. Loading "v1" therefore leaves it
        // on "red", the entry that became current when the items were added.
        box->setCurrentText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
    }
};

// Destroys objects queued with deleteLater() at once. The tests run without returning to an event
// loop between steps, so such objects would otherwise outlive the assertions about them.
void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A single editor with no edit running in a view, for tests that call the editor directly. Members
// are built in declaration order, so the view exists before the site and the repository, and the
// editor comes last because it is created from both.
struct AdapterEditors
{
    AdapterEditors()
        : editor(static_cast<GridDelegateAdapterEditor *>(repository.createEditor(&site)))
    {
    }
    ~AdapterEditors()
    {
        // The editor goes first, while its repository and site still exist; the flush then removes
        // widgets it left for deferred deletion before the grid itself is torn down.
        editor.reset();
        flushDeferredDeletes();
    }
    EditorFixture f;
    TestEditorSite site {f.view, 0};
    GridDelegateAdapterEditorRepository repository {f.view};
    QScopedPointer<GridDelegateAdapterEditor> editor;
};

// A shown grid over a one-column string model whose column is a delegate column.
struct DelegateGrid
{
    // Rows hold "v0", "v1" and "v2", so a test can tell an untouched cell from an edited one.
    // Callers declare the delegate before this object, so it still exists when the destructor
    // runs.
    explicit DelegateGrid(QAbstractItemDelegate *delegate, bool permanent = false)
        : model(3, 1)
    {
        for (int row = 0; row < 3; ++row)
            model.setData(model.index(row, 0), QStringLiteral("v%1").arg(row), Qt::EditRole);
        grid.resize(300, 300);
        grid.setViewType(Grid::TableView);
        view = grid.view<GridTableView>();
        view->setModel(&model);
        // Must precede any use of repository(), whose cast gives null unless the column's
        // repository is the delegate kind.
        column()->setEditorType(DelegateAdapterEditorType);
        repository()->setPermanentEditor(permanent);
        repository()->setDelegate(delegate);
        grid.show();
    }
    ~DelegateGrid()
    {
        // Leaves the table view while the model and the delegate are both alive, then flushes the
        // widgets queued for deletion on the way.
        grid.setViewType(Grid::UndefinedView);
        flushDeferredDeletes();
    }
    GridTableColumn *column() const { return qobject_cast<GridTableColumn *>(view->column(0)); }
    GridDelegateAdapterEditorRepository *repository() const
    {
        return dynamic_cast<GridDelegateAdapterEditorRepository *>(column()->editorRepository());
    }
    // Starts an edit and returns the editor of that cell, or null if the view refused, no cell
    // graphic was found or the editor is of another kind. Callers check for null before going on.
    GridDelegateAdapterEditor *startEditing(int row = 1)
    {
        bool started = false;
        if (!view->startCellEditing(row, 0, &started) || !started)
            return nullptr;
        // Brings the layout up to date first, because the editor is reached through the cell
        // graphic that the engine holds for the row.
        GridTableViewPrivate::get(view)->updateLayout(true);
        GridTableCellGraphic *cell = view->engine()->cellAt(view->controller()->row(row), 0);
        return cell ? dynamic_cast<GridDelegateAdapterEditor *>(cell->currentEditor()) : nullptr;
    }
    // Reads the model and not the editor, so it shows only what was actually committed.
    QString value(int row) const { return model.data(model.index(row, 0), Qt::EditRole).toString(); }

    // Declared before the grid so that it is destroyed after it; the view keeps a pointer to this
    // model.
    QStandardItemModel model;
    Grid grid;
    GridTableView *view = nullptr;
};

// Builds the expected picture of a cell without a delegate: the message in the option's font,
// elided to the cell width, on a transparent ground. Comparing whole images checks text, colour,
// font and alignment together.
QImage noDelegateImage(QWidget *grid, const GridCellStyleOption &option, Qt::Alignment alignment)
{
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Uses the inactive colour group, so callers must clear State_Active in the option they paint
    // with or the colours could differ.
    painter.setPen(option.palette.color(QPalette::Inactive, QPalette::Text));
    painter.setFont(option.font);
    const QString text
        = option.fontMetrics.elidedText(QStringLiteral("Qt delegate is not set"), Qt::ElideRight, option.rect.width());
    gridDrawText(&painter, text, option.rect, int(alignment), true);
    painter.end();
    Q_UNUSED(grid)
    return image;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the test sharing its name. Tests build their own objects, so none depends on the order of
// the others.
class tst_GridDelegateAdapterEditor : public QObject
{
    Q_OBJECT

private slots:
    void withoutDelegateCellsSayIt();
    void fakeModelHoldsOneCell();
    void newRepositoryIsOpaque();
    void stockDelegateEditsInALineEdit();
    void commitDataMarksOnlyItsOwnEditor();
    void closeEditorEndsTheEditThroughTheView_data();
    void closeEditorEndsTheEditThroughTheView();
    void focusLeavingCommitsTypedText();
    void delegateWritingDisplayRoleLeavesTheEditValue();
    void delegateWithoutEditorCrashesNothing();
    void oldDelegateNoLongerReachesTheRepository();
    void numbersOmitTheGroupSeparator();
    void comboDelegateEndsItsEditFromActivated();
    void setDelegateDuringAnEditCancelsIt_data();
    void setDelegateDuringAnEditCancelsIt();
    void deletedDelegateCountsAsNone();
    void cellFontReachesTheDelegate();
};

void tst_GridDelegateAdapterEditor::withoutDelegateCellsSayIt()
{
    AdapterEditors e;
    GridCellStyleOption option = cellOption(&e.f.grid, QRect(0, 0, 40, 20), crispFont());
    // Set by hand because a style option stores its metrics apart from its font; assigning one
    // doesn't update the other.
    option.fontMetrics = QFontMetrics(option.font);
    option.state &= ~QStyle::State_Active;
    e.editor->setGeometry(option.rect);
    const QString elided
        = option.fontMetrics.elidedText(QStringLiteral("Qt delegate is not set"), Qt::ElideRight, option.rect.width());
    // Confirms that 40 pixels really are too few for the message. Without the ellipsis, U+2026,
    // the image comparison would say nothing about eliding.
    QVERIFY(elided.endsWith(QChar(0x2026)));
    const QImage painted = paintEditor(e.editor.data(), option);
    // Rules out two blank images, which would also compare equal.
    QVERIFY(inkedPixels(painted) > 0);
    QCOMPARE(painted, noDelegateImage(&e.f.grid, option, e.repository.alignment()));

    // With no delegate there is nothing to make a widget, so even an edit value passed with true
    // leaves no widget, no modified mark and no value.
    e.editor->setEditValue(QStringLiteral("x"), true);
    QVERIFY(!e.editor->hasWidget());
    QVERIFY(!e.editor->isModified());
    QVERIFY(!e.editor->editValue().isValid());
}

void tst_GridDelegateAdapterEditor::fakeModelHoldsOneCell()
{
    FakeDelegateModel model;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 1);
    const QModelIndex cell = model.index(0, 0);
    QVERIFY(cell.isValid());
    // The cell has no children, so the model is a flat table and not a tree that repeats itself
    // under each index.
    QCOMPARE(model.rowCount(cell), 0);
    QCOMPARE(model.columnCount(cell), 0);
    QVERIFY(!model.index(1, 0).isValid());
    QVERIFY(!model.index(0, 1).isValid());
    QVERIFY(!model.index(0, 0, cell).isValid());
    QVERIFY(!model.parent(cell).isValid());
    // 35 is selectable (1) + editable (2) + enabled (32); an invalid index has no flags at all.
    QCOMPARE(int(model.flags(cell)), 35);
    QCOMPARE(int(model.flags(QModelIndex())), 0);
    QVERIFY(!model.setData(cell, 1, Qt::DecorationRole));
    // The two roles are stored separately: 7 and "seven" both survive. QStandardItemModel would by
    // default treat them as one value.
    QVERIFY(model.setData(cell, 7, Qt::EditRole));
    QVERIFY(model.setData(cell, QStringLiteral("seven"), Qt::DisplayRole));
    QCOMPARE(model.data(cell, Qt::EditRole), QVariant(7));
    QCOMPARE(model.data(cell, Qt::DisplayRole), QVariant(QStringLiteral("seven")));
    QVERIFY(!model.data(cell, Qt::DecorationRole).isValid());
    QVERIFY(!model.data(cell, Qt::ToolTipRole).isValid());
    QVERIFY(!model.data(QModelIndex(), Qt::EditRole).isValid());
    // Two writes succeeded above, yet the model stays silent about them.
    QCOMPARE(changed.count(), 0);
}

void tst_GridDelegateAdapterEditor::newRepositoryIsOpaque()
{
    AdapterEditors e;
    QVERIFY(!e.repository.isTransparentBackground());
    QVERIFY(!e.repository.delegate());
}

void tst_GridDelegateAdapterEditor::stockDelegateEditsInALineEdit()
{
    AdapterEditors e;
    QStyledItemDelegate delegate;
    e.repository.setDelegate(&delegate);
    e.editor->setEditValue(QStringLiteral("abc"), false);
    auto *edit = qobject_cast<QLineEdit *>(e.editor->editWidget());
    QVERIFY(edit);
    // One widget serves both for viewing and for editing.
    QCOMPARE(e.editor->viewWidget(), edit);
    QCOMPARE(edit->text(), QStringLiteral("abc"));
    QVERIFY(!e.editor->isModified());
    QVERIFY(!edit->testAttribute(Qt::WA_NoSystemBackground));
    // Selecting everything makes the keystrokes replace "abc"; otherwise the result would contain
    // both texts.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("xyz"));
    QVERIFY(e.editor->isModified());
    QCOMPARE(e.editor->editValue(), QVariant(QStringLiteral("xyz")));
    // A load marks nothing.
    e.editor->setEditValue(QStringLiteral("again"), false);
    QVERIFY(!e.editor->isModified());
    // A second load reuses the existing line edit, so pointers to it stay valid across loads.
    QCOMPARE(qobject_cast<QLineEdit *>(e.editor->editWidget()), edit);
}

void tst_GridDelegateAdapterEditor::commitDataMarksOnlyItsOwnEditor()
{
    AdapterEditors e;
    QStyledItemDelegate delegate;
    e.repository.setDelegate(&delegate);
    e.editor->setEditValue(QStringLiteral("abc"), false);
    QLineEdit foreign;
    // The signal is shared by all editors of a delegate and names its widget, so each editor must
    // ignore widgets that aren't its own.
    emit delegate.commitData(&foreign);
    QVERIFY(!e.editor->isModified());
    emit delegate.commitData(e.editor->editWidget());
    QVERIFY(e.editor->isModified());
    // Being marked as modified doesn't by itself ask the site to update anything.
    QCOMPARE(e.site.updateTrueCount + e.site.updateFalseCount, 0);
}

void tst_GridDelegateAdapterEditor::closeEditorEndsTheEditThroughTheView_data()
{
    QTest::addColumn<int>("hint");
    QTest::addColumn<bool>("typed");
    QTest::newRow("NoHint, typed") << int(QAbstractItemDelegate::NoHint) << true;
    QTest::newRow("SubmitModelCache, typed") << int(QAbstractItemDelegate::SubmitModelCache) << true;
    // Reverting the model cache still expects the typed text in the model: the hint doesn't
    // discard the edit.
    QTest::newRow("RevertModelCache, typed") << int(QAbstractItemDelegate::RevertModelCache) << true;
    QTest::newRow("EditNextItem, untouched") << int(QAbstractItemDelegate::EditNextItem) << false;
}

void tst_GridDelegateAdapterEditor::closeEditorEndsTheEditThroughTheView()
{
    QFETCH(int, hint);
    QFETCH(bool, typed);
    QStyledItemDelegate delegate;
    DelegateGrid g(&delegate);
    GridDelegateAdapterEditor *editor = g.startEditing();
    QVERIFY(editor);
    auto *edit = qobject_cast<QLineEdit *>(editor->editWidget());
    QVERIFY(edit);
    if (typed)
        edit->setText(QStringLiteral("typed"));
    // No commitData() comes first, so closing alone has to carry typed text to the model. For the
    // untouched row the value stays "v1".
    emit delegate.closeEditor(edit, QAbstractItemDelegate::EndEditHint(hint));
    QVERIFY(!g.view->isEditing());
    QCOMPARE(g.value(1), typed ? QStringLiteral("typed") : QStringLiteral("v1"));
}

void tst_GridDelegateAdapterEditor::focusLeavingCommitsTypedText()
{
    QStyledItemDelegate delegate;
    DelegateGrid g(&delegate);
    GridDelegateAdapterEditor *editor = g.startEditing();
    QVERIFY(editor);
    auto *edit = qobject_cast<QLineEdit *>(editor->editWidget());
    // Without the selection, typing would add to the loaded "v1" instead of replacing it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("new"));
    // Moving to another row commits what was typed.
    QVERIFY(g.view->stopEditing());
    QCOMPARE(g.value(1), QStringLiteral("new"));
}

void tst_GridDelegateAdapterEditor::delegateWritingDisplayRoleLeavesTheEditValue()
{
    AdapterEditors e;
    RecordingDelegate delegate;
    delegate.writeDisplayRole = true;
    e.repository.setDelegate(&delegate);
    e.editor->setEditValue(QStringLiteral("loaded"), false);
    qobject_cast<QLineEdit *>(e.editor->editWidget())->setText(QStringLiteral("changed"));
    // The delegate wrote "display" to the display role only. The editor reads its value back from
    // the edit role, which still holds "loaded" although the line edit says "changed".
    QCOMPARE(e.editor->editValue(), QVariant(QStringLiteral("loaded")));
}

void tst_GridDelegateAdapterEditor::delegateWithoutEditorCrashesNothing()
{
    AdapterEditors e;
    RecordingDelegate delegate;
    delegate.noEditor = true;
    e.repository.setDelegate(&delegate);
    e.editor->setEditValue(QStringLiteral("abc"), true);
    QVERIFY(!e.editor->hasWidget());
    QVERIFY(!e.editor->isModified());
    QVERIFY(!e.editor->editValue().isValid());
    // The delegate must not be handed a null editor to fill or to read from.
    QVERIFY(delegate.seen.isEmpty());
    e.editor->setValue(QStringLiteral("shown"));
    const GridCellStyleOption option = cellOption(&e.f.grid, QRect(0, 0, 80, 20), crispFont());
    paintEditor(e.editor.data(), option);
    // Painting doesn't depend on having a widget: the delegate still draws the value given to
    // setValue().
    QCOMPARE(delegate.paints, 1);
    QCOMPARE(delegate.lastDisplayText, QStringLiteral("shown"));
    // Must also be harmless when no widget was ever made.
    e.editor->destroyWidget();
}

void tst_GridDelegateAdapterEditor::oldDelegateNoLongerReachesTheRepository()
{
    QStyledItemDelegate a;
    QStyledItemDelegate b;
    DelegateGrid g(&a);
    g.repository()->setDelegate(&b);
    GridDelegateAdapterEditor *editor = g.startEditing();
    QVERIFY(editor);
    QWidget *widget = editor->editWidget();
    // Both delegates signal with the same live widget, so only the sender differs. Signals from
    // the replaced one must change nothing, while those from the current one mark and then end the
    // edit.
    emit a.commitData(widget);
    QVERIFY(!editor->isModified());
    emit a.closeEditor(widget, QAbstractItemDelegate::NoHint);
    QVERIFY(g.view->isEditing());
    emit b.commitData(widget);
    QVERIFY(editor->isModified());
    emit b.closeEditor(widget, QAbstractItemDelegate::NoHint);
    QVERIFY(!g.view->isEditing());
}

void tst_GridDelegateAdapterEditor::numbersOmitTheGroupSeparator()
{
    // A default-constructed QLocale copies the current default, which is put back after the block.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        AdapterEditors e;
        RecordingDelegate delegate;
        e.repository.setDelegate(&delegate);
        e.editor->setValue(12345);
        paintEditor(e.editor.data(), cellOption(&e.f.grid, QRect(0, 0, 80, 20), crispFont()));
        // German groups thousands with a dot, so plain "12345" shows that the editor hands the
        // delegate a locale that omits group separators.
        QCOMPARE(delegate.lastDisplayText, QStringLiteral("12345"));
        // The German default would group it.
        QCOMPARE(delegate.displayText(12345, QLocale()), QStringLiteral("12.345"));
    }
    QLocale::setDefault(saved);
}

void tst_GridDelegateAdapterEditor::comboDelegateEndsItsEditFromActivated()
{
    ComboDelegate delegate;
    DelegateGrid g(&delegate);
    GridDelegateAdapterEditor *editor = g.startEditing();
    QVERIFY(editor);
    QPointer<QComboBox> box = qobject_cast<QComboBox *>(editor->editWidget());
    QVERIFY(box);
    box->setCurrentIndex(2);
    // Emitted by hand because setCurrentIndex() doesn't raise activated(), which stands for a
    // choice made by the user.
    emit box->activated(2);
    QVERIFY(!g.view->isEditing());
    QCOMPARE(g.value(1), QStringLiteral("blue"));
    // The box is still inside its own signal when the edit ends, so deleting it there would crash
    // on return. It must survive until the deferred deletes are flushed.
    QVERIFY(box);
    flushDeferredDeletes();
    QVERIFY(!box);
}

void tst_GridDelegateAdapterEditor::setDelegateDuringAnEditCancelsIt_data()
{
    QTest::addColumn<bool>("permanent");
    QTest::newRow("edited cell") << false;
    QTest::newRow("permanent editors") << true;
}

void tst_GridDelegateAdapterEditor::setDelegateDuringAnEditCancelsIt()
{
    QFETCH(bool, permanent);
    RecordingDelegate a;
    RecordingDelegate b;
    DelegateGrid g(&a, permanent);
    // Counts message boxes, to show that dropping the edit never prompts the user.
    ModalGuard guard;
    GridDelegateAdapterEditor *editor = g.startEditing();
    QVERIFY(editor);
    auto *edit = qobject_cast<QLineEdit *>(editor->editWidget());
    QVERIFY(edit);
    edit->setText(QStringLiteral("dropped"));
    QVERIFY(editor->isModified());
    // Permanent editors keep a widget in every laid-out cell.
    QCOMPARE(a.made.size() > 1, permanent);
    g.repository()->setDelegate(&b);
    QVERIFY(!g.view->isEditing());
    QCOMPARE(g.value(1), QStringLiteral("v1"));
    QCOMPARE(guard.messageBoxCount(), 0);
    // Runs before the flush, while the tracked pointers still hold addresses. Once they are null,
    // contains() would find nothing and the check would pass for no reason.
    for (QWidget *seen : qAsConst(b.seen))
        QVERIFY(!a.made.contains(seen));
    for (GridEditor *live : g.repository()->editors()) {
        QWidget *widget = live->editWidget();
        // A null widget is fine here, since cells outside an edit need not have one; a widget left
        // from the old delegate is not.
        QVERIFY(!widget || !a.made.contains(widget));
    }
    flushDeferredDeletes();
    // Keeps the loop below from passing on an empty list.
    QVERIFY(!a.made.isEmpty());
    for (const QPointer<QWidget> &made : qAsConst(a.made))
        QVERIFY(!made);

    // The next edit is the new delegate's.
    GridDelegateAdapterEditor *next = g.startEditing(2);
    QVERIFY(next);
    QVERIFY(next->editWidget());
    QVERIFY(b.made.contains(next->editWidget()));
    QVERIFY(g.view->stopEditing());
}

void tst_GridDelegateAdapterEditor::deletedDelegateCountsAsNone()
{
    AdapterEditors e;
    // On the heap so that it can be deleted in the middle of the test, while the repository still
    // has it set.
    auto *delegate = new QStyledItemDelegate;
    e.repository.setDelegate(delegate);
    e.editor->setValue(QStringLiteral("value"));
    GridCellStyleOption option = cellOption(&e.f.grid, QRect(0, 0, 200, 20), crispFont());
    option.fontMetrics = QFontMetrics(option.font);
    option.state &= ~QStyle::State_Active;
    e.editor->setGeometry(option.rect);
    delete delegate;
    QVERIFY(!e.repository.delegate());
    // The picture must match that of a repository that never had a delegate, even though the
    // editor still holds "value".
    QCOMPARE(paintEditor(e.editor.data(), option), noDelegateImage(&e.f.grid, option, e.repository.alignment()));
    e.editor->setEditValue(QStringLiteral("x"), true);
    QVERIFY(!e.editor->hasWidget());
}

void tst_GridDelegateAdapterEditor::cellFontReachesTheDelegate()
{
    AdapterEditors e;
    RecordingDelegate delegate;
    e.repository.setDelegate(&delegate);
    e.editor->setValue(QStringLiteral("Bold text"));
    QFont bold = crispFont(14);
    bold.setBold(true);
    GridCellStyleOption option = cellOption(&e.f.grid, QRect(0, 0, 120, 20), bold);
    const QImage boldImage = paintEditor(e.editor.data(), option);
    QVERIFY(delegate.paintFont.bold());
    // Only the font changes between the two paintings; the size stays 14, so the extra inked
    // pixels can come only from the weight.
    option.font = crispFont(14);
    const QImage plainImage = paintEditor(e.editor.data(), option);
    QVERIFY(!delegate.paintFont.bold());
    QVERIFY(inkedPixels(boldImage) > inkedPixels(plainImage));
}

// Supplies main() with an application object, which widgets need. The moc output is included
// afterwards because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_GridDelegateAdapterEditor)
#include "tst_griddelegateadaptereditor.moc"
