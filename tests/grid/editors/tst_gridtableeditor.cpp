/*
 * Tests an in-place grid editor whose drop-down shows a second model, the relation, in a table
 * view of its own. The TableEditors fixture binds the first grid column to a three-row relation. A
 * test usually loads a key with setEditValue(), drives the popup through the combo box, and then
 * reads back the key, the modified flags or the popup's rows. View rows and relation rows differ
 * once the popup is sorted or filtered, so the fixture's helpers translate through modelRow(). The
 * second argument of setEditValue() is false throughout, and tests that check the flags after such
 * a load expect an unmodified editor.
 */
#include "../core/editorfixture.h"

#include "customcomboboxpopup.h"
#include "grideditorchoice.h"
#include "gridmodelcontroller.h"
#include "gridmodelrow.h"
#include "gridtablecolumn.h"
#include "gridtableeditor.h"
#include "gridtableeditorrepository.h"
#include "gridtableview.h"
#include "gridtableviewoptions.h"
#include "modeldatabinding.h"
#include "tablecombobox.h"
#include "testsupport.h"

#include <QMouseEvent>
#include <QStandardItemModel>
#include <QToolButton>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// A relation model: one row per (key, name), headed by the given texts.
void fillRelation(QStandardItemModel &model, const QStringList &headers, const QList<QPair<int, QString>> &rows)
{
    // Clearing first lets a test refill a model that is already attached to the binding. It also
    // drops the old headers, so the column count and the labels are set again afterwards.
    model.clear();
    model.setColumnCount(headers.size());
    model.setHorizontalHeaderLabels(headers);
    for (const auto &row : rows) {
        QList<QStandardItem *> items;
        for (int column = 0; column < headers.size(); ++column) {
            auto *item = new QStandardItem;
            // Keys are stored as integers so that data() compares equal to values such as
            // QVariant(9). Columns after the second get a text made of header and key: the Photo
            // cell of key 3 reads "Photo-3".
            if (column == 0)
                item->setData(row.first, Qt::DisplayRole);
            else if (column == 1)
                item->setData(row.second, Qt::DisplayRole);
            else
                item->setData(QStringLiteral("%1-%2").arg(headers.at(column)).arg(row.first), Qt::DisplayRole);
            items.append(item);
        }
        model.appendRow(items);
    }
}

// A table editor on the first column of the editor fixture, whose binding
// looks its keys up in a relation model.
struct TableEditors
{
    // The mode selects between a lookup and detail rows, and 0 stands for neither. The cast is
    // unchecked, so the repository has to create a GridTableEditor here. Relation column 0 holds
    // the key in both modes.
    TableEditors(int mode = ModelDataBinding::LookupRelation)
        : editor(static_cast<GridTableEditor *>(repository.createEditor(&site)))
    {
        fillRelation(relation, {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Photo")},
            {{3, QStringLiteral("b")}, {9, QStringLiteral("a")}, {5, QStringLiteral("c")}});
        binding()->setRelationMode(mode);
        binding()->setRelationModel(&relation);
        binding()->setRelationKey(0);
    }
    ~TableEditors()
    {
        // An open popup would still refer to the members about to be destroyed, so popups are
        // closed before member destruction starts. The loop handles several popups stacked on each
        // other.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }
    ModelDataBinding *binding() const { return site.dataBinding(); }
    TableComboBox *box() const { return editor->comboBox(); }
    GridTableView *popupView() const { return qobject_cast<GridTableView *>(box()->popupView()); }
    // The key of the record the popup focuses, read from the relation model.
    QVariant focusedKey() const
    {
        // Goes from the focused view row to its relation row, so the answer stays right after
        // sorting. Gives an invalid QVariant when nothing is focused. The popup view must exist,
        // which takes a loaded value and a relation model.
        GridModelRow *row = popupView()->controller()->focusedRow();
        return row ? relation.index(row->modelRow(), 0).data() : QVariant();
    }
    // Searches the rows the popup shows at the moment and returns the view position, or -1 when
    // the key is not among them. The result is outdated as soon as the popup is sorted or filtered
    // again.
    int viewRowOfKey(int key) const
    {
        for (int i = 0; i < popupView()->rowCount(); ++i) {
            if (relation.index(popupView()->controller()->row(i)->modelRow(), 0).data() == key)
                return i;
        }
        return -1;
    }
    QStringList popupCaptions() const
    {
        QStringList captions;
        for (int i = 0; i < popupView()->columnCount(); ++i)
            captions.append(popupView()->column(i)->caption());
        return captions;
    }
    void sortPopupDescendingByName() const
    {
        // With the default rows the order becomes c, b, a, that is keys 5, 3, 9, while the
        // relation itself keeps 3, 9, 5.
        GridColumnBase *name = popupView()->columnByCaption(QStringLiteral("Name"));
        // Order 1 lists the greatest value first.
        popupView()->setColumnSortOrder(name, 1);
    }

    // Declaration order matters: the editor is created from the repository and the site, and both
    // of these need the fixture's view. Destruction runs in reverse, so the editor goes first and
    // the relation last.
    QStandardItemModel relation;
    EditorFixture f;
    TestEditorSite site {f.view, 0};
    GridTableEditorRepository repository {f.view};
    QScopedPointer<GridTableEditor> editor;
};

} // namespace

// Qt Test runs the private slots as test functions, and a slot ending in _data supplies the rows
// for the slot of the same name without that ending. Each test builds its own TableEditors, so no
// relation, popup or modified flag carries over to the next.
class tst_GridTableEditor : public QObject
{
    Q_OBJECT

private slots:
    void paintsOnlyTheIconCentred_data();
    void paintsOnlyTheIconCentred();
    void lookupColumnsLeaveTheKeyOut_data();
    void lookupColumnsLeaveTheKeyOut();
    void lookupFocusesTheRecordOfTheKey();
    void sortedPopupCommitsTheChosenRecordsKey();
    void cancelReturnsToTheLoadedRecordAfterSorting();
    void keyNotFoundFocusesTheFirstRow();
    void emptyRelationFocusesNothing();
    void hoverMovesTheFocusAndEnablesOk();
    void detailRowsShowTheKeysRows();
    void buttonsByMode_data();
    void buttonsByMode();
    void withoutRelationNothingHappens();
    void secondLoadRefocusesWithoutNewColumns();
    void secondLoadRefilters();
};

void tst_GridTableEditor::paintsOnlyTheIconCentred_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("enabled") << true;
    QTest::newRow("disabled") << false;
}

