/*
 * Checks which editor repository a table column gets, chosen either from the value in the first
 * view row or from an explicitly set editor type. ChoiceFixture supplies a grid over a small item
 * model. A test fills the model, binds it, then asks the column for its repository, which kindOf
 * reduces to an enum value that can be compared. The tests also look at what comes with the
 * choice: summary types, roles, enabled and editable flags, and alignment. Filling comes before
 * binding in most tests, because a choice made while a row exists is kept when the value later
 * changes.
 */
#include "testsupport.h"
#include "gridsummary.h"
#include "gridsortentry.h"

#include "grid.h"
#include "gridblobeditorrepository.h"
#include "gridcheckboxeditorrepository.h"
#include "gridcomboboxeditorrepository.h"
#include "griddatetimeeditorrepository.h"
#include "griddelegateadaptereditorrepository.h"
#include "grideditor.h"
#include "grideditorchoice.h"
#include "gridmodelcontroller.h"
#include "gridmemoeditorrepository.h"
#include "gridmodelrow.h"
#include "gridnumericeditorrepository.h"
#include "gridpicturecomboboxeditorrepository.h"
#include "gridpictureeditor.h"
#include "gridpictureeditorrepository.h"
#include "gridstringeditorrepository.h"
#include "gridtablecellgraphic.h"
#include "gridtablecolumn.h"
#include "gridtableeditorrepository.h"
#include "gridtableview.h"
#include "gridtableview_p.h"
#include "gridtablevirtualrow.h"
#include "gridvirtualtableengine.h"
#include "modeldatabinding.h"

#include <QBitmap>
#include <QBuffer>
#include <QComboBox>
#include <QDate>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStandardItemModel>
#include <QUrl>

using namespace Tavlon;

namespace {

// What kindOf answers, so that data rows can name an expected repository class as a plain value.
enum Kind { StringKind, NumericKind, CheckBoxKind, ComboBoxKind, MemoKind, DateTimeKind, DateKind, TimeKind, BlobKind,
    TableKind, PictureKind, PictureComboBoxKind, DelegateAdapterKind };

// The summary kinds a column offers, by what its values allow.
constexpr int CountOnly = GridSummary::Count;
// The sets build on one another and are compared for equality, so a column offering one kind too
// many fails just like one offering too few.
constexpr int OrderedKinds = GridSummary::Minimum | GridSummary::Maximum | GridSummary::Count;
constexpr int BooleanKinds = OrderedKinds | GridSummary::Sum;
constexpr int AllKinds = BooleanKinds | GridSummary::Average;

// The first matching cast wins, and dynamic_cast also accepts derived classes, so a derived
// repository has to be tested before its base. Put the memo test first, for example, and a blob
// repository would be reported as MemoKind. A new repository class that derives from one listed
// here belongs above it.
Kind kindOf(GridEditorRepositoryBase *repository)
{
    // A blob repository is a memo repository too.
    if (dynamic_cast<GridBlobEditorRepository *>(repository))
        return BlobKind;
    if (dynamic_cast<GridTableEditorRepository *>(repository))
        return TableKind;
    if (dynamic_cast<GridMemoEditorRepository *>(repository))
        return MemoKind;
    // The date and time repositories are date-time repositories too.
    if (dynamic_cast<GridDateEditorRepository *>(repository))
        return DateKind;
    if (dynamic_cast<GridTimeEditorRepository *>(repository))
        return TimeKind;
    if (dynamic_cast<GridDateTimeEditorRepository *>(repository))
        return DateTimeKind;
    if (dynamic_cast<GridCheckBoxEditorRepository *>(repository))
        return CheckBoxKind;
    if (dynamic_cast<GridNumericEditorRepository *>(repository))
        return NumericKind;
    if (dynamic_cast<GridComboBoxEditorRepository *>(repository))
        return ComboBoxKind;
    if (dynamic_cast<GridPictureEditorRepository *>(repository))
        return PictureKind;
    if (dynamic_cast<GridPictureComboBoxEditorRepository *>(repository))
        return PictureComboBoxKind;
    if (dynamic_cast<GridDelegateAdapterEditorRepository *>(repository))
        return DelegateAdapterKind;
    // The string kind is what remains when nothing above matched. In a debug build an unknown
    // class or a null pointer stops here. With assertions compiled out both would pass as
    // StringKind, which is why automaticChoice checks the pointer before calling.
    Q_ASSERT(dynamic_cast<GridStringEditorRepository *>(repository));
    return StringKind;
}

// A grid over a one-column model whose first row holds the value.
struct ChoiceFixture
{
    // Members are destroyed in reverse order, so the model goes before the grid. The destructor's
    // body relies on running ahead of both.
    Grid grid;
    QStandardItemModel model;
    GridTableView *view = nullptr;

    // The model starts with the given size but no items. A cell gets its item, with the default
    // enabled and editable flags, when a test first writes to it.
    explicit ChoiceFixture(int rows = 0, int columns = 1)
        : model(rows, columns)
    {
        grid.resize(300, 200);
        grid.setViewType(Grid::TableView);
        // Has to follow setViewType, which gives the grid the table view fetched here.
        view = grid.view<GridTableView>();
    }
    // Leaves the table view while the model still exists. Without this the model would be
    // destroyed first, with the view still bound to it.
    ~ChoiceFixture() { grid.setViewType(Grid::UndefinedView); }
    // Kept apart from the constructor so that a test can set values and item flags before the view
    // sees the model.
    void bind() { view->setModel(&model); }
    // Gives null if the view's column is of another class; the tests use the result unchecked.
    GridTableColumn *column(int index = 0) const { return qobject_cast<GridTableColumn *>(view->column(index)); }
};

} // namespace

// Lets QTest::addColumn and QFETCH carry a Kind in a QVariant. The macro specializes a template of
// the global namespace, so it stands outside the unnamed one.
Q_DECLARE_METATYPE(Kind)

class tst_GridTableEditorChoice : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row
    // added there.
    void automaticChoice_data();
    void automaticChoice();
    void explicitTypes_data();
    void explicitTypes();
    void explicitCheckBoxKeepsTheSummaryKinds();
    void stringColumnMadeAComboBoxEditsAnEmptyBox();
    void tristateBoolUsesCheckStateRoles();
    void firstItemFlagsDecideForTheColumn();
    void firstRowIsViewRowZeroAfterSorting();
    void columnAlignmentReplacesTheKindsDefault();
    void emptyModelChoiceIsMadeAgainOnceARowExists();
    void repositoryIsKeptOnceMade();
    void pictureColumnPaintsThePicture();
};

// Pairs a first-row value with the kind and the summary set expected when no editor type is set.
void tst_GridTableEditorChoice::automaticChoice_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("summaries");
    // A bool can be summed but not averaged, which sets it apart from the numeric rows below.
    QTest::newRow("Bool") << QVariant(true) << CheckBoxKind << BooleanKinds;
    QTest::newRow("Int") << QVariant(7) << NumericKind << AllKinds;
    QTest::newRow("UInt") << QVariant(7u) << NumericKind << AllKinds;
    QTest::newRow("LongLong") << QVariant(qlonglong(7)) << NumericKind << AllKinds;
    QTest::newRow("ULongLong") << QVariant(qulonglong(7)) << NumericKind << AllKinds;
    QTest::newRow("Double") << QVariant(2.5) << NumericKind << AllKinds;
    QTest::newRow("QChar") << QVariant(QChar('x')) << StringKind << OrderedKinds;
    QTest::newRow("QStringList") << QVariant(QStringList {"a", "b"}) << ComboBoxKind << CountOnly;
    QTest::newRow("QVariantList") << QVariant(QVariantList {1, 2}) << ComboBoxKind << CountOnly;
    QTest::newRow("QVariantMap") << QVariant(QVariantMap {{"a", 1}}) << ComboBoxKind << CountOnly;
    QTest::newRow("QDate") << QVariant(QDate(2020, 1, 2)) << DateKind << OrderedKinds;
    // A time offers sum and average as well; the date and date-time rows stop at minimum, maximum
    // and count.
    QTest::newRow("QTime") << QVariant(QTime(10, 11)) << TimeKind << AllKinds;
    QTest::newRow("QDateTime") << QVariant(QDateTime(QDate(2020, 1, 2), QTime(3, 4))) << DateTimeKind << OrderedKinds;
    // One small picture serves the pixmap, image and icon rows. The type of the value decides, not
    // its pixels.
    QPixmap pixmap(4, 4);
    pixmap.fill(Qt::red);
    QTest::newRow("QPixmap") << QVariant(pixmap) << PictureComboBoxKind << CountOnly;
    QTest::newRow("QImage") << QVariant(pixmap.toImage()) << PictureComboBoxKind << CountOnly;
    QTest::newRow("QIcon") << QVariant(QIcon(pixmap)) << PictureComboBoxKind << CountOnly;
    QTest::newRow("QBitmap") << QVariant(QBitmap(4, 4)) << PictureComboBoxKind << CountOnly;
    // Image bytes are a byte array like any other: the picture editors are chosen by type only.
    QTest::newRow("QByteArray") << QVariant(QByteArray("\x89PNG")) << StringKind << CountOnly;
    QTest::newRow("QString") << QVariant(QStringLiteral("text")) << StringKind << CountOnly;
    QTest::newRow("QUrl") << QVariant(QUrl(QStringLiteral("http://example.org"))) << StringKind << CountOnly;
    // The row exists though its value is invalid, so automaticChoice still expects an enabled,
    // editable string editor. A model without rows behaves differently, see
    // emptyModelChoiceIsMadeAgainOnceARowExists.
    QTest::newRow("invalid") << QVariant() << StringKind << CountOnly;
}