void tst_GridTableEditor::paintsOnlyTheIconCentred()
{
    QFETCH(bool, enabled);
    TableEditors e;
    const QRect cell(0, 0, 70, 26);
    e.editor->setGeometry(cell);
    // A wide text is set as the value so that any painting of it would leave ink outside the icon
    // and break the exact image comparison below.
    e.editor->setValue(QStringLiteral("WWWWWWWWWWWWWWWW"));
    GridCellStyleOption option = cellOption(&e.f.grid, cell, crispFont());
    if (!enabled)
        option.state &= ~QStyle::State_Enabled;
    const QImage painted = paintEditor(e.editor.data(), option).convertToFormat(QImage::Format_ARGB32);

    // Builds the expected cell independently of the editor: a transparent image of the cell's size
    // with only the repository's icon in the middle. Both sides end in the same pixel format,
    // because the comparison is between whole images.
    auto iconImage = [&](QIcon::Mode mode) {
        QImage image(cell.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        const QPixmap pixmap = e.repository.icon().pixmap(cell.size(), mode);
        QPainter painter(&image);
        painter.drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, pixmap.size(), cell), pixmap);
        painter.end();
        return image.convertToFormat(QImage::Format_ARGB32);
    };
    // Two blank images would also compare equal, so some ink is required first. The last check
    // requires a difference from the icon of the opposite state, which shows that the enabled flag
    // reached the painting.
    QVERIFY(inkedPixels(painted) > 0);
    QCOMPARE(painted, iconImage(enabled ? QIcon::Normal : QIcon::Disabled));
    QVERIFY(painted != iconImage(enabled ? QIcon::Disabled : QIcon::Normal));
}

void tst_GridTableEditor::lookupColumnsLeaveTheKeyOut_data()
{
    QTest::addColumn<bool>("photoMapped");
    QTest::addColumn<bool>("secondKeyColumn");
    QTest::newRow("photo mapped") << true << false;
    QTest::newRow("no photo mapping") << false << false;
    QTest::newRow("a second ID column") << true << true;
}