// Writes to row 0 alone; rows 1 and 2 stay without data and must not affect the result.
void tst_GridTableEditorChoice::automaticChoice()
{
    QFETCH(QVariant, value);
    QFETCH(Kind, kind);
    QFETCH(int, summaries);
    ChoiceFixture f(3);
    f.model.setData(f.model.index(0, 0), value, Qt::EditRole);
    f.bind();
    GridEditorRepositoryBase *repository = f.column()->editorRepository();
    QVERIFY(repository);
    QCOMPARE(kindOf(repository), kind);
    QCOMPARE(f.column()->dataBinding()->summaryTypes(), summaries);
    // Both flags come from the item that setData made, whose defaults are enabled and editable.
    QVERIFY(repository->isEnabled());
    QVERIFY(repository->isEditable());
    QCOMPARE(repository->view(), f.view);
}

// Check box is left out because it assigns no summary set of its own;
// explicitCheckBoxKeepsTheSummaryKinds covers it.
void tst_GridTableEditorChoice::explicitTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("summaries");
    QTest::newRow("1 string") << int(StringEditorType) << StringKind << CountOnly;
    QTest::newRow("2 memo") << int(MemoEditorType) << MemoKind << CountOnly;
    QTest::newRow("3 blob") << int(BlobEditorType) << BlobKind << CountOnly;
    QTest::newRow("4 numeric") << int(NumericEditorType) << NumericKind << AllKinds;
    QTest::newRow("6 combo box") << int(ComboBoxEditorType) << ComboBoxKind << CountOnly;
    QTest::newRow("7 table") << int(TableEditorType) << TableKind << CountOnly;
    QTest::newRow("8 date-time") << int(DateTimeEditorType) << DateTimeKind << OrderedKinds;
    QTest::newRow("9 time") << int(TimeEditorType) << TimeKind << AllKinds;
    QTest::newRow("10 date") << int(DateEditorType) << DateKind << OrderedKinds;
    QTest::newRow("11 picture") << int(PictureEditorType) << PictureKind << CountOnly;
    QTest::newRow("12 picture combo box") << int(PictureComboBoxEditorType) << PictureComboBoxKind << CountOnly;
    QTest::newRow("13 delegate") << int(DelegateAdapterEditorType) << DelegateAdapterKind << CountOnly;
    // Numbers that match no editor type fall back to the string editor instead of leaving the
    // column without one.
    QTest::newRow("42") << 42 << StringKind << CountOnly;
    QTest::newRow("-1") << -1 << StringKind << CountOnly;
}

void tst_GridTableEditorChoice::explicitTypes()
{
    QFETCH(int, type);
    QFETCH(Kind, kind);
    QFETCH(int, summaries);
    ChoiceFixture f(3);
    // A bool would automatically give CheckBoxKind with BooleanKinds. Neither appears in the data
    // rows, so a row can pass only if the explicit type took effect.
    f.model.setData(f.model.index(0, 0), true, Qt::EditRole);
    f.bind();
    f.column()->setEditorType(type);
    QCOMPARE(kindOf(f.column()->editorRepository()), kind);
    QCOMPARE(f.column()->dataBinding()->summaryTypes(), summaries);
}

void tst_GridTableEditorChoice::explicitCheckBoxKeepsTheSummaryKinds()
{
    ChoiceFixture f(3);
    f.model.setData(f.model.index(0, 0), 12, Qt::EditRole);
    f.bind();
    // Sum with Minimum equals none of the four sets above, so finding it again afterwards shows
    // that the check box type left the binding alone. The number 12 by itself would have led to
    // AllKinds.
    f.column()->dataBinding()->setSummaryTypes(GridSummary::Sum | GridSummary::Minimum);
    f.column()->setEditorType(CheckBoxEditorType);
    QCOMPARE(kindOf(f.column()->editorRepository()), CheckBoxKind);
    QCOMPARE(f.column()->dataBinding()->summaryTypes(), int(GridSummary::Sum | GridSummary::Minimum));
}

// Choosing the combo box by type does not collect the column's values: with v0, v1 and v2 in the
// model the box still has no entries, and its text can be typed.
void tst_GridTableEditorChoice::stringColumnMadeAComboBoxEditsAnEmptyBox()
{
    ChoiceFixture f(3);
    for (int row = 0; row < 3; ++row)
        f.model.setData(f.model.index(row, 0), QStringLiteral("v%1").arg(row), Qt::EditRole);
    f.bind();
    f.column()->setEditorType(ComboBoxEditorType);
    QCOMPARE(kindOf(f.column()->editorRepository()), ComboBoxKind);
    bool started = false;
    // The result and the out parameter say different things: firstItemFlagsDecideForTheColumn gets
    // true back while started is false. Both need checking.
    QVERIFY(f.view->startCellEditing(1, 0, &started));
    QVERIFY(started);
    // The cell loads its editor when the rows are laid out.
    GridTableViewPrivate::get(f.view)->updateLayout(true);
    GridTableCellGraphic *cell = f.view->engine()->cellAt(f.view->controller()->row(1), 0);
    QVERIFY(cell);
    QCOMPARE(f.view->editingCell(), cell);
    auto *box = qobject_cast<QComboBox *>(cell->currentEditor()->editWidget());
    QVERIFY(box);
    QCOMPARE(box->count(), 0);
    QVERIFY(box->isEditable());
}

void tst_GridTableEditorChoice::tristateBoolUsesCheckStateRoles()
{
    ChoiceFixture f(3);
    QStandardItem *item = new QStandardItem;
    item->setData(true, Qt::EditRole);
    // Adds to the default flags; setting the tristate flag alone would leave the item neither
    // enabled nor editable.
    item->setFlags(item->flags() | Qt::ItemIsAutoTristate);
    // The model takes ownership of the item.
    f.model.setItem(0, 0, item);
    f.bind();
    auto *repository = dynamic_cast<GridCheckBoxEditorRepository *>(f.column()->editorRepository());
    QVERIFY(repository);
    QVERIFY(repository->isTristate());
    // Display and edit role both move to the check state, so the column reads and writes the same
    // data.
    QCOMPARE(f.column()->dataBinding()->displayRole(), int(Qt::CheckStateRole));
    QCOMPARE(f.column()->dataBinding()->editRole(), int(Qt::CheckStateRole));

    // Without the flag the binding keeps its roles.
    ChoiceFixture plain(3);
    plain.model.setData(plain.model.index(0, 0), true, Qt::EditRole);
    plain.bind();
    auto *two = dynamic_cast<GridCheckBoxEditorRepository *>(plain.column()->editorRepository());
    QVERIFY(two);
    QVERIFY(!two->isTristate());
    QCOMPARE(plain.column()->dataBinding()->editRole(), int(Qt::EditRole));
}