void tst_GridTableEditor::lookupColumnsLeaveTheKeyOut()
{
    QFETCH(bool, photoMapped);
    QFETCH(bool, secondKeyColumn);
    TableEditors e;
    QStringList headers {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Photo")};
    // The extra column carries the same header as the key column. The expected captions stay Name
    // and Photo, so this column has to be left out too, although it is not column 0.
    if (secondKeyColumn)
        headers.append(QStringLiteral("ID"));
    fillRelation(e.relation, headers, {{3, QStringLiteral("b")}, {9, QStringLiteral("a")}});
    if (photoMapped)
        e.binding()->setRelationColumn(Qt::DecorationRole, 2, Qt::DisplayRole);

    e.editor->setEditValue(3, false);
    QCOMPARE(e.popupCaptions(), QStringList({QStringLiteral("Name"), QStringLiteral("Photo")}));
    auto *name = qobject_cast<GridTableColumn *>(e.popupView()->column(0));
    auto *photo = qobject_cast<GridTableColumn *>(e.popupView()->column(1));
    // View positions shift by one because the key column is missing: view column 0 is bound to
    // relation column 1, and view column 1 to relation column 2.
    QCOMPARE(name->dataBinding()->column(), 1);
    QCOMPARE(photo->dataBinding()->column(), 2);
    QVERIFY(name->editorType() != int(PictureEditorType));
    // Only the mapping of the decoration role turns the Photo column into a picture column; its
    // header alone must not do so.
    QCOMPARE(photo->editorType() == int(PictureEditorType), photoMapped);
}

void tst_GridTableEditor::lookupFocusesTheRecordOfTheKey()
{
    TableEditors e;
    e.editor->setEditValue(9, false);
    QCOMPARE(e.focusedKey(), QVariant(9));
    QVERIFY(!e.box()->isModified());
    QVERIFY(!e.editor->isModified());
    QCOMPARE(e.editor->editValue(), QVariant(9));
}

void tst_GridTableEditor::sortedPopupCommitsTheChosenRecordsKey()
{
    TableEditors e;
    e.editor->setEditValue(9, false);
    // The spy is attached after the load, so it counts only what the popup session causes.
    QSignalSpy changed(e.box(), &CustomComboBox::dataChanged);
    e.box()->showPopup();
    e.sortPopupDescendingByName();
    e.popupView()->setFocusedRow(0, Qt::NoModifier, GridEditorRepository::NoTrigger);
    // Hiding the popup, unlike cancel(), commits the focused record.
    e.box()->popup()->hide();
    QCOMPARE(changed.count(), 1);
    QVERIFY(e.editor->isModified());
    QCOMPARE(e.site.updateTrueCount, 1);
    // "c" heads the descending order; model row 0 holds key 3.
    QCOMPARE(e.editor->editValue(), QVariant(5));
}

void tst_GridTableEditor::cancelReturnsToTheLoadedRecordAfterSorting()
{
    TableEditors e;
    e.editor->setEditValue(9, false);
    const int loadedViewRow = e.viewRowOfKey(9);
    e.box()->showPopup();
    e.popupView()->setFocusedRow(e.viewRowOfKey(3), Qt::NoModifier, GridEditorRepository::NoTrigger);
    e.box()->popup()->close();
    // Closing after a move to key 3 marks the editor modified, yet the stored row still belongs to
    // the loaded key 9. That is the record the later cancel() has to return to.
    QVERIFY(e.editor->isModified());
    QCOMPARE(e.relation.index(e.box()->storedModelRow(), 0).data(), QVariant(9));

    e.box()->showPopup();
    e.sortPopupDescendingByName();
    // Requires that sorting really moved the record: key 9 is second in the relation but last in
    // the order c, b, a. Restoring a remembered view row would then focus another record and fail
    // the next check.
    QVERIFY(e.viewRowOfKey(9) != loadedViewRow);
    e.box()->popup()->cancel();
    QCOMPARE(e.focusedKey(), QVariant(9));
    QVERIFY(e.editor->isModified());
    QCOMPARE(e.editor->editValue(), QVariant(9));
}

void tst_GridTableEditor::keyNotFoundFocusesTheFirstRow()
{
    TableEditors e;
    e.editor->setEditValue(42, false);
    // Key 42 is not in the relation. Falling back to the first row must not count as a choice by
    // the user, so both modified flags stay false.
    QCOMPARE(e.popupView()->focusedRowIndex(), 0);
    QVERIFY(!e.box()->isModified());
    QVERIFY(!e.editor->isModified());
}

void tst_GridTableEditor::emptyRelationFocusesNothing()
{
    TableEditors e;
    // Even without rows the popup view is created, but there is no record to focus and so no valid
    // value to read.
    fillRelation(e.relation, {QStringLiteral("ID"), QStringLiteral("Name")}, {});
    e.editor->setEditValue(9, false);
    QVERIFY(e.popupView());
    QVERIFY(!e.popupView()->controller()->focusedRow());
    QVERIFY(!e.editor->editValue().isValid());
}

void tst_GridTableEditor::hoverMovesTheFocusAndEnablesOk()
{
    TableEditors e;
    e.editor->setEditValue(3, false);
    e.box()->showPopup();
    QVERIFY(!e.box()->popup()->okButton()->isEnabled());
    Grid *grid = e.box()->grid();
    const int before = e.popupView()->focusedRowIndex();
    // Down the grid until the pointer rests over another row.
    for (int y = 0; y < grid->height() && e.popupView()->focusedRowIndex() == before; y += 2) {
        // The event is sent straight to the grid with no button pressed, so neither a real pointer
        // nor a click takes part. The loop also ends at the bottom edge, which is why the focus is
        // checked again after it.
        QMouseEvent move(QEvent::MouseMove, QPoint(grid->width() / 2, y),
            grid->mapToGlobal(QPoint(grid->width() / 2, y)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid, &move);
    }
    QVERIFY(e.popupView()->focusedRowIndex() != before);
    QVERIFY(e.box()->isModified());
    QVERIFY(e.box()->popup()->okButton()->isEnabled());
}

void tst_GridTableEditor::detailRowsShowTheKeysRows()
{
    TableEditors e(ModelDataBinding::DetailRelation);
    fillRelation(e.relation, {QStringLiteral("ID"), QStringLiteral("Name")},
        {{1, QStringLiteral("a")}, {1, QStringLiteral("b")}, {2, QStringLiteral("c")}});
    e.editor->setEditValue(1, false);
    // Detail mode filters by the key: two of the three relation rows have key 1. The key column is
    // hidden here as well.
    QCOMPARE(e.popupView()->rowCount(), 2);
    QCOMPARE(e.popupView()->options()->newRowPlace(), int(GridTableViewOptions::NewRowOnTop));
    QCOMPARE(e.popupCaptions(), QStringList({QStringLiteral("Name")}));

    e.box()->showPopup();
    QVERIFY(e.popupView()->addNewRow());
    // The new record goes to the end of the relation, at row 3, although the popup offers its new
    // row on top. Its key is already filled in with 1, which makes it belong to the loaded value.
    QCOMPARE(e.relation.rowCount(), 4);
    QCOMPARE(e.relation.index(3, 0).data(), QVariant(1));
    e.popupView()->cancelEditing();
    e.box()->popup()->close();
    QCOMPARE(e.editor->editValue(), QVariant(1));
}

void tst_GridTableEditor::buttonsByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("close");
    QTest::newRow("lookup") << int(ModelDataBinding::LookupRelation) << true << true << false;
    QTest::newRow("detail rows") << int(ModelDataBinding::DetailRelation) << false << false << true;
    // The relation model is still set in this row; only the mode is 0.
    QTest::newRow("no relation") << 0 << true << true << true;
}

void tst_GridTableEditor::buttonsByMode()
{
    QFETCH(int, mode);
    QFETCH(bool, ok);
    QFETCH(bool, cancel);
    QFETCH(bool, close);
    TableEditors e(mode);
    e.editor->setEditValue(3, false);
    e.box()->showPopup();
    QCOMPARE(e.box()->isOkVisible(), ok);
    QCOMPARE(e.box()->isCancelVisible(), cancel);
    QCOMPARE(e.box()->isCloseVisible(), close);
}

void tst_GridTableEditor::withoutRelationNothingHappens()
{
    TableEditors e;
    // Takes away the model that the fixture's constructor has set. No popup view is created then,
    // so focusedKey() and the other popup helpers cannot be used in this test. Both ok() and
    // cancel() still have to close the popup and leave the value invalid.
    e.binding()->setRelationModel(nullptr);
    e.editor->setEditValue(3, false);
    QVERIFY(!e.box()->popupView());
    QVERIFY(!e.editor->editValue().isValid());
    e.box()->showPopup();
    e.box()->popup()->ok();
    QVERIFY(!e.box()->popup()->isVisible());
    e.box()->showPopup();
    e.box()->popup()->cancel();
    QVERIFY(!e.box()->popup()->isVisible());
    QVERIFY(!e.editor->editValue().isValid());
    QVERIFY(!e.editor->isModified());
}

void tst_GridTableEditor::secondLoadRefocusesWithoutNewColumns()
{
    TableEditors e;
    e.editor->setEditValue(3, false);
    const int columns = e.popupView()->columnCount();
    e.editor->setEditValue(5, false);
    // The view is reused for the second key, so an unchanged count shows that the columns were not
    // appended again.
    QCOMPARE(e.popupView()->columnCount(), columns);
    QCOMPARE(e.focusedKey(), QVariant(5));
    QCOMPARE(e.editor->editValue(), QVariant(5));
}

void tst_GridTableEditor::secondLoadRefilters()
{
    TableEditors e(ModelDataBinding::DetailRelation);
    fillRelation(e.relation, {QStringLiteral("ID"), QStringLiteral("Name")},
        {{1, QStringLiteral("a")}, {1, QStringLiteral("b")}, {2, QStringLiteral("c")}});
    e.editor->setEditValue(1, false);
    const int columns = e.popupView()->columnCount();
    e.editor->setEditValue(2, false);
    QCOMPARE(e.popupView()->columnCount(), columns);
    // Key 1 matches two rows and key 2 only one, so a filter left over from the first load would
    // show up here.
    QCOMPARE(e.popupView()->rowCount(), 1);
    QCOMPARE(e.editor->editValue(), QVariant(2));
}

TVL_TEST_MAIN(tst_GridTableEditor)
#include "tst_gridtableeditor.moc"