void tst_GridTableEditorChoice::firstItemFlagsDecideForTheColumn()
{
    ChoiceFixture f(3, 2);
    for (int row = 0; row < 3; ++row) {
        f.model.setData(f.model.index(row, 0), QStringLiteral("v%1").arg(row));
        f.model.setData(f.model.index(row, 1), QStringLiteral("w%1").arg(row));
    }
    // One flag is cleared per column, to show that read-only and disabled are carried over
    // separately. The items exist because the loop above wrote to them.
    f.model.item(0, 0)->setEditable(false);
    f.model.item(0, 1)->setEnabled(false);
    f.bind();
    GridEditorRepositoryBase *first = f.column(0)->editorRepository();
    QVERIFY(!first->isEditable());
    QVERIFY(first->isEnabled());
    GridEditorRepositoryBase *second = f.column(1)->editorRepository();
    QVERIFY(second->isEditable());
    QVERIFY(!second->isEnabled());
    // The whole column is read-only: editing a later, editable row does not start.
    bool started = true;
    QVERIFY(f.view->startCellEditing(2, 0, &started));
    QVERIFY(!started);
    QVERIFY(!f.view->isEditing());
}

void tst_GridTableEditorChoice::firstRowIsViewRowZeroAfterSorting()
{
    ChoiceFixture f(3, 2);
    // Three values of three kinds: numeric, check box and string. The resulting kind therefore
    // tells which model row was sampled.
    f.model.setData(f.model.index(0, 0), 5, Qt::EditRole);
    f.model.setData(f.model.index(1, 0), true, Qt::EditRole);
    f.model.setData(f.model.index(2, 0), QStringLiteral("x"), Qt::EditRole);
    // Gives column 1 the values 0, 9, 2. Sorted descending they read 9, 2, 0, which orders the
    // model rows 1, 2, 0.
    for (int row = 0; row < 3; ++row)
        f.model.setData(f.model.index(row, 1), row == 1 ? 9 : row, Qt::EditRole);
    f.bind();
    // Column 1 sorted from the greatest value down puts model row 1 first.
    f.column(1)->setSortOrder(GridSortEntry::Descending);
    QCOMPARE(f.view->controller()->row(0)->modelRow(), 1);
    // Asks for the automatic choice after the sort. View row 0 is now model row 1, holding true,
    // hence the check box; sampling model row 0 with its 5 would give NumericKind.
    f.column(0)->setEditorType(AutomaticEditorType);
    QCOMPARE(kindOf(f.column(0)->editorRepository()), CheckBoxKind);
}

void tst_GridTableEditorChoice::columnAlignmentReplacesTheKindsDefault()
{
    ChoiceFixture f(3);
    f.model.setData(f.model.index(0, 0), true, Qt::EditRole);
    f.bind();
    GridEditorRepositoryBase *repository = f.column()->editorRepository();
    QCOMPARE(kindOf(repository), CheckBoxKind);
    // The column's own alignment wins over the centring that a check box repository has when
    // constructed directly, as the next check shows.
    QCOMPARE(repository->alignment(), Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(GridCheckBoxEditorRepository(f.view).alignment(), Qt::Alignment(Qt::AlignHCenter | Qt::AlignVCenter));
    // The view keeps them equal afterwards.
    f.column()->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(repository->alignment(), Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));

    // So is a memo column, centred both ways when made on its own.
    f.column()->setEditorType(MemoEditorType);
    // Fetched again, since the new type brings a different repository object.
    GridEditorRepositoryBase *memo = f.column()->editorRepository();
    QCOMPARE(kindOf(memo), MemoKind);
    QCOMPARE(memo->alignment(), Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    QCOMPARE(GridMemoEditorRepository(f.view).alignment(), Qt::Alignment(Qt::AlignHCenter | Qt::AlignVCenter));
}

void tst_GridTableEditorChoice::emptyModelChoiceIsMadeAgainOnceARowExists()
{
    ChoiceFixture f(0, 2);
    f.bind();
    // Set while there are no rows, so that one column is explicit and the other automatic when the
    // first row arrives.
    f.column(1)->setEditorType(NumericEditorType);
    // With no value and no item flags to sample, the column falls back to a string editor that is
    // disabled and read-only.
    GridEditorRepositoryBase *empty = f.column(0)->editorRepository();
    QCOMPARE(kindOf(empty), StringKind);
    QVERIFY(!empty->isEnabled());
    QVERIFY(!empty->isEditable());
    QVERIFY(!f.column(1)->editorRepository()->isEnabled());

    // The first row a user adds can be edited.
    QList<QStandardItem *> items {new QStandardItem, new QStandardItem};
    items[0]->setData(true, Qt::EditRole);
    items[1]->setData(3.5, Qt::EditRole);
    // The model takes ownership of both items. Their flags are the defaults, so both columns
    // become enabled and editable.
    f.model.appendRow(items);
    QVERIFY(f.view->controller()->row(0));
    GridEditorRepositoryBase *chosen = f.column(0)->editorRepository();
    QCOMPARE(kindOf(chosen), CheckBoxKind);
    QVERIFY(chosen->isEnabled());
    QVERIFY(chosen->isEditable());
    // An explicit kind stays; only the flags are sampled again.
    GridEditorRepositoryBase *numeric = f.column(1)->editorRepository();
    QCOMPARE(kindOf(numeric), NumericKind);
    QVERIFY(numeric->isEnabled());
    QVERIFY(numeric->isEditable());
    bool started = false;
    QVERIFY(f.view->startCellEditing(0, 1, &started));
    QVERIFY(started);
}

void tst_GridTableEditorChoice::repositoryIsKeptOnceMade()
{
    ChoiceFixture f(3);
    f.model.setData(f.model.index(0, 0), 4, Qt::EditRole);
    f.bind();
    // This call makes the choice, so it has to come before the value changes.
    GridEditorRepositoryBase *repository = f.column()->editorRepository();
    // A later change of the first value does not change the choice.
    f.model.setData(f.model.index(0, 0), QStringLiteral("text"), Qt::EditRole);
    // Compares the pointers: the same object is handed out, not just another one of the same kind.
    QCOMPARE(f.column()->editorRepository(), repository);
    QCOMPARE(kindOf(repository), NumericKind);
}

// The kind the drop-down table gives its decoration column.
void tst_GridTableEditorChoice::pictureColumnPaintsThePicture()
{
    ChoiceFixture f(3);
    QPixmap picture(20, 20);
    picture.fill(Qt::red);
    // Encodes the picture as PNG into a byte array through the buffer. Automatic choice would
    // treat such bytes as a string, so the type is set explicitly below.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    for (int row = 0; row < 3; ++row)
        f.model.setData(f.model.index(row, 0), bytes, Qt::EditRole);
    f.bind();
    f.column()->setEditorType(PictureEditorType);
    f.grid.show();
    // Lets the events caused by showing the grid run before the layout is forced and a cell is
    // looked up.
    QApplication::processEvents();
    GridTableViewPrivate::get(f.view)->updateLayout(true);
    GridTableCellGraphic *cell = f.view->engine()->cellAt(f.view->controller()->row(0), 0);
    QVERIFY(cell);
    QVERIFY(cell->currentEditor());
    auto *editor = dynamic_cast<GridPictureEditor *>(cell->currentEditor());
    QVERIFY(editor);
    // The size can match only if the editor decoded the bytes back into a picture.
    QCOMPARE(editor->picture().size(), QSize(20, 20));
    // Renders the whole grid and counts pure red pixels. The test asks for at least one, so it
    // does not depend on where or how large the picture is drawn.
    const QImage shown = f.grid.grab().toImage();
    int red = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            red += shown.pixelColor(x, y) == QColor(Qt::red);
    QVERIFY(red > 0);
}

// The moc output is included below because the Q_OBJECT class is declared in this source file, and
// it needs the full class definition above it.
TVL_TEST_MAIN(tst_GridTableEditorChoice)
#include "tst_gridtableeditorchoice.moc"
